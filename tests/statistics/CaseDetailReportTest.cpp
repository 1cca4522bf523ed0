// The Case Detail Report through the printing model, on both engines: the
// run recorded call by call (text, position, font, page): the client and
// case block with its fallback texts, the sections with their empty texts,
// the histories, page breaks, and the run's failures.
#include "StatisticsTest.h"

#include "core/GeneralDate.h"
#include "platform/base/Clock.h"
#include "statistics/CaseDetailReport.h"
#include "statistics/ResultRow.h"

#include "support/QtPrinters.h"

#include <QLocale>

namespace {

using namespace statistics;
using core::RecordedPrintout;
using db::Value;
using stattest::Columns;

// Hands the run's calls to a recording the test keeps.
class Forward : public core::PrintSink {
public:
    // The report owns its sink through a unique_ptr and may destroy it with the document. This
    // class holds only a reference, so the recording survives for the checks; it must outlive the
    // run.
    explicit Forward(RecordedPrintout& to) : to_(to) { }
    void drawText(double x, double y, const QString& text, const QFont& font) override { to_.drawText(x, y, text, font); }
    void newPage() override { to_.newPage(); }
    void end() override { to_.end(); }
    void cancel() override { to_.cancel(); }

private:
    RecordedPrintout& to_;
};

// The fixed "now" of every test here; the second header line prints it.
const QDateTime kNow(QDate(2026, 12, 13), QTime(10, 30));

// A test inserts its rows with fullClient() and caseFor(), runs print(), which fills `rec` afresh,
// and then reads the result through body(), part() and text(). In a recorded line, "|" separates
// the pieces drawn side by side, while text() looks up a single piece.
class CaseDetailReportTest : public stattest::StatisticsTest {
protected:
    void SetUp() override
    {
        // The base class goes first, because the steps after it build on what it sets up. The
        // tests count on completion code 1 reading "Completed" and code 2 reading "Failed".
        StatisticsTest::SetUp();
        platform::clock().fixNow(kNow);
        core::session().OrganizationName = QStringLiteral("Helping Hands");
        completionCodes();
    }

    // Fills the fields the client block prints but leaves both audit logs unset, so the history
    // sections print their empty texts for this client. Returns the new client's ID.
    qint64 fullClient()
    {
        return insert("Clients", {{"First Name", Value("Ann")},
                                  {"Middle_Name", Value("B")},
                                  {"Last Name", Value("Lee")},
                                  {"Address Line 1", Value("1 Main St")},
                                  {"Address Line 2", Value("Apt 2")},
                                  {"City", Value("Xenia")},
                                  {"State", Value("OH")},
                                  {"Postal Code", Value("45385")},
                                  {"Gender", Value("F")},
                                  {"Public_Limitations", Value("No lifting")},
                                  {"Birthdate", Value(QDate(1980, 3, 5))},
                                  {"Other Phone Description", Value("Cell")},
                                  {"Other Phone", Value("555-0101")},
                                  {"Social Security Number", Value("123456789")},
                                  {"Home Phone Number", Value("555-0100")},
                                  {"Education Level", Value(12)},
                                  {"Employer", Value("Acme")},
                                  {"Employer Phone", Value("555-0199")},
                                  {"Employer Phone Extension", Value("42")}});
    }
    // `more` is taken by value, so the client's ID can be appended without touching the caller's
    // list. The client need not exist: one test passes 777 to get an orphaned case.
    qint64 caseFor(qint64 client, Columns more = {})
    {
        more.push_back({"People ID", Value(client)});
        return insert("Cases", more);
    }

