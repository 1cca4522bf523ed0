/*
 * Prints the case's optional sections, each from a main query bound to the case ID, oldest rows
 * first and undated ones ahead of them. A section measures a line height h in the current font,
 * prints a line, then asks for room for the next, so h must be measured again when the font size
 * changes. The main query runs before any output, so its failure prints nothing of the section.
 * Font size outlasts a section: work assignments can leave it at 9 points, other cases at 8.
 */
#include "statistics/CaseDetailSections.h"

#include "core/SettingsReaders.h"
#include "statistics/ResultRow.h"

namespace statistics {

// Serves both kinds of payments. The heading line is put together from parts: bold headings or the
// empty text on the left, then the owed total in normal weight on the same line, so the total
// shows even without payments.
void CaseDetailSections::PrintMoneySection(db::Connection& connection, const MoneySection& section)
{
    const double h = m_.textHeight(QStringLiteral("Test"));
    const db::ResultTable t = connection.Query(section.sql, {db::Value(caseId_)});
    m_.print(QString());
    out_.EnsurePageRoom(h);
    m_.setBold(true);
    if (t.rows.empty()) {
        m_.printPart(section.emptyText);
    } else {
        m_.printPart(section.dateHeading);
        out_.printAt(section.amountHeadingAt, section.amountHeading);
    }
    m_.setBold(false);
    out_.printAt(41, section.owed);
    m_.endLine();
    out_.EnsurePageRoom(h);
    for (size_t i = 0; i < t.rows.size(); ++i) {
        const ResultRow r{t, i};
        m_.printPart(r.date(section.dateColumn));
        // A payment without an amount keeps its line, with an empty amount column.
        out_.printAt(19, r.isNull(section.amountColumn) ? QString() : CurrencyText(r[section.amountColumn].toCurrency()));
        m_.endLine();
        out_.EnsurePageRoom(h);
    }
}

void CaseDetailSections::PrintFeePaymentsSection(db::Connection& connection, db::Currency totalFee)
{
    // The braces fill MoneySection by position, so the order here must follow the struct. The two
    // column names must match those the query returns, as the rows are read by name.
    PrintMoneySection(connection,
                      {QStringLiteral("SELECT [Payment Date], [Payment Amount] FROM [Payments Received] WHERE [Case ID] = ? "
                                      "ORDER BY [Payment Date] NULLS FIRST, ID"),
                       "Payment Date", "Payment Amount", QStringLiteral("No Payments Received"), QStringLiteral("Fee Paid"),
                       QStringLiteral("Amount"), 18,
                       QStringLiteral("Owed Total of ") + CurrencyText(totalFee) + QStringLiteral(" in fees.")});
}

void CaseDetailSections::PrintRestitutionSection(db::Connection& connection, db::Currency totalRestitution)
{
    PrintMoneySection(connection,
                      {QStringLiteral("SELECT [Date Received], [Amount Received] FROM [Restitution Received] WHERE [Case ID] = ? "
                                      "ORDER BY [Date Received] NULLS FIRST, ID"),
                       "Date Received", "Amount Received", QStringLiteral("No Restitution Received"), QStringLiteral("Date Paid"),
                       QStringLiteral("Restitution Amount"), 16,
                       QStringLiteral("Owed Total of ") + CurrencyText(totalRestitution) + QStringLiteral(" in restitution.")});
}

void CaseDetailSections::PrintNoticeDatesSection(db::Connection& connection)
{
    const double h = m_.textHeight(QStringLiteral("Test"));
    const db::ResultTable t = connection.Query(
        QStringLiteral(
            "SELECT [Notice Types].Name, [Case Notice Dates].[Date], [Case Notice Dates].Code "
            "FROM [Case Notice Dates] LEFT JOIN [Notice Types] ON [Case Notice Dates].[Notice Type ID] = [Notice Types].[ID] "
            "WHERE [Case Notice Dates].[Case ID] = ? ORDER BY [Case Notice Dates].[Date] NULLS FIRST, [Case Notice Dates].ID"),
        {db::Value(caseId_)});
    m_.print(QString());
    out_.EnsurePageRoom(h);
    if (t.rows.empty()) {
        out_.printBoldLine(QStringLiteral("No Notice Date Assigned"));
        out_.EnsurePageRoom(h);
        return;
    }
    m_.setBold(true);
    m_.printPart(QStringLiteral("Notice Type"));
    out_.printAt(27, QStringLiteral("Notice Date"));
    out_.printAt(41, QStringLiteral("Code"));
    m_.endLine();
    m_.setBold(false);
    out_.EnsurePageRoom(h);
    for (size_t i = 0; i < t.rows.size(); ++i) {
        const ResultRow r{t, i};
        // a type gone or a date without a code prints nothing in its column
        m_.printPart(r.text("Name"));
        out_.printAt(29, r.date("Date"));
        out_.printAt(45, r.text("Code"));
        m_.endLine();
        out_.EnsurePageRoom(h);
    }
}

// Prints one line per work schedule, with its notes beneath. h is not constant: the first notes
// switch the font to 9 points, and later rows are given page room at that size.
void CaseDetailSections::PrintWorkAssignmentsSection(db::Connection& connection)
{
    double h = m_.textHeight(QStringLiteral("Test"));
    const db::ResultTable t = connection.Query(
        QStringLiteral(
            "SELECT [Work Schedules].[Date Starting], [Work Schedules].[Date Ending], [Work Schedules].Time_Assigned, "
            "[Work Schedules].Completed, [Work Schedules].Supervisor, [Work Schedules].Notes, Agencies.Name "
            "FROM [Work Schedules] LEFT JOIN [Agencies] ON [Work Schedules].[Agency ID] = [Agencies].[ID] "
            "WHERE [Work Schedules].[Case ID] = ? ORDER BY [Work Schedules].[Date Starting] NULLS FIRST, [Work Schedules].ID"),
        {db::Value(caseId_)});
    m_.print(QString());
    if (t.rows.empty()) {
        out_.EnsurePageRoom(h);
        out_.printBoldLine(QStringLiteral("No Work Schedules Assigned"));
        out_.EnsurePageRoom(h);
        return;
    }
    // Asks for three lines at once so that the heading is not left alone at the foot of a page.
    out_.EnsurePageRoom(3 * h);
    out_.PrintWorkAssignmentsHeading(core::GetAgencyTerm());
    out_.EnsurePageRoom(h);
    for (size_t i = 0; i < t.rows.size(); ++i) {
        const ResultRow r{t, i};
        m_.printPart(r.missing("Name") ? QStringLiteral("N/A") : r.text("Name"));
        // N/A starts three places in from a date, 48 against 45 here and 61 against 58 below,
        // nearer the middle of the column.
        if (r.isNull("Date Starting"))
            out_.printAt(48, QStringLiteral("N/A"));
        else
            out_.printAt(45, r.date("Date Starting"));
        if (r.isNull("Date Ending"))
            out_.printAt(61, QStringLiteral("N/A"));
        else
            out_.printAt(58, r.date("Date Ending"));
        out_.printAt(70, r.isNull("Time_Assigned") ? QString() : HoursText(r["Time_Assigned"].toDouble()));
        out_.printAt(80, !r.isNull("Completed") && r["Completed"].toBool() ? QStringLiteral("Yes") : QStringLiteral("No"));
        out_.printAt(90, r.missing("Supervisor") ? QStringLiteral("N/A") : r.text("Supervisor"));
        m_.endLine();
        out_.EnsurePageRoom(h);
        if (!r.missing("Notes")) {
            m_.setBold(true);
            m_.setFontSize(9);
            // h must follow the change to 9 points, or the page room asked for below would be for
            // lines of another size.
            h = m_.textHeight(QStringLiteral("Test"));
            m_.print(QStringLiteral("Schedule Notes:"));
            out_.EnsurePageRoom(h);
            m_.setBold(false);
            out_.PrintLongText(r.text("Notes"));
            m_.print(QString());
            out_.EnsurePageRoom(h);
            m_.setFontSize(9);
            h = m_.textHeight(QStringLiteral("Test"));
        }
    }
}

// Lists the client's cases other than the one being reported. Column positions are worked out
// once, with the first row, and reused for the rest.
void CaseDetailSections::PrintOtherCasesSection(db::Connection& connection, qint64 clientId)
{
    // Set outright, since the work assignments may have left 9 points.
    m_.setFontSize(10);
    double h = m_.textHeight(QStringLiteral("Test"));
    const db::ResultTable t = connection.Query(
        QStringLiteral("SELECT Cases.[Docket Number], Cases.[Court Charge], Cases.[Date Referred], Cases.[Date Completed], "
                       "[Completion Codes].Description, Jurisdictions.[Office Name] "
                       "FROM ((Cases LEFT JOIN [Completion Codes] ON Cases.[Completion Code] = [Completion Codes].ID) "
                       "LEFT JOIN Jurisdictions ON Cases.[Referred By] = Jurisdictions.ID) "
                       "WHERE Cases.[People ID] = ? AND Cases.ID <> ? ORDER BY Cases.[Date Referred] NULLS FIRST, Cases.ID"),
        {db::Value(clientId), db::Value(caseId_)});
    if (t.rows.empty()) {
        m_.print(QString());
        out_.EnsurePageRoom(h);
        out_.printBoldLine(QStringLiteral("No Other Cases on File"));
        out_.EnsurePageRoom(h);
        // Matches the 8 points that the path with rows ends in, so what prints next starts from
        // the same size.
        m_.setFontSize(8);
        return;
    }
    double x0 = 0, c2 = 0, c3 = 0, c4 = 0, c5 = 0, c6 = 0;
    for (size_t i = 0; i < t.rows.size(); ++i) {
        const ResultRow r{t, i};
        QString charge;
        // Looked up before any part of the row is printed, so a failed lookup leaves no
        // half-finished line. A null, zero or negative charge is not looked up and prints as
        // Unknown.
        if (!r.isNull("Court Charge") && r["Court Charge"].toLong() > 0)
            charge = LookUpValue(connection, QStringLiteral("SELECT Description FROM [Court Charges] WHERE ID = ?"),
                                 r["Court Charge"].toLong())
                         .toString();
        if (i == 0) {
            m_.print(QString());
            // Room for the title, the column headings and the first case together; h is still the
            // 10-point height, which is ample for the 8-point lines.
            out_.EnsurePageRoom(3 * h);
            m_.setBold(true);
            m_.print(QStringLiteral("Other Cases on File"));
            m_.setFontSize(8);
            h = m_.textHeight(QStringLiteral("Test"));
            const QString wide(20, u'X');
            const QString date = QStringLiteral("99-XXX-99x");
            // Each position is the one before plus the width of a sample text in 8-point bold: 20
            // X for the docket, 28 for the offense, a date, 28 for the office, a date. If an X
            // were 0.1 wide, c2 would be x0 + 2.0 and c3 x0 + 4.8.
            x0 = m_.x();
            c2 = x0 + m_.textWidth(wide);
            c3 = c2 + m_.textWidth(QString(28, u'X'));
            c4 = c3 + m_.textWidth(date);
            c5 = c4 + m_.textWidth(QString(28, u'X'));
            c6 = c5 + m_.textWidth(date);
            // Four headings cover six columns: Referred stands over the date and the office at c4,
            // Completed over the date and the outcome at c6.
            const std::pair<double, const char*> headings[] = {{x0, "Docket"},
                                                               {c2, "Offense"},
                                                               {c3, "Referred"},
                                                               {c5, "Completed"}};
            for (const auto& [x, text] : headings) {
                m_.setX(x);
                m_.printPart(QString::fromLatin1(text));
            }
            m_.endLine();
            m_.setBold(false);
            out_.EnsurePageRoom(h);
        }
        m_.setX(x0);
        m_.printPart(r.missing("Docket Number") ? QStringLiteral("None") : r.text("Docket Number"));
        m_.setX(c2);
        m_.printPart(charge.isEmpty() ? QStringLiteral("Unknown") : charge);
        m_.setX(c3);
        m_.printPart(r.date("Date Referred"));
        m_.setX(c4);
        m_.printPart(r.missing("Office Name") ? QStringLiteral("Unknown") : r.text("Office Name"));
        m_.setX(c5);
        m_.printPart(r.date("Date Completed"));
        m_.setX(c6);
        // The LEFT JOIN gives a null Description when the case has no completion code, and
        // Assigned then stands in for the outcome.
        m_.printPart(r.missing("Description") ? QStringLiteral("Assigned") : r.text("Description"));
        m_.endLine();
        out_.EnsurePageRoom(h);
    }
}

} // namespace statistics
