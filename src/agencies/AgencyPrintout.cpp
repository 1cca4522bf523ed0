/*
 * Prints one agency's detail sheet line by line through a printing model: the address block,
 * hours, worker criteria, disqualified clients, open work schedules, then directions and notes.
 * PrintAgencyDetails drives the run and reads the agency's own fields from a row passed in, while
 * the client and schedule sections query the connection by agency id. Text moves down the page in
 * one pass, so the order of calls is the order on paper, and bold and font size are shared state
 * of the model that each step leaves set for the next. Page room is requested again and again in
 * multiples of the measured text height.
 */
#include "agencies/AgencyPrintout.h"

#include "agencies/AgencyRules.h"
#include "core/GeneralDate.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"

#include <QLocale>

namespace agencies {

namespace {

// Reads one result row by column name. It keeps a reference to the table, so the table must
// outlive it, and the row index is not checked.
struct Row {
    const db::ResultTable& t;
    size_t i;
    db::Value operator[](const char* column) const
    {
        // A column absent from the result reads as null, so a misspelled name shows up as a
        // missing value rather than an error.
        const int at = t.columnIndex(QString::fromLatin1(column));
        return at < 0 ? db::Value() : t.rows[i][size_t(at)];
    }
    bool yes(const char* column) const
    {
        // Null counts as no.
        const db::Value v = (*this)[column];
        return !v.isNull() && v.toBool();
    }
    QString text(const char* column) const { return (*this)[column].toString(); }
    bool filled(const char* column) const { return !(*this)[column].isNull() && !text(column).isEmpty(); }
};

// "05-Mar-07"
QString mediumDate(const QDate& d) { return QLocale::c().toString(d, QStringLiteral("dd-MMM-yy")); }

// "#,##0": thousands separated as the workstation writes them
QString wholeNumber(qint64 n)
{
    QLocale locale;
    // Clears the flag that would drop the separators, so 12500 prints as 12,500 under a US English
    // locale whatever the default locale's options are.
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(n);
}

} // namespace

QString PrintoutDateText(const QDateTime& when)
{
    // A bare time of day is stored on 30 December 1899, so that date is dropped. The long time
    // format ends in a zone mark, t, which is removed because a QTime carries no zone, and
    // trimming takes off the space left behind.
    if (when.date() == QDate(1899, 12, 30))
        return QLocale().toString(when.time(), QLocale().timeFormat(QLocale::LongFormat).remove(u't').trimmed());
    return core::GeneralDateText(when);
}

// The clock handed to the base returns the same captured moment on every call, so all page headers
// agree however long printing takes. The model is held by reference and must outlive the printout.
AgencyPrintout::AgencyPrintout(PrintingModel& model, std::array<QString, 4> titles, QString user, QDateTime now,
                               QString agencyTerm)
    : core::ListingPrintout(model, std::move(titles), std::move(user), [now] { return now; }),
      m_(model),
      agencyTerm_(std::move(agencyTerm))
{
}

// Bold is off afterwards, whatever it was before the call.
void AgencyPrintout::boldLine(const QString& text)
{
    m_.setBold(true);
    m_.print(text);
    m_.setBold(false);
}

void AgencyPrintout::sectionHeading(const QString& text, double h, int linesAhead)
{
    m_.print(QString());
    // Room is requested before the heading is printed, so that it is not parted from the lines
    // that follow it.
    EnsurePageRoom(linesAhead * h);
    boldLine(text);
    EnsurePageRoom(h);
}

// The agency table must hold at least one row, since row 0 is read unchecked. If a section's query
// throws, what was printed before it stays in the model.
void AgencyPrintout::PrintAgencyDetails(db::Connection& connection, const db::ResultTable& agency, std::int32_t agencyId,
                                        const PrintoutSections& sections)
{
    const Row r{agency, 0};
    std::array<QString, 4> l;
    // k is the last used slot of l, so missing address lines leave no gap. With no second address
    // line the city lands in l[2] and l[3] stays empty; with both lines it lands in l[3], the last
    // slot.
    int k = 0;
    l[0] = r.text("Name");
    if (r.filled("Address Line 1"))
        l[size_t(k = 1)] = r.text("Address Line 1");
    if (r.filled("Address Line 2"))
        l[size_t(++k)] = r.text("Address Line 2");
    // State and postal code are appended to the city, so without a city neither is printed.
    if (!r["City"].isNull()) {
        QString& city = l[size_t(++k)];
        city = r.text("City");
        if (!r["State"].isNull())
            city += u' ' + r.text("State");
        if (!r["Postal Code"].isNull())
            city += u' ' + r.text("Postal Code");
    }
    // Stays empty for an active agency, which leaves the middle of the second line blank.
    QString status;
    if (r.yes("Inactive")) {
        status = QStringLiteral("Inactive/Not Taking Clients");
        if (!r["Date_Inactivated"].isNull())
            status += QStringLiteral(" as of ") + core::GeneralDateText(r["Date_Inactivated"].toDateTime());
    }
    const double h = m_.textHeight(QStringLiteral("Testing"));
    // Each printed line pairs a slot of l on the left with contact data at positions 43 and 93;
    // printPart keeps the line open until endLine.
    m_.printPart(l[0]);
    if (!r["Contact Name"].isNull())
        printAt(43, QStringLiteral("Contact: ") + r.text("Contact Name"));
    printAt(93, r.filled("Phone Number") ? QStringLiteral("Main Phone: ") + r.text("Phone Number")
                                         : QStringLiteral("Main Phone: None Given"));
    m_.endLine();
    EnsurePageRoom(h);
    m_.printPart(l[1]);
    printAt(43, status);
    printAt(93, r.filled("Fax Number") ? QStringLiteral("Fax: ") + r.text("Fax Number") : QStringLiteral("Fax: None Given"));
    m_.endLine();
    m_.printPart(l[2]);
    printAt(93, r.filled("E_Mail") ? QStringLiteral("Email: ") + r.text("E_Mail") : QStringLiteral("No Email Address"));
    m_.endLine();
    EnsurePageRoom(h);
    m_.printPart(l[3]);
    printAt(43, r.filled("Visit Date") ? QStringLiteral("Last Visit: ") + core::GeneralDateText(r["Visit Date"].toDateTime())
                                       : QStringLiteral("No Last Visitation Date"));
    m_.endLine();
    EnsurePageRoom(h);

    if (sections.hours)
        PrintHoursOfOperationSection(agency);

    m_.setBold(true);
    m_.print(QString());
    EnsurePageRoom(h);
    m_.print(QStringLiteral("Worker Criteria:"));
    EnsurePageRoom(h);
    m_.setBold(false);
    // The order here is the order on paper. A flag that is null or false prints nothing.
    const std::pair<const char*, const char*> criteria[] = {
        {"No_Drug_Offenders", "No Drug Offenses"},   {"No_Sex_Offenders", "No Sex Offenses"},
        {"No_Theft_Offenders", "No Theft Offenses"}, {"No_Violent_Offenders", "No Violent Offenses"},
        {"Males_Accepted", "Accepts Males"},         {"Females_Accepted", "Accepts Females"},
        {"Adults_Accepted", "Accepts Adults"},       {"Juveniles_Accepted", "Accepts Juveniles"},
    };
    for (const auto& [column, text] : criteria)
        if (r.yes(column)) {
            m_.print(QString::fromLatin1(text));
            EnsurePageRoom(h);
        }

    if (sections.disqualified)
        PrintDisqualifiedClientsSection(connection, agencyId);
    if (sections.workSchedules)
        PrintWorkAssignmentsSection(connection, agencyId);

    // Each heading starts with a space because it follows the agency term: the term Agency gives
    // "Agency Directions:".
    for (auto [column, heading] : {std::pair{"Directions", " Directions:"}, {"Notes", " Notes:"}}) {
        if (!r.filled(column))
            continue;
        m_.setBold(true);
        m_.setFontSize(9);
        m_.print(QString());
        m_.print(agencyTerm_ + QString::fromLatin1(heading));
        m_.setBold(false);
        PrintFieldParagraphs(r.text(column));
    }
}

void AgencyPrintout::PrintHoursOfOperationSection(const db::ResultTable& agency)
{
    const Row r{agency, 0};
    const double h = m_.textHeight(QStringLiteral("Test"));
    sectionHeading(QStringLiteral("Hours of Operation"), h, 2);
    bool any = false;
    for (const AgencyDay& day : AgencyDays()) {
        // Times stored for a day not flagged open are ignored; an open day without times prints
        // its name alone.
        if (!r.yes(day.openFlag))
            continue;
        any = true;
        m_.printPart(QString::fromLatin1(day.name));
        if (!r[day.startTime].isNull())
            printAt(15, PrintoutDateText(r[day.startTime].toDateTime()));
        if (!r[day.endTime].isNull())
            printAt(27, PrintoutDateText(r[day.endTime].toDateTime()));
        EnsurePageRoom(h);
        m_.endLine();
    }
    if (!any) {
        m_.print(QStringLiteral("Not on File"));
        EnsurePageRoom(h);
    }
}

void AgencyPrintout::PrintDisqualifiedClientsSection(db::Connection& connection, std::int32_t agencyId)
{
    const double h = m_.textHeight(QStringLiteral("Test"));
    // The left join keeps entries whose client record is gone, and NULLS FIRST puts them at the
    // top.
    const db::ResultTable t =
        connection.Query(QStringLiteral("SELECT Clients.[First Name], Clients.[Last Name] FROM Blacklist LEFT JOIN Clients "
                                        "ON Blacklist.Client_ID = Clients.ID WHERE Agency_ID = ? ORDER BY Clients.[Last Name] "
                                        "NULLS FIRST, Clients.[First Name] NULLS FIRST"),
                         {db::Value(agencyId)});
    sectionHeading(t.rows.empty() ? QStringLiteral("No Disqualified Clients") : QStringLiteral("Client Name"), h);
    const db::Column first(t, u"First Name"), last(t, u"Last Name");
    for (const auto& row : t.rows) {
        m_.print(last(row).toString() + QStringLiteral(", ") + first(row).toString());
        EnsurePageRoom(h);
    }
}

void AgencyPrintout::PrintWorkAssignmentsSection(db::Connection& connection, std::int32_t agencyId)
{
    const double h = m_.textHeight(QStringLiteral("Test"));
    // Only schedules not completed are listed; a null Completed fails the comparison and is left
    // out too. The false literal comes from the session and is joined into the text, while the
    // agency id is bound.
    const db::ResultTable t = connection.Query(
        QStringLiteral(
            "SELECT [Work Schedules].*, Clients.[First Name], Clients.[Last Name] FROM [Work Schedules] LEFT JOIN Clients "
            "ON [Work Schedules].[Client ID] = [Clients].[ID] WHERE [Agency ID] = ? AND Completed = ")
            + core::session().SQLFalse + QStringLiteral(" ORDER BY [Date Starting] NULLS FIRST"),
        {db::Value(agencyId)});
    if (t.rows.empty()) {
        sectionHeading(QStringLiteral("No Active Work Schedules"), h);
        return;
    }
    m_.print(QString());
    EnsurePageRoom(3 * h);
    PrintWorkAssignmentsHeading(QStringLiteral("Client"));
    EnsurePageRoom(h);
    for (size_t i = 0; i < t.rows.size(); ++i) {
        const Row r{t, i};
        // The last name decides: without it the line shows N/A even when a first name is present.
        m_.printPart(r.filled("Last Name") ? r.text("Last Name") + u' ' + r.text("First Name") : QStringLiteral("N/A"));
        // Month names stay English because the date is formatted in the C locale, unlike the hours
        // total, which follows the workstation.
        auto date = [&](const char* column) {
            return r[column].isNull() ? QStringLiteral("N/A") : mediumDate(r[column].toDate());
        };
        printAt(43, date("Date Starting"));
        printAt(55, date("Date Ending"));
        // Missing hours leave the column blank, where missing dates show N/A.
        printAt(70, r["Total Hours"].isNull() ? QString() : wholeNumber(r["Total Hours"].toLong()));
        printAt(79, r.yes("Completed") ? QStringLiteral("Yes") : QStringLiteral("No"));
        printAt(90, r.filled("Supervisor") ? r.text("Supervisor") : QStringLiteral("N/A"));
        m_.endLine();
        EnsurePageRoom(h);
        if (r.filled("Notes")) {
            PrintFieldParagraphs(r.text("Notes"));
            m_.print(QString());
            EnsurePageRoom(h);
        }
    }
}

} // namespace agencies