    // Runs the report; answers whether a document was begun.
    bool print(qint64 caseId, const TickedSections& sections = {}, double height = 10.5)
    {
        // Counts the documents of this run alone, however often a test calls print().
        opens = 0;
        CaseDetailRequest r;
        r.caseId = std::int32_t(caseId);
        r.titles = {QStringLiteral("Helping Hands"), QStringLiteral("Case Detail Report"), QStringLiteral("Ann Lee"),
                    QStringLiteral("Docket Number 2026-17")};
        r.sections = sections;
        // A new recording for each run also drops an earlier failNewPage(), which is why
        // `failPage` is applied again just below.
        rec = RecordedPrintout();
        if (failPage)
            rec.failNewPage();
        // The report calls this function when it is ready to begin a document, and `opens` records
        // that. The page is 8 wide and `height` high; a small height forces page breaks.
        return PrintCaseDetailReport(r, [this, height] {
            ++opens;
            PrintDocument d;
            d.sink = std::make_unique<Forward>(rec);
            d.printable = QSizeF(8.0, height);
            return d;
        });
    }
    // The lines below the header, page after page.
    std::vector<QString> body() const
    {
        std::vector<QString> all;
        for (int p = 0; p < rec.pages(); ++p) {
            const std::vector<QString> l = rec.lines(p);
            // Each page opens with four header lines, which are skipped here. A page with fewer
            // would put the iterator past the end, so each recorded page must carry its full
            // header.
            all.insert(all.end(), l.begin() + 4, l.end());
        }
        return all;
    }
    // The body from the line `first` on, up to (not including) the line `stop`.
    std::vector<QString> part(const char* first, const char* stop = nullptr) const
    {
        // Both names match as prefixes and the first match counts. If `first` is not found the
        // result is empty; if `stop` is not found, it runs to the end of the body. The search for
        // `stop` starts at the `first` line itself, so `stop` must not be a prefix of that line.
        const std::vector<QString> b = body();
        auto from =
            std::find_if(b.begin(), b.end(), [first](const QString& l) { return l.startsWith(QString::fromLatin1(first)); });
        auto to = stop ? std::find_if(from, b.end(), [stop](const QString& l) { return l.startsWith(QString::fromLatin1(stop)); })
                       : b.end();
        return std::vector<QString>(from, to);
    }
    // Finds the first piece whose whole text equals `t`, or null when there is none. The pointer
    // leads into `rec`, so it is good only until the next print() replaces the recording.
    const RecordedPrintout::Text* text(const QString& t) const
    {
        for (const auto& r : rec.texts())
            if (r.text == t)
                return &r;
        return nullptr;
    }
    // Expected amounts go through CurrencyText, so these tests check which amount is printed and
    // where, not how currency is written.
    static QString money(double amount) { return CurrencyText(db::Currency::fromDouble(amount)); }

