// The agency detail printout through the printing model: header, wrapping,
// page breaks and the body's sections, read back from the recorded texts.
#include "agencies/AgencyPrintout.h"

#include "core/GeneralDate.h"

#include "AgenciesTest.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

using namespace agencies;

// The run time printed in the header, handed to the printout directly, so these tests do not
// depend on the clock.
const QDateTime kNow(QDate(2026, 12, 13), QTime(10, 0));

// A printout that is recorded instead of printed. The members are built in the order they are
// declared, so the sink has to come before the model that draws on it, and the model before the
// printout that uses it.
struct Printout {
    // The page is 8.0 wide and 10.0 high unless a test asks for another height: a low page to
    // force breaks, a high one to keep everything on page 1. The font is set here because the
    // widths measured in the tests depend on it.
    explicit Printout(double height = 10.0) : model(sink, QSizeF(8.0, height))
    {
        model.setFont(QStringLiteral("Arial"), 10, false);
    }
    RecordedPrintout sink;
    PrintingModel model;
    AgencyPrintout out{
        model,
        {QStringLiteral("Helping Hands"), QStringLiteral("Agency Detail Report"), QStringLiteral("Park"), QString()},
        QStringLiteral("ANN"),
        kNow,
        QStringLiteral("Agency")};
    // The texts printed after the header of page 1.
    std::vector<QString> body() const
    {
        // Pages are counted from 0 in the sink. The header takes three lines, so
        // PrintReportPageHeader must have run before; text that went on to a second page is not
        // included.
        std::vector<QString> l = sink.lines(0);
        return std::vector<QString>(l.begin() + 3, l.end());
    }
};

TEST(AgencyPrintout, TheHeader)
{
    Printout p;
    p.out.PrintReportPageHeader();
    const std::vector<QString> l = p.sink.lines(0);
    ASSERT_EQ(l.size(), 3u) << "the empty lines and fourth title print nothing";
    // The sink joins the texts of one printed line with bars, from left to right, so this is three
    // separate texts at the same height.
    EXPECT_EQ(l[0], u"Run by ANN|Helping Hands|Page 1");
    EXPECT_EQ(l[1], QStringLiteral("at ") + core::GeneralDateText(kNow) + QStringLiteral("|Agency Detail Report"));
    EXPECT_EQ(l[2], u"Park");
    // the first title centred in bold, the page number flush right
    const auto& texts = p.sink.texts();
    EXPECT_TRUE(texts[1].bold);
    // The left edge plus half the text's width gives its middle, which must lie at 4.0, half of
    // the page width of 8.0.
    EXPECT_NEAR(texts[1].x + p.model.textWidth(QStringLiteral("Helping Hands")) / 2, 4.0, 0.05);
    EXPECT_FALSE(texts[2].bold);
    EXPECT_EQ(p.sink.pages(), 1);
    EXPECT_EQ(p.out.pages(), 1);
    // the header leaves the font as it found it
    EXPECT_FALSE(p.model.bold());
    // Together with the bold check this matters for the body, which is printed with whatever font
    // the header leaves behind.
    EXPECT_EQ(p.model.fontSize(), 10);
}

