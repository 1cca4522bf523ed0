#include "statistics/CaseDetailPrintout.h"

#include "core/SettingsReaders.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/RichText.h"

#include <QLocale>

namespace statistics {

namespace {

struct Row {
    const db::ResultTable& t;
    size_t i = 0;
    db::Value operator[](const char* column) const
    {
        const int at = t.columnIndex(QString::fromLatin1(column));
        return at < 0 ? db::Value() : t.rows[i][size_t(at)];
    }
    QString text(const char* column) const { return (*this)[column].toString(); }
    bool missing(const char* column) const { return (*this)[column].isNullOrEmpty(); }
    bool isNull(const char* column) const { return (*this)[column].isNull(); }
    QString date(const char* column) const
    {
        const db::Value v = (*this)[column];
        return v.isNull() ? QString() : MediumDate(v.toDate());
    }
};

// "#,##0.00"
QString hoursText(double hours)
{
    QLocale locale;
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return locale.toString(hours, 'f', 2);
}

// An extension counts unless it is empty or a number equal to 0.
bool hasExtension(const db::Value& extension)
{
    if (extension.isNull())
        return false;
    const QString t = extension.toString().trimmed();
    if (t.isEmpty())
        return false;
    bool ok = false;
    const double n = t.toDouble(&ok);
    return !(ok && n == 0);
}

// The first column of the first row of a look-up, or Null.
db::Value lookUp(db::Connection& c, const QString& sql, qint64 id)
{
    const db::ResultTable t = c.Query(sql, {db::Value(id)});
    return t.rows.empty() ? db::Value() : t.rows.front().front();
}

} // namespace

QString MediumDate(const QDate& date) { return QLocale().toString(date, QStringLiteral("dd-MMM-yy")); }

QString CurrencyText(db::Currency amount) { return QLocale().toCurrencyString(amount.toDouble()); }

QString ProbationOfficerName(db::Connection& connection, qint64 officerId)
{
    const db::ResultTable t = connection.Query(
        QStringLiteral("SELECT Title, First_Name, Last_Name FROM Probation_Officers WHERE ID = ?"), {db::Value(officerId)});
    if (t.rows.empty())
        return QStringLiteral("Probation Officer #") + QString::number(officerId);
    QStringList parts;
    for (const db::Value& v : t.rows.front())
        if (!v.isNullOrEmpty())
            parts << v.toString();
    QString name = parts.join(u' ');
    while (name.endsWith(u' '))
        name.chop(1);
    return name;
}

CaseDetailPrintout::CaseDetailPrintout(core::PrintingModel& model, std::int32_t caseId, std::array<QString, 4> titles,
                                       QString user)
    : core::ListingPrintout(model, std::move(titles), std::move(user), [] { return platform::clock().now(); }),
      m_(model),
      caseId_(caseId)
{
}

void CaseDetailPrintout::printAt(int column, const QString& text)
{
    m_.tab(column);
    m_.printPart(text);
}

void CaseDetailPrintout::printBoldLine(const QString& text)
{
    m_.setBold(true);
    m_.print(text);
    m_.setBold(false);
}

void CaseDetailPrintout::PrintLongText(const QString& text)
{
    QString t = text;
    if (t.endsWith(u'\r'))
        t.chop(1); // a lone carriage return at the very end: the text ends there
    PrintFieldParagraphs(t);
}

void CaseDetailPrintout::RtfToPlainText(const QString& stored) { PrintLongText(ui::RichTextToPlain(stored)); }

void CaseDetailPrintout::PrintClientCaseBlock(db::Connection& connection, const db::ResultTable& client,
                                              const db::ResultTable& caseRow)
{
    const Row cl{client};
    const Row cs{caseRow};

    std::array<QString, 4> address;
    QString& name = address[0];
    for (const char* part : {"First Name", "Middle_Name", "Last Name"})
        if (!cl.isNull(part))
            name = name.isEmpty() ? cl.text(part) : name + u' ' + cl.text(part);
    int k = 0;
    if (!cl.missing("Address Line 1"))
        address[size_t(++k)] = cl.text("Address Line 1");
    if (!cl.missing("Address Line 2"))
        address[size_t(++k)] = cl.text("Address Line 2");
    if (!cl.isNull("City")) {
        QString city = cl.text("City");
        if (!cl.isNull("State"))
            city += u' ' + cl.text("State");
        if (!cl.isNull("Postal Code"))
            city += u' ' + cl.text("Postal Code");
        address[size_t(++k)] = city;
    }

    // lines 1 to 5: the address on the left, the client's facts beside it
    m_.printPart(address[0]);
    printAt(51, cl.isNull("Gender") ? QStringLiteral("Gender: Not Given") : QStringLiteral("Gender: ") + cl.text("Gender"));
    printAt(77, cl.missing("Public_Limitations") ? QStringLiteral("Limitations: None Given")
                                                 : QStringLiteral("Limitations: ") + cl.text("Public_Limitations"));
    m_.endLine();
    const double h = m_.textHeight(QStringLiteral("Testing"));
    EnsurePageRoom(h);
    m_.printPart(address[1]);
    printAt(51, cl.isNull("Birthdate") ? QStringLiteral("DOB: Not Given") : QStringLiteral("DOB: ") + cl.date("Birthdate"));
    if (!cl.missing("Other Phone Description"))
        printAt(77, QStringLiteral("Other Phone: ") + cl.text("Other Phone Description"));
    else if (!cl.missing("Other Phone"))
        printAt(77, QStringLiteral("Other Phone: "));
    m_.endLine();
    EnsurePageRoom(h);
    m_.printPart(address[2]);
    printAt(51, QStringLiteral("SS# ")
                    + (cl.isNull("Social Security Number") ? QStringLiteral("Unknown") : cl.text("Social Security Number")));
    if (!cl.missing("Other Phone"))
        printAt(77, cl.text("Other Phone"));
    m_.endLine();
    EnsurePageRoom(h);
    m_.printPart(address[3]);
    printAt(51, cl.missing("Home Phone Number") ? QStringLiteral("Home Phone unknown")
                                                : QStringLiteral("Home Phone: ") + cl.text("Home Phone Number"));
    m_.endLine();
    printAt(51, cl.isNull("Education Level") ? QStringLiteral("Education Level: Unknown")
                                             : QStringLiteral("Education Level: ") + cl.text("Education Level"));
    m_.endLine();
    EnsurePageRoom(h);

    // lines 6 to 8: the employer between empty lines
    m_.print(QString());
    EnsurePageRoom(h);
    const QString employer = cl.missing("Employer") ? QStringLiteral("Not Given") : cl.text("Employer");
    QString employed = QStringLiteral("Employed by: ") + employer;
    if (cl.missing("Employer Phone")) {
        employed += QStringLiteral(" Phone number not on file.");
    } else {
        employed += QStringLiteral(" Phone #") + cl.text("Employer Phone");
        if (hasExtension(cl["Employer Phone Extension"]))
            employed += QStringLiteral(" Ext. ") + cl.text("Employer Phone Extension");
    }
    m_.print(employed);
    EnsurePageRoom(h);
    m_.print(QString());
    EnsurePageRoom(h);

    // lines 9 to 16: the case
    QString charge;
    if (!cs.isNull("Court Charge") && cs["Court Charge"].toLong() > 0)
        charge = lookUp(connection, QStringLiteral("SELECT Description FROM [Court Charges] WHERE ID = ?"),
                        cs["Court Charge"].toLong())
                     .toString();
    m_.printPart(charge.isEmpty() ? QStringLiteral("Charge: Not Recorded") : QStringLiteral("Charge: ") + charge);
    if (core::GetUseFileNumber())
        printAt(51, QStringLiteral("File Number: ") + cs.text("File Number"));
    m_.endLine();
    QString office;
    if (!cs.isNull("Referred By") && cs["Referred By"].toLong() > 0)
        office =
            lookUp(connection, QStringLiteral("SELECT [Office Name] FROM Jurisdictions WHERE ID = ?"), cs["Referred By"].toLong())
                .toString();
    m_.printPart(QStringLiteral("Referred By: ") + (office.isEmpty() ? QStringLiteral("N/A") : office));
    printAt(51, QStringLiteral("Hours Assigned: ") + cs.text("Hours Assigned"));
    m_.endLine();
    m_.printPart(QStringLiteral("Date Referred: ") + cs.date("Date Referred"));
    if (!cs.isNull("Probation_Officer_ID") && cs["Probation_Officer_ID"].toLong() != 0)
        printAt(51,
                QStringLiteral("Probation Officer: ") + ProbationOfficerName(connection, cs["Probation_Officer_ID"].toLong()));
    m_.endLine();
    EnsurePageRoom(h);

    auto pair = [&](const QString& left, const QString& middle) {
        m_.printPart(left);
        printAt(51, middle);
        m_.endLine();
        EnsurePageRoom(h);
    };
    auto dateOr = [&](const char* label, const char* column, const char* fallback) -> QString {
        return QString::fromLatin1(label) + (cs.isNull(column) ? QString::fromLatin1(fallback) : cs.date(column));
    };
    auto textOr = [&](const char* label, const char* column, const char* fallback) -> QString {
        return QString::fromLatin1(label) + (cs.missing(column) ? QString::fromLatin1(fallback) : cs.text(column));
    };
    pair(dateOr("Date Registered: ", "Registration Date", "Not Recorded"),
         textOr("Probation Type: ", "Probation Type", "Unknown"));
    pair(dateOr("Assigned Completion: ", "Assigned Completion", "Not Recorded"),
         textOr("Interviewer: ", "Interviewer", "Unknown"));
    pair(dateOr("Continuance Date: ", "Continuance Date", "None"), textOr("Case Type: ", "Case Type", "Unknown"));
    pair(dateOr("Actual Completion: ", "Date Completed", "Not Recorded"),
         textOr("Records Check Code: ", "Records Check Code", "None"));
    const db::Value code = cs["Completion Code"];
    pair(!code.isNull() && code.toLong() == 0 ? QStringLiteral("No Completion Code ")
                                              : QStringLiteral("Completion Code: ") + cs.text("Description"),
         cs.isNull("Jail Time") ? QStringLiteral("Jail Time: Not Provided")
                                : QStringLiteral("Jail Time: ") + cs.text("Jail Time"));

    // the case notes, stored as rich text
    if (!cs.missing("Notes")) {
        m_.setBold(true);
        m_.setFontSize(9);
        m_.print(QString());
        m_.print(QStringLiteral("Case Notes:"));
        m_.setBold(false);
        RtfToPlainText(cs.text("Notes"));
    }
}

void CaseDetailPrintout::PrintFeePaymentsSection(db::Connection& connection, db::Currency totalFee)
{
    const double h = m_.textHeight(QStringLiteral("Test"));
    const db::ResultTable t =
        connection.Query(QStringLiteral("SELECT [Payment Date], [Payment Amount] FROM [Payments Received] WHERE [Case ID] = ? "
                                        "ORDER BY [Payment Date], ID"),
                         {db::Value(caseId_)});
    const QString owed = QStringLiteral("Owed Total of ") + CurrencyText(totalFee) + QStringLiteral(" in fees.");
    m_.print(QString());
    EnsurePageRoom(h);
    m_.setBold(true);
    if (t.rows.empty()) {
        m_.printPart(QStringLiteral("No Payments Received"));
    } else {
        m_.printPart(QStringLiteral("Fee Paid"));
        printAt(18, QStringLiteral("Amount"));
    }
    m_.setBold(false);
    printAt(41, owed);
    m_.endLine();
    EnsurePageRoom(h);
    for (size_t i = 0; i < t.rows.size(); ++i) {
        const Row r{t, i};
        m_.printPart(r.date("Payment Date"));
        printAt(19, r.isNull("Payment Amount") ? QString() : CurrencyText(r["Payment Amount"].toCurrency()));
        m_.endLine();
        EnsurePageRoom(h);
    }
}

void CaseDetailPrintout::PrintRestitutionSection(db::Connection& connection, db::Currency totalRestitution)
{
    const double h = m_.textHeight(QStringLiteral("Test"));
    const db::ResultTable t = connection.Query(
        QStringLiteral("SELECT [Date Received], [Amount Received] FROM [Restitution Received] WHERE [Case ID] = ? "
                       "ORDER BY [Date Received], ID"),
        {db::Value(caseId_)});
    const QString owed = QStringLiteral("Owed Total of ") + CurrencyText(totalRestitution) + QStringLiteral(" in restitution.");
    m_.print(QString());
    EnsurePageRoom(h);
    m_.setBold(true);
    if (t.rows.empty()) {
        m_.printPart(QStringLiteral("No Restitution Received"));
    } else {
        m_.printPart(QStringLiteral("Date Paid"));
        printAt(16, QStringLiteral("Restitution Amount"));
    }
    m_.setBold(false);
    printAt(41, owed);
    m_.endLine();
    EnsurePageRoom(h);
    for (size_t i = 0; i < t.rows.size(); ++i) {
        const Row r{t, i};
        m_.printPart(r.date("Date Received"));
        printAt(19, r.isNull("Amount Received") ? QString() : CurrencyText(r["Amount Received"].toCurrency()));
        m_.endLine();
        EnsurePageRoom(h);
    }
}

void CaseDetailPrintout::PrintNoticeDatesSection(db::Connection& connection)
{
    const double h = m_.textHeight(QStringLiteral("Test"));
    const db::ResultTable t = connection.Query(
        QStringLiteral(
            "SELECT [Notice Types].Name, [Case Notice Dates].[Date], [Case Notice Dates].Code "
            "FROM [Case Notice Dates] LEFT JOIN [Notice Types] ON [Case Notice Dates].[Notice Type ID] = [Notice Types].[ID] "
            "WHERE [Case Notice Dates].[Case ID] = ? ORDER BY [Case Notice Dates].[Date], [Case Notice Dates].ID"),
        {db::Value(caseId_)});
    m_.print(QString());
    EnsurePageRoom(h);
    if (t.rows.empty()) {
        printBoldLine(QStringLiteral("No Notice Date Assigned"));
        EnsurePageRoom(h);
        return;
    }
    m_.setBold(true);
    m_.printPart(QStringLiteral("Notice Type"));
    printAt(27, QStringLiteral("Notice Date"));
    printAt(41, QStringLiteral("Code"));
    m_.endLine();
    m_.setBold(false);
    EnsurePageRoom(h);
    for (size_t i = 0; i < t.rows.size(); ++i) {
        const Row r{t, i};
        // a type gone or a date without a code prints nothing in its column
        m_.printPart(r.text("Name"));
        printAt(29, r.date("Date"));
        printAt(45, r.text("Code"));
        m_.endLine();
        EnsurePageRoom(h);
    }
}

void CaseDetailPrintout::PrintWorkAssignmentsSection(db::Connection& connection)
{
    double h = m_.textHeight(QStringLiteral("Test"));
    const db::ResultTable t = connection.Query(
        QStringLiteral("SELECT [Work Schedules].[Date Starting], [Work Schedules].[Date Ending], [Work Schedules].Time_Assigned, "
                       "[Work Schedules].Completed, [Work Schedules].Supervisor, [Work Schedules].Notes, Agencies.Name "
                       "FROM [Work Schedules] LEFT JOIN [Agencies] ON [Work Schedules].[Agency ID] = [Agencies].[ID] "
                       "WHERE [Work Schedules].[Case ID] = ? ORDER BY [Work Schedules].[Date Starting], [Work Schedules].ID"),
        {db::Value(caseId_)});
    m_.print(QString());
    if (t.rows.empty()) {
        EnsurePageRoom(h);
        printBoldLine(QStringLiteral("No Work Schedules Assigned"));
        EnsurePageRoom(h);
        return;
    }
    EnsurePageRoom(3 * h);
    m_.setBold(true);
    m_.print(QStringLiteral("Work Assignments"));
    m_.printPart(core::GetAgencyTerm());
    const std::pair<int, const char*> headings[] = {{43, "Starting"},
                                                    {55, "Ending"},
                                                    {66, "Hours"},
                                                    {74, "Comp?"},
                                                    {85, "Supervisor"}};
    for (const auto& [column, text] : headings)
        printAt(column, QString::fromLatin1(text));
    m_.endLine();
    m_.setBold(false);
    EnsurePageRoom(h);
    for (size_t i = 0; i < t.rows.size(); ++i) {
        const Row r{t, i};
        m_.printPart(r.missing("Name") ? QStringLiteral("N/A") : r.text("Name"));
        if (r.isNull("Date Starting"))
            printAt(48, QStringLiteral("N/A"));
        else
            printAt(45, r.date("Date Starting"));
        if (r.isNull("Date Ending"))
            printAt(61, QStringLiteral("N/A"));
        else
            printAt(58, r.date("Date Ending"));
        printAt(70, r.isNull("Time_Assigned") ? QString() : hoursText(r["Time_Assigned"].toDouble()));
        printAt(80, !r.isNull("Completed") && r["Completed"].toBool() ? QStringLiteral("Yes") : QStringLiteral("No"));
        printAt(90, r.missing("Supervisor") ? QStringLiteral("N/A") : r.text("Supervisor"));
        m_.endLine();
        EnsurePageRoom(h);
        if (!r.missing("Notes")) {
            m_.setBold(true);
            m_.setFontSize(9);
            h = m_.textHeight(QStringLiteral("Test"));
            m_.print(QStringLiteral("Schedule Notes:"));
            EnsurePageRoom(h);
            m_.setBold(false);
            PrintLongText(r.text("Notes"));
            m_.print(QString());
            EnsurePageRoom(h);
            m_.setFontSize(9);
            h = m_.textHeight(QStringLiteral("Test"));
        }
    }
}

void CaseDetailPrintout::PrintOtherCasesSection(db::Connection& connection, qint64 clientId)
{
    m_.setFontSize(10);
    double h = m_.textHeight(QStringLiteral("Test"));
    const db::ResultTable t = connection.Query(
        QStringLiteral("SELECT Cases.[Docket Number], Cases.[Court Charge], Cases.[Date Referred], Cases.[Date Completed], "
                       "[Completion Codes].Description, Jurisdictions.[Office Name] "
                       "FROM ((Cases LEFT JOIN [Completion Codes] ON Cases.[Completion Code] = [Completion Codes].ID) "
                       "LEFT JOIN Jurisdictions ON Cases.[Referred By] = Jurisdictions.ID) "
                       "WHERE Cases.[People ID] = ? AND Cases.ID <> ? ORDER BY Cases.[Date Referred], Cases.ID"),
        {db::Value(clientId), db::Value(caseId_)});
    if (t.rows.empty()) {
        m_.print(QString());
        EnsurePageRoom(h);
        printBoldLine(QStringLiteral("No Other Cases on File"));
        EnsurePageRoom(h);
        m_.setFontSize(8);
        return;
    }
    double x0 = 0, c2 = 0, c3 = 0, c4 = 0, c5 = 0, c6 = 0;
    for (size_t i = 0; i < t.rows.size(); ++i) {
        const Row r{t, i};
        QString charge;
        if (!r.isNull("Court Charge") && r["Court Charge"].toLong() > 0)
            charge = lookUp(connection, QStringLiteral("SELECT Description FROM [Court Charges] WHERE ID = ?"),
                            r["Court Charge"].toLong())
                         .toString();
        if (i == 0) {
            m_.print(QString());
            EnsurePageRoom(3 * h);
            m_.setBold(true);
            m_.print(QStringLiteral("Other Cases on File"));
            m_.setFontSize(8);
            h = m_.textHeight(QStringLiteral("Test"));
            const QString wide(20, u'X');
            const QString date = QStringLiteral("99-XXX-99x");
            x0 = m_.x();
            c2 = x0 + m_.textWidth(wide);
            c3 = c2 + m_.textWidth(QString(28, u'X'));
            c4 = c3 + m_.textWidth(date);
            c5 = c4 + m_.textWidth(QString(28, u'X'));
            c6 = c5 + m_.textWidth(date);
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
            EnsurePageRoom(h);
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
        m_.printPart(r.missing("Description") ? QStringLiteral("Assigned") : r.text("Description"));
        m_.endLine();
        EnsurePageRoom(h);
    }
}

void CaseDetailPrintout::PrintChangeHistories(const db::ResultTable& client)
{
    const Row cl{client};
    const std::pair<const char*, const char*> histories[] = {{"Address_Audit_Log", "Address"}, {"Phone_Audit_Log", "Phone"}};
    for (const auto& [column, what] : histories) {
        m_.setBold(true);
        m_.setFontSize(9);
        const double h = m_.textHeight(QStringLiteral("X"));
        m_.print(QString());
        EnsurePageRoom(h);
        if (!cl.missing(column)) {
            m_.print(QStringLiteral("Client Change of ") + QString::fromLatin1(what) + QStringLiteral(" History:"));
            m_.setBold(false);
            PrintLongText(cl.text(column));
        } else {
            m_.print(QStringLiteral("No Client Change of ") + QString::fromLatin1(what) + QStringLiteral(" History"));
        }
        EnsurePageRoom(h);
    }
}

} // namespace statistics