    RecordedPrintout rec;
    int opens = 0;
    // Set this before print(), which passes it on to the new recording.
    bool failPage = false;
};
INSTANTIATE_ENGINE_TESTS(CaseDetailReportTest);

// All six sections off, which leaves the header and the client and case block. A default-made
// TickedSections has the sections on, as the empty-text test shows.
const TickedSections kBlockOnly{false, false, false, false, false, false};

TEST_P(CaseDetailReportTest, TheHeaderAndTheClientAndCaseBlock)
{
    // Turned on before the run because the expected charge line carries "File Number: 1017".
    setParameter("Use File Number", Value(true));
    const qint64 charge = insert("Court Charges", {{"Description", Value("Theft")}});
    const qint64 court = jurisdiction("Adams Court");
    const qint64 officer =
        insert("Probation_Officers", {{"Title", Value("Ms.")}, {"First_Name", Value("Sue")}, {"Last_Name", Value("Park")}});
    // The case stores only IDs for charge, court and officer, and the report has to look them up:
    // `officer` becomes "Ms. Sue Park", and completion code 2 becomes "Failed".
    const qint64 c = caseFor(fullClient(), {{"Court Charge", Value(charge)},
                                            {"File Number", Value(1017)},
                                            {"Referred By", Value(court)},
                                            {"Hours Assigned", Value(40)},
                                            {"Date Referred", Value(QDate(2026, 1, 2))},
                                            {"Probation_Officer_ID", Value(officer)},
                                            {"Registration Date", Value(QDate(2026, 1, 5))},
                                            {"Probation Type", Value("S")},
                                            {"Assigned Completion", Value(QDate(2026, 6, 30))},
                                            {"Interviewer", Value("BOB")},
                                            {"Continuance Date", Value(QDate(2026, 7, 1))},
                                            {"Case Type", Value("A")},
                                            {"Date Completed", Value(QDate(2026, 6, 1))},
                                            {"Records Check Code", Value("C")},
                                            {"Completion Code", Value(2)},
                                            {"Jail Time", Value(3)}});
    EXPECT_TRUE(print(c, kBlockOnly));
    EXPECT_EQ(opens, 1);
    EXPECT_TRUE(rec.ended());
    ASSERT_EQ(rec.pages(), 1);
    const std::vector<QString> l = rec.lines(0);
    // An ASSERT, because the four lines below index into `l` and would read past its end on a
    // short page.
    ASSERT_GE(l.size(), 4u);
    EXPECT_EQ(l[0], u"Run by ANN|Helping Hands|Page 1");
    EXPECT_EQ(l[1], QStringLiteral("at ") + core::GeneralDateText(kNow) + QStringLiteral("|Case Detail Report"));
    EXPECT_EQ(l[2], u"Ann Lee");
    EXPECT_EQ(l[3], u"Docket Number 2026-17");
    // Expected dates use the report's own MediumDate; the last check of this test pins that format
    // separately.
    const auto date = [](int y, int m, int d) { return MediumDate(QDate(y, m, d)); };
    // The whole body is compared at once, so an extra, missing or misplaced line fails the test.
    EXPECT_EQ(body(), (std::vector<QString>{
                          "Ann B Lee|Gender: F|Limitations: No lifting",
                          "1 Main St|DOB: " + date(1980, 3, 5) + "|Other Phone: Cell",
                          "Apt 2|SS# 123456789|555-0101",
                          "Xenia OH 45385|Home Phone: 555-0100",
                          "Education Level: 12",
                          "Employed by: Acme Phone #555-0199 Ext. 42",
                          "Charge: Theft|File Number: 1017",
                          "Referred By: Adams Court|Hours Assigned: 40",
                          "Date Referred: " + date(2026, 1, 2) + "|Probation Officer: Ms. Sue Park",
                          "Date Registered: " + date(2026, 1, 5) + "|Probation Type: S",
                          "Assigned Completion: " + date(2026, 6, 30) + "|Interviewer: BOB",
                          "Continuance Date: " + date(2026, 7, 1) + "|Case Type: A",
                          "Actual Completion: " + date(2026, 6, 1) + "|Records Check Code: C",
                          "Completion Code: Failed|Jail Time: 3",
                      }));
    // the columns: the left edge, tab columns 51 and 77 of the body font (Arial 10)
    core::PrintingModel m(rec, QSizeF(8, 10));
    // A separate printing model works out where the tab columns fall, since that depends on the
    // font's measurements and is no round number. It only tabs and draws nothing, so the recorded
    // texts stay as the report left them.
    m.tab(51);
    const double c51 = m.x();
    m.tab(77);
    const double c77 = m.x();
    EXPECT_NEAR(text(QStringLiteral("Gender: F"))->x, c51, 1e-9);
    EXPECT_NEAR(text(QStringLiteral("Limitations: No lifting"))->x, c77, 1e-9);
    EXPECT_EQ(text(QStringLiteral("Ann B Lee"))->family, u"Arial");
    EXPECT_NEAR(text(QStringLiteral("Ann B Lee"))->points, 10, 0.05);
    EXPECT_FALSE(text(QStringLiteral("Ann B Lee"))->bold);
    // Pins the format itself: with English month names, 5 March 2007 reads 05-Mar-07.
    EXPECT_EQ(MediumDate(QDate(2007, 3, 5)), QLocale().toString(QDate(2007, 3, 5), QStringLiteral("dd-MMM-yy")));
}

// Missing and empty values differ: no Social Security number prints "SS# Unknown", an empty one
// just "SS# ". An empty middle name leaves two spaces in "Ann  Lee". An ID without a row reads as
// not recorded for the charge, but the officer keeps the number: "Probation Officer #31". An
// extension of "0" is left out.
TEST_P(CaseDetailReportTest, TheBlocksFallbackTexts)
{
    struct Case {
        const char* what;
        Columns client, kase;
        std::vector<const char*> lines;
    } cases[] = {
        {"nothing on file",
         {{"Last Name", Value("Lee")}},
         {{"Completion Code", Value(0)}},
         {"Lee|Gender: Not Given|Limitations: None Given", "DOB: Not Given", "SS# Unknown", "Home Phone unknown",
          "Education Level: Unknown", "Employed by: Not Given Phone number not on file.", "Charge: Not Recorded",
          "Referred By: N/A|Hours Assigned: ", "Date Referred: ", "Date Registered: Not Recorded|Probation Type: Unknown",
          "Assigned Completion: Not Recorded|Interviewer: Unknown", "Continuance Date: None|Case Type: Unknown",
          "Actual Completion: Not Recorded|Records Check Code: None", "No Completion Code |Jail Time: Not Provided"}},
        {"empty middle name, second address line only, city without state",
         {{"First Name", Value("Ann")},
          {"Middle_Name", Value("")},
          {"Last Name", Value("Lee")},
          {"Address Line 2", Value("Apt 2")},
          {"City", Value("Xenia")},
          {"Postal Code", Value("45385")},
          {"Other Phone", Value("555-0101")},
          {"Social Security Number", Value("")},
          {"Employer Phone", Value("555-0199")},
          {"Employer Phone Extension", Value("0")}},
         {{"Court Charge", Value(999)}, {"Referred By", Value(999)}, {"Probation_Officer_ID", Value(31)}},
         {"Ann  Lee|Gender: Not Given|Limitations: None Given", "Apt 2|DOB: Not Given|Other Phone: ", "Xenia 45385|SS# |555-0101",
          "Home Phone unknown", "Education Level: Unknown", "Employed by: Not Given Phone #555-0199", "Charge: Not Recorded",
          "Referred By: N/A|Hours Assigned: ", "Date Referred: |Probation Officer: Probation Officer #31"}},
        {"a state without a city shows none of them",
         {{"Last Name", Value("Lee")}, {"State", Value("OH")}, {"Postal Code", Value("45385")}},
         {},
         {"Lee|Gender: Not Given|Limitations: None Given", "DOB: Not Given", "SS# Unknown", "Home Phone unknown"}},
    };
    // Each entry inserts its own client and case, and print() starts a new recording, so the
    // entries do not affect one another.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = caseFor(insert("Clients", c.client), c.kase);
        print(id, kBlockOnly);
        const std::vector<QString> b = body();
        // The body may be longer than the list: the second and third entries give only the leading
        // lines, up to the ones they are about. The ASSERT keeps b[i] within range.
        ASSERT_GE(b.size(), c.lines.size());
        for (size_t i = 0; i < c.lines.size(); ++i)
            EXPECT_EQ(b[i], QString::fromUtf8(c.lines[i])) << i;
    }
}