TEST(AgencyPrintout, WrappingKeepsEveryCharacter)
{
    Printout p;
    p.out.PrintReportPageHeader();
    QString words;
    // A line holds 6.0, so two lines hold at most 12.0. Text wider than 13.0 therefore needs at
    // least three, even after the trailing space is trimmed.
    while (p.model.textWidth(words) <= 13.0)
        words += QStringLiteral("community service ");
    words = words.trimmed();
    const QString longWord(400, QChar(u'w'));
    p.out.PrintWrappedText(words);
    // Marks where the words end and the long word begins, since both are read back from the same
    // page.
    const size_t wordLines = p.body().size();
    p.out.PrintWrappedText(longWord);
    const std::vector<QString> b = p.body();
    ASSERT_GE(wordLines, 3u);
    QStringList joined;
    for (size_t i = 0; i < wordLines; ++i) {
        EXPECT_LE(p.model.textWidth(b[i]), 6.0);
        // the longest run of whole words: the next word would not have fitted
        if (i + 1 < wordLines) {
            // Shows that no line was broken too early: with a space and the first word of the next
            // line added, it would be wider than 6.0.
            EXPECT_GT(p.model.textWidth(b[i] + u' ' + b[i + 1].section(u' ', 0, 0)), 6.0);
        }
        joined << b[i];
    }
    // Joining the lines with single spaces gives back the text, so a break takes the place of
    // exactly one space.
    EXPECT_EQ(joined.join(u' '), words);
    QString rebuilt;
    // The 400 letters have no space to break at and must be cut inside the word. The pieces are
    // joined with nothing between them, so a lost or added character would show.
    for (size_t i = wordLines; i < b.size(); ++i) {
        EXPECT_LE(p.model.textWidth(b[i]), 6.0);
        rebuilt += b[i];
    }
    EXPECT_EQ(rebuilt, longWord) << "an over-long word loses nothing";

    // a paragraph exactly as wide as the line stays on one line
    Printout q;
    QString exact = QStringLiteral("a");
    // Adds the narrow letter i for as long as the result still fits, so the text ends within one i
    // of the full 6.0 and no further word fits behind it.
    while (q.model.textWidth(exact + u'i') <= 6.0)
        exact += u'i';
    q.out.PrintReportPageHeader();
    q.out.PrintWrappedText(exact + QStringLiteral(" b"));
    EXPECT_EQ(q.body(), (std::vector<QString>{exact, QStringLiteral("b")}));
}

TEST(AgencyPrintout, ParagraphsAndPageBreaks)
{
    Printout p(2.0); // room for a few lines under the header
    p.out.PrintReportPageHeader();
    // Mixes both kinds of line end, with an empty line in the middle and a line end at the close.
    // Neither of these two may print a line, so four texts are expected.
    p.out.PrintFieldParagraphs(QStringLiteral("one\r\ntwo\r\n\r\nthree\nfour\r\n"));
    std::vector<QString> all;
    // Gathers the lines of all pages and drops the three header lines that each page repeats,
    // which leaves the paragraphs in their order across the breaks.
    for (int page = 0; page < p.sink.pages(); ++page)
        for (const QString& line : p.sink.lines(page))
            if (!line.startsWith(u"Run by") && !line.startsWith(u"at ") && line != u"Park")
                all.push_back(line);
    EXPECT_EQ(all, (std::vector<QString>{QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"),
                                         QStringLiteral("four")}));
    EXPECT_GT(p.sink.pages(), 1) << "the page broke";
    EXPECT_EQ(p.out.pages(), p.sink.pages());
    // Index 1 is the second page. Its header is printed by the page break itself, as the test asks
    // for only the first one.
    EXPECT_EQ(p.sink.lines(1)[0], u"Run by ANN|Helping Hands|Page 2");
    // No text may start below the page, whose height is 2.0 here.
    for (const auto& t : p.sink.texts())
        EXPECT_LT(t.y, 2.0) << t.text.toStdString();
}

// Prints agencies from a real database on both the address block and the lists, and gives back the
// lines below the header.
class AgencyPrintoutBodyTest : public agencytest::AgenciesTest {
protected:
    // Left out, the sections take their defaults, which print the hours, the disqualified clients
    // and the work assignments. The tests pass three times false to turn these off; the worker
    // criteria are printed either way.
    std::vector<QString> print(int agencyId, const PrintoutSections& sections = {})
    {
        db::Connection c;
        c.Open(connectionString());
        const db::ResultTable row = c.Query(QStringLiteral("SELECT * FROM Agencies WHERE ID = ?"), {agencyId});
        // A page 30.0 high keeps the whole report on the first page, the only one that body()
        // reads. Each call replaces the previous printout.
        p = std::make_unique<Printout>(30.0);
        p->out.PrintReportPageHeader();
        p->out.PrintAgencyDetails(c, row, agencyId, sections);
        return p->body();
    }
    std::unique_ptr<Printout> p;
};
INSTANTIATE_ENGINE_TESTS(AgencyPrintoutBodyTest);