TEST_P(CaseDetailReportTest, EachSectionsEmptyTextWithTheOwedTotals)
{
    // The case has totals but no payments, restitution, notices or schedules, and the client has
    // no other case, so every section falls back to its empty text. The two amounts differ so that
    // swapped totals would show.
    const qint64 c = caseFor(fullClient(), {{"Total Fee", Value(db::Currency::fromDouble(150))},
                                            {"Total Restitution", Value(db::Currency::fromDouble(75.5))}});
    print(c);
    const std::vector<QString> b = body();
    const QStringList emptyTexts = {
        QStringLiteral("No Payments Received|Owed Total of ") + money(150) + QStringLiteral(" in fees."),
        QStringLiteral("No Restitution Received|Owed Total of ") + money(75.5) + QStringLiteral(" in restitution."),
        QStringLiteral("No Notice Date Assigned"),
        QStringLiteral("No Work Schedules Assigned"),
        QStringLiteral("No Other Cases on File"),
        QStringLiteral("No Client Change of Address History"),
        QStringLiteral("No Client Change of Phone History")};
    // Each text must appear exactly once; the order is not checked here.
    for (const QString& line : emptyTexts)
        EXPECT_EQ(std::count(b.begin(), b.end(), line), 1) << line.toStdString();
    // Bold belongs to the first piece only; the owed total on the same line is drawn in the normal
    // weight.
    EXPECT_TRUE(text(QStringLiteral("No Payments Received"))->bold);
    EXPECT_FALSE(text(QStringLiteral("Owed Total of ") + money(150) + QStringLiteral(" in fees."))->bold);
    EXPECT_NEAR(text(QStringLiteral("No Other Cases on File"))->points, 10, 0.05);
    // with every box cleared: the header and the block only
    print(c, kBlockOnly);
    // The completion code line closes the block, so finding it last shows that no section
    // followed.
    EXPECT_TRUE(body().back().startsWith(u"Completion Code: "));
}

TEST_P(CaseDetailReportTest, TheSectionsRows)
{
    const qint64 client = fullClient();
    const qint64 charge = insert("Court Charges", {{"Description", Value("Theft")}});
    const qint64 court = jurisdiction("Adams Court");
    const qint64 c = caseFor(client, {{"Total Fee", Value(db::Currency::fromDouble(150))}});
    insert("Payments Received", {{"Case ID", Value(c)},
                                 {"Payment Date", Value(QDate(2026, 2, 1))},
                                 {"Payment Amount", Value(db::Currency::fromDouble(25))}});
    // Inserted after the February payment but dated January, so the expected order can come only
    // from sorting by date.
    insert("Payments Received", {{"Case ID", Value(c)},
                                 {"Payment Date", Value(QDate(2026, 1, 1))},
                                 {"Payment Amount", Value(db::Currency::fromDouble(10))}});
    insert("Restitution Received", {{"Case ID", Value(c)},
                                    {"Date Received", Value(QDate(2026, 3, 1))},
                                    {"Amount Received", Value(db::Currency::fromDouble(5))}});
    const qint64 type = insert("Notice Types", {{"Name", Value("Reminder")}});
    insert("Case Notice Dates",
           {{"Case ID", Value(c)}, {"Notice Type ID", Value(type)}, {"Date", Value(QDate(2026, 4, 1))}, {"Code", Value("A")}});
    const qint64 agency = insert("Agencies", {{"Name", Value("Food Bank")}});
    insert("Work Schedules", {{"Case ID", Value(c)},
                              {"Agency ID", Value(agency)},
                              {"Date Starting", Value(QDate(2026, 5, 1))},
                              {"Date Ending", Value(QDate(2026, 5, 2))},
                              {"Time_Assigned", Value(1234.5)},
                              {"Completed", Value(true)},
                              {"Supervisor", Value("Sue")},
                              {"Notes", Value("Bring gloves\r\nAsk for Tom")}});
    // A schedule with an agency ID that has no row, and no dates, hours or supervisor. It prints
    // as "N/A|N/A|N/A|No|N/A": five pieces under six headings, because one column before "Comp?"
    // draws nothing.
    insert("Work Schedules", {{"Case ID", Value(c)}, {"Agency ID", Value(999)}, {"Completed", Value(false)}});
    caseFor(client, {{"Docket Number", Value("2025-9")},
                     {"Court Charge", Value(charge)},
                     {"Date Referred", Value(QDate(2025, 1, 2))},
                     {"Referred By", Value(court)},
                     {"Date Completed", Value(QDate(2025, 6, 1))},
                     {"Completion Code", Value(1)}});
    // A case with only a referral date, to bring out the fallbacks: "None" for the docket,
    // "Unknown" for offense and court, and "Assigned" in place of a completion.
    caseFor(client, {{"Date Referred", Value(QDate(2025, 3, 1))}});
    print(c);
    const auto d = [](int y, int m, int day) { return MediumDate(QDate(y, m, day)); };
    // Each part() call runs from one section's heading to the next one's, so these checks also fix
    // the order of the sections.
    EXPECT_EQ(part("Fee Paid", "Date Paid"),
              (std::vector<QString>{"Fee Paid|Amount|Owed Total of " + money(150) + " in fees.", d(2026, 1, 1) + "|" + money(10),
                                    d(2026, 2, 1) + "|" + money(25)}))
        << "payments in date order; the owed total is the case's total fee";
    // The case has a total fee but no total restitution, and the missing total prints as zero.
    EXPECT_EQ(part("Date Paid", "Notice Type"),
              (std::vector<QString>{"Date Paid|Restitution Amount|Owed Total of " + money(0) + " in restitution.",
                                    d(2026, 3, 1) + "|" + money(5)}));
    EXPECT_EQ(part("Notice Type", "Work Assignments"),
              (std::vector<QString>{"Notice Type|Notice Date|Code", "Reminder|" + d(2026, 4, 1) + "|A"}));
    // the work schedules: the site's agency term, N/A for what is missing, the notes in 9 points
    QLocale grouped;
    // Clearing OmitGroupSeparator turns digit grouping on: 1234.5 becomes 1,234.50 in a US English
    // locale.
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    const std::vector<QString> work = part("Work Assignments", "Other Cases");
    // Seven lines: the section title, the column headings, two schedules, and three for the notes
    // of the first schedule (their heading and two lines).
    ASSERT_EQ(work.size(), 7u);
    EXPECT_EQ(work[0], u"Work Assignments");
    EXPECT_EQ(work[1], u"Agency|Starting|Ending|Hours|Comp?|Supervisor");
    // (where an empty starting date sorts is the engine's)
    EXPECT_EQ(std::count(work.begin(), work.end(), QStringLiteral("N/A|N/A|N/A|No|N/A")), 1);
    // Searched for rather than indexed, because the undated schedule may come before or after it.
    const auto food =
        std::find(work.begin(), work.end(),
                  "Food Bank|" + d(2026, 5, 1) + "|" + d(2026, 5, 2) + "|" + grouped.toString(1234.5, 'f', 2) + "|Yes|Sue");
    // The schedule's line and its three note lines must all be there before the range below is
    // taken. If the line was not found, the distance is 0 and the test stops here.
    ASSERT_TRUE(work.end() - food >= 4);
    EXPECT_EQ(std::vector<QString>(food + 1, food + 4), (std::vector<QString>{"Schedule Notes:", "Bring gloves", "Ask for Tom"}));
    EXPECT_NEAR(text(QStringLiteral("Ask for Tom"))->points, 9, 0.05);
    EXPECT_TRUE(text(QStringLiteral("Schedule Notes:"))->bold);
    // the other cases of the client, not this one, in referral order, 8 points
    EXPECT_EQ(part("Other Cases", "No Client Change"),
              (std::vector<QString>{"Other Cases on File", "Docket|Offense|Referred|Completed",
                                    "2025-9|Theft|" + d(2025, 1, 2) + "|Adams Court|" + d(2025, 6, 1) + "|Completed",
                                    "None|Unknown|" + d(2025, 3, 1) + "|Unknown|Assigned"}));
    EXPECT_NEAR(text(QStringLiteral("2025-9"))->points, 8, 0.05);
    EXPECT_NEAR(text(QStringLiteral("Other Cases on File"))->points, 10, 0.05);
}