TEST_P(AgencyPrintoutBodyTest, TheAddressBlock)
{
    // The values follow the column names one by one, so a column added in the middle needs its
    // value at the same place.
    const int full = agency(QStringLiteral("Park"),
                            QStringLiteral("[Address Line 1], [Address Line 2], City, State, [Postal Code], [Contact Name], "
                                           "[Phone Number], [Fax Number], E_Mail, [Visit Date], Inactive, Date_Inactivated"),
                            {QStringLiteral("1 Main St"), QStringLiteral("Suite 2"), QStringLiteral("Rome"), QStringLiteral("GA"),
                             QStringLiteral("30161"), QStringLiteral("Sue"), QStringLiteral("555-1234"), QStringLiteral("555-9"),
                             QStringLiteral("p@x.org"), QDateTime(QDate(2026, 3, 5), QTime(0, 0)), true,
                             QDateTime(QDate(2026, 4, 1), QTime(0, 0))});
    const std::vector<QString> b = print(full, {false, false, false});
    ASSERT_GE(b.size(), 4u);
    // The block is filled in columns: address on the left, contact or status in the middle, phone
    // and fax on the right. One recorded line therefore mixes unrelated fields.
    EXPECT_EQ(b[0], u"Park|Contact: Sue|Main Phone: 555-1234");
    EXPECT_EQ(b[1], QStringLiteral("1 Main St|Inactive/Not Taking Clients as of ")
                        + core::GeneralDateText(QDateTime(QDate(2026, 4, 1), QTime(0, 0))) + QStringLiteral("|Fax: 555-9"));
    EXPECT_EQ(b[2], u"Suite 2|Email: p@x.org");
    EXPECT_EQ(b[3],
              QStringLiteral("Rome GA 30161|Last Visit: ") + core::GeneralDateText(QDateTime(QDate(2026, 3, 5), QTime(0, 0))));
    EXPECT_EQ(b[4], u"Worker Criteria:");
    EXPECT_EQ(b.size(), 5u) << "no section, no criterion";
}

TEST_P(AgencyPrintoutBodyTest, ACityAloneAndEmptyValues)
{
    // no address lines; no state without a city; empty texts count as none
    const int a = agency(QStringLiteral("Park"), QStringLiteral("City, [Phone Number], [Contact Name], Inactive"),
                         {QStringLiteral("Rome"), QString(), QString(), true});
    const int b = agency(QStringLiteral("Farm"), QStringLiteral("State"), {QStringLiteral("GA")});
    std::vector<QString> l = print(a, {false, false, false});
    // An empty contact leaves its label with nothing behind it, while an empty phone number is
    // replaced by words.
    EXPECT_EQ(l[0], u"Park|Contact: |Main Phone: None Given");
    // Without address lines the city moves up to the second line, beside the status. Inactive
    // without a date drops the "as of" part.
    EXPECT_EQ(l[1], u"Rome|Inactive/Not Taking Clients|Fax: None Given");
    EXPECT_EQ(l[2], u"No Email Address");
    EXPECT_EQ(l[3], u"No Last Visitation Date");
    l = print(b, {false, false, false});
    // The left column has nothing to print here, so the fax text is the only one on its line.
    EXPECT_EQ(l[1], u"Fax: None Given") << "the state is not printed without a city";
}