TEST_P(CaseDetailReportTest, NotesHistoriesAndPageBreaks)
{
    QString history;
    // i % 28 + 1 keeps the day between 1 and 28: i = 27 gives day 28, and i = 28 starts again at
    // day 1. The house number is `i` itself, so no two lines are alike.
    for (int i = 0; i < 60; ++i)
        history += QStringLiteral("12/%1/2025 moved to %2 Elm St\r\n").arg(i % 28 + 1).arg(i);
    history += QStringLiteral("\r\nlast\r"); // an empty line, and a lone carriage return that ends the text
    const qint64 client = insert(
        "Clients",
        {{"Last Name", Value("Lee")}, {"Address_Audit_Log", Value(history)}, {"Phone_Audit_Log", Value("555-0100 to 555-0101")}});
    // In this RTF the first space after \b0 only ends the control word and the second is text, so
    // the words read "Keep calm"; \par starts the second line.
    const qint64 c =
        caseFor(client, {{"Notes", Value("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\b Keep\\b0  calm\\par Second}")}});
    // Only the sixth section is on, and the page is 6 high instead of 10.5, so the 60 address
    // changes run over several pages.
    print(c, {false, false, false, false, false, true}, 6.0);
    ASSERT_GT(rec.pages(), 2);
    for (int p = 0; p < rec.pages(); ++p) {
        const std::vector<QString> l = rec.lines(p);
        // Pages are counted from 0 in the recording but printed from 1.
        EXPECT_EQ(l[0], QStringLiteral("Run by ANN|Helping Hands|Page %1").arg(p + 1)) << "six header lines on every page";
        EXPECT_EQ(l[3], u"Docket Number 2026-17");
    }
    // Nothing may be drawn at or below the page's height, which would mean a page break came too
    // late.
    for (const auto& t : rec.texts())
        EXPECT_LT(t.y, 6.0) << t.text.toStdString();
    // the case notes as plain text at 9 points, after "Case Notes:"
    EXPECT_EQ(part("Case Notes:", "Client Change").size(), 3u);
    // Without a stop the part runs on into the histories, which does no harm as only the two lines
    // after the heading are read.
    EXPECT_EQ(part("Case Notes:")[1], u"Keep calm");
    EXPECT_EQ(part("Case Notes:")[2], u"Second");
    EXPECT_NEAR(text(QStringLiteral("Keep calm"))->points, 9, 0.05);
    const std::vector<QString> addresses = part("Client Change of Address History:", "Client Change of Phone");
    // 1 + 60 + 1 = 62: neither the empty line nor the closing carriage return leaves an entry in
    // the recording. body() has already removed the header of each page, so the history reads as
    // one run of lines across the breaks.
    ASSERT_EQ(addresses.size(), 62u) << "the heading, 60 changes and the last line";
    EXPECT_EQ(addresses[1], u"12/1/2025 moved to 0 Elm St");
    EXPECT_EQ(addresses.back(), u"last");
    EXPECT_EQ(part("Client Change of Phone History:"),
              (std::vector<QString>{"Client Change of Phone History:", "555-0100 to 555-0101"}));
}