TEST_P(AgencyPrintoutBodyTest, TheSections)
{
    // 30 December 1899 is day zero of the Automation date format, the date that a bare time of day
    // carries. Friday is open but has no times, and the notes are empty, to try both gaps.
    const int a = agency(QStringLiteral("Park"),
                         QStringLiteral("Open_On_Monday, Monday_Start_Time, Monday_End_Time, Open_On_Friday, No_Sex_Offenders, "
                                        "Adults_Accepted, Directions, Notes"),
                         {true, QDateTime(QDate(1899, 12, 30), QTime(9, 0)), QDateTime(QDate(1899, 12, 30), QTime(17, 0)), true,
                          true, true, QStringLiteral("Turn left"), QString()});
    const int ann = client(QStringLiteral("Abel"), QStringLiteral("Ann"));
    disqualification(a, ann);
    // No client row has this number. The entry must still be listed, with an empty name.
    disqualification(a, 999); // a client gone
    const int s = schedule(a, ann);
    exec(QStringLiteral(
             "UPDATE [Work Schedules] SET [Date Starting] = ?, [Total Hours] = 1250, Supervisor = 'Sue', Notes = 'Bring gloves' "
             "WHERE ID = ?"),
         {QDateTime(QDate(2007, 3, 5), QTime(0, 0)), s});
    schedule(a, 999, true); // completed: never listed
    // Inserted last but starting on 1 January 2007, before Ann's 5 March, and expected as the
    // first of the two assignments.
    const int orphan = schedule(a, 998); // no client row
    exec(QStringLiteral("UPDATE [Work Schedules] SET [Date Starting] = ? WHERE ID = ?"),
         {QDateTime(QDate(2007, 1, 1), QTime(0, 0)), orphan});
    const std::vector<QString> l = print(a);
    // Returns the lines from a heading to the end of the report. A missing heading gives an empty
    // list, so the size checks below stop the test before a line is read by index.
    const auto from = [&](const char* first) {
        auto it = std::find(l.begin(), l.end(), QString::fromLatin1(first));
        return it == l.end() ? std::vector<QString>{} : std::vector<QString>(it, l.end());
    };
    const auto hours = from("Hours of Operation");
    ASSERT_GE(hours.size(), 3u);
    EXPECT_EQ(hours[1], QStringLiteral("Monday|") + PrintoutDateText(QDateTime(QDate(1899, 12, 30), QTime(9, 0))) + u'|'
                            + PrintoutDateText(QDateTime(QDate(1899, 12, 30), QTime(17, 0))));
    EXPECT_FALSE(hours[1].contains(u"1899")) << "a time of day prints alone";
    EXPECT_EQ(hours[2], u"Friday") << "open without times: the name alone";
    const auto criteria = from("Worker Criteria:");
    ASSERT_GE(criteria.size(), 3u);
    EXPECT_EQ(criteria[1], u"No Sex Offenses");
    EXPECT_EQ(criteria[2], u"Accepts Adults");
    const auto clients = from("Client Name");
    ASSERT_GE(clients.size(), 3u);
    // a client gone prints the comma alone (where it sorts is the engine's)
    EXPECT_EQ(std::set<QString>({clients[1], clients[2]}),
              std::set<QString>({QStringLiteral(", "), QStringLiteral("Abel, Ann")}));
    const auto work = from("Work Assignments");
    ASSERT_GE(work.size(), 5u);
    EXPECT_EQ(work[1], u"Client|Starting|Ending|Hours|Comp?|Supervisor");
    // Client, end and supervisor are missing and print N/A. Hours that were not given print no
    // text at all, so this line has five parts under six headings.
    EXPECT_EQ(work[2], u"N/A|01-Jan-07|N/A|No|N/A");
    // The hours, stored as 1250, get a thousands separator. The name stands without the comma that
    // the list of disqualified clients puts in it.
    EXPECT_EQ(work[3], u"Abel Ann|05-Mar-07|N/A|1,250|No|Sue");
    // The notes of an assignment follow on a line of their own, without a label.
    EXPECT_EQ(work[4], u"Bring gloves");
    const auto directions = from("Agency Directions:");
    // The directions are the last section, so heading and text are all that may be left; a heading
    // for the empty notes would make it more than two.
    ASSERT_EQ(directions.size(), 2u) << "empty notes print nothing";
    EXPECT_EQ(directions[1], u"Turn left");

    // without the optional sections
    const std::vector<QString> plain = print(a, {false, false, false});
    EXPECT_EQ(std::count(plain.begin(), plain.end(), QStringLiteral("Hours of Operation")), 0);
    EXPECT_EQ(std::count(plain.begin(), plain.end(), QStringLiteral("Client Name")), 0);
    EXPECT_EQ(std::count(plain.begin(), plain.end(), QStringLiteral("Work Assignments")), 0);
    EXPECT_EQ(plain[4], u"Worker Criteria:");
}

TEST_P(AgencyPrintoutBodyTest, EmptySectionsSaySo)
{
    const int a = agency(QStringLiteral("Park"));
    const std::vector<QString> l = print(a);
    // The default sections are printed for an agency without hours, entries or schedules. Each
    // must give its own notice exactly once instead of being left out.
    for (const char* line : {"Not on File", "No Disqualified Clients", "No Active Work Schedules"})
        EXPECT_EQ(std::count(l.begin(), l.end(), QString::fromLatin1(line)), 1) << line;
}

} // namespace