TEST_P(CaseDetailReportTest, AMissingCaseOrClientPrintsNothing)
{
    {
        ScriptedBoxes boxes;
        // The box must carry this text, with the ID that was asked for, and gets OK as its answer.
        boxes.answer(ui::vbOK, "Unable to read case database ID 4242. Report cancelled.");
        EXPECT_FALSE(print(4242));
    }
    // The case row exists but its client does not, so the report gets past the first check and
    // stops at the second.
    const qint64 orphan = caseFor(777);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Unable to read client database ID 777. Report cancelled.");
        EXPECT_FALSE(print(orphan));
    }
    // Both records are looked up before a document is opened, so a cancelled report does not leave
    // an empty printout.
    EXPECT_EQ(opens, 0) << "no document begun";
    EXPECT_TRUE(rec.texts().empty());
}

TEST_P(CaseDetailReportTest, ADatabaseErrorEndsOneSectionAndTheNextPrints)
{
    const qint64 c = caseFor(fullClient());
    {
        // The table is dropped over a connection of its own, which goes out of scope before the
        // report runs, so the report meets a table that is already gone.
        db::Connection drop;
        drop.Open(connectionString());
        drop.DropTable(QStringLiteral("Case Notice Dates"));
    }
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Unable to use printer.");
        // Still true: the return value says that a document was begun, not that each section
        // succeeded.
        EXPECT_TRUE(print(c));
        // rfind() with position 0 tests only the start of the text, so this is a "starts with"
        // check that leaves the engine's own error number and wording open.
        EXPECT_EQ(boxes.texts().at(0).rfind("Error #", 0), 0u);
    }
    const std::vector<QString> b = body();
    EXPECT_EQ(std::count(b.begin(), b.end(), QStringLiteral("No Work Schedules Assigned")), 1) << "the next section";
    // A failed query is not the same as one without rows, so the broken section must not claim
    // that no notice date was assigned.
    EXPECT_EQ(std::count(b.begin(), b.end(), QStringLiteral("No Notice Date Assigned")), 0);
    EXPECT_TRUE(rec.ended());
}

TEST_P(CaseDetailReportTest, APrinterThatFailsCancelsTheDocument)
{
    QString notes;
    // At 9 points a line takes at least 9/72 = 0.125 inch, so 200 lines need 25 inches or more and
    // cannot fit on a 10.5 inch page. The report has to ask for a new page, which is the call that
    // fails.
    for (int i = 0; i < 200; ++i)
        notes += QStringLiteral("line %1\r\n").arg(i);
    const qint64 c = caseFor(fullClient(), {{"Notes", Value(notes)}});
    failPage = true;
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Error from printer driver makes this impossible to print.");
    // True again, since the document had been begun before the new page failed.
    EXPECT_TRUE(print(c));
    // The run must finish in one way only: cancelled, and not also ended.
    EXPECT_TRUE(rec.cancelled());
    EXPECT_FALSE(rec.ended());
    EXPECT_EQ(boxes.texts().size(), 1u) << "said once; nothing after the failure";
}

} // namespace
