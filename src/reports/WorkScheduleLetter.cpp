/*
 * Prepares the work schedule letter and the work schedule report from rows of the main database,
 * then hands the request to the report window. Both take the same path: defaults are set, the
 * connection is opened, the settings row and the case fill the Aux texts, and finishRequest sets
 * the common fields and marks the result ok. The letter stops at the first row it cannot find,
 * while the report carries on with the defaults. Warnings gathered on the way are shown after the
 * connection is closed, and no report window opens unless ok is set.
 */
#include "reports/WorkScheduleLetter.h"

#include "core/Connections.h"
#include "core/GeneralDate.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "platform/db/Connection.h"
#include "platform/report/ReportFiles.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "reports/frmCrystalXI.h"

#include <QLocale>

#include <functional>

namespace reports {

namespace {

// The first row of a query, its columns by name (Null when absent).
class FirstRow {
public:
    FirstRow() = default;
    explicit FirstRow(db::ResultTable table) : table_(std::move(table)) {}
    bool found() const { return !table_.rows.empty(); }
    db::Value operator()(const char* column) const
    {
        const int i = table_.columnIndex(QString::fromLatin1(column));
        // found() is tested before front(), which is undefined on an empty row list.
        return found() && i >= 0 ? table_.rows.front()[size_t(i)] : db::Value();
    }

private:
    db::ResultTable table_;
};

FirstRow readRow(db::Connection& c, const char* sql, const db::Params& params = {})
{
    return FirstRow(c.Query(QString::fromLatin1(sql), params));
}

// These texts stand until fillLetterFields overwrites them from the rows it is given. Aux7 and
// Aux8 are not set here; only the work schedule report fills them.
void setLetterDefaults(ReportRequest& r)
{
    r.Aux1 = QStringLiteral("This area below reserved for internal use only.");
    r.Aux2 = QStringLiteral("Director");
    r.Aux3.clear();
    r.Aux4.clear();
    r.Aux5 = QStringLiteral("To whom it may concern:");
    r.Aux6 = QStringLiteral("0");
}

// A request with the letter's defaults, filled by `prepare` on the main
// database (nothing more when it cannot be opened); the connection is closed
// after it.
PreparedLetter prepareOnMain(const std::function<void(PreparedLetter&, db::Connection&)>& prepare)
{
    PreparedLetter out;
    setLetterDefaults(out.request);
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return out;
    // The callback has to catch its own database errors, as both callers do; an exception leaving
    // it would skip the CloseConnection call below.
    prepare(out, c);
    core::CloseConnection(c);
    return out;
}

// Aux1 to Aux6 from the settings row and the case (and the jurisdiction that
// referred it); the two warnings about the case's hours. Throws db::DbError.
void fillLetterFields(ReportRequest& r, const FirstRow& parameters, const FirstRow& theCase, db::Connection& c,
                      QStringList& warnings)
{
    const db::Value licensee = parameters("Licensee");
    if (!licensee.isNullOrEmpty())
        r.Aux1 = QStringLiteral("This area below reserved for ") + licensee.toString() + QStringLiteral(" use only.");
    const db::Value title = parameters("Officer Title");
    const db::Value name = parameters("Officer Name");
    // The title decides: with a name and a title the text is "name, title", with a title alone
    // just the title, and a name without a title leaves the default "Director".
    if (!title.isNullOrEmpty())
        r.Aux2 = name.isNullOrEmpty() ? title.toString() : QString(name.toString() + QStringLiteral(", ") + title.toString());
    const db::Value fileNumber = theCase("File Number");
    // Needs both the setting and a number above zero; otherwise Aux3 stays empty.
    if (parameters("Use File Number").toBool() && !fileNumber.isNull() && fileNumber.toLong() > 0)
        r.Aux3 = QStringLiteral("File Number ID: ") + fileNumber.toString();
    const db::Value docket = theCase("Docket Number");
    if (!docket.isNull())
        r.Aux4 = docket.toString();
    const db::Value referredBy = theCase("Referred By");
    if (!referredBy.isNull()) {
        const FirstRow court = readRow(c, "SELECT * FROM Jurisdictions WHERE ID = ?", {referredBy});
        // Without a referring jurisdiction, or when its row is gone, the general salutation from
        // the defaults stays.
        if (court.found()) {
            const db::Value contactTitle = court("Contact's Title");
            const QString contact = court("Contact's Name").toString();
            const QString addressee = contactTitle.isNullOrEmpty() ? contact : QString(contactTitle.toString() + u' ' + contact);
            r.Aux5 = QStringLiteral("Dear ") + addressee + u',';
        }
    }
    // Null and zero hours each give a warning of their own, and in both cases Aux6 keeps its
    // default "0". Neither stops the letter.
    const db::Value hours = theCase("Hours Assigned");
    if (hours.isNull())
        warnings << QStringLiteral("WARNING: Case does not have a total work hours assigned.");
    else if (hours.toDouble() == 0)
        warnings << QStringLiteral("WARNING: Case has no total work hours assigned.");
    else
        r.Aux6 = hours.toString();
}

// The request of a letter-like report of work schedules, under the letterhead.
void finishRequest(PreparedLetter& out, const QString& selection)
{
    ReportRequest& r = out.request;
    // Makes the title lines come from the letterhead instead of the organisation's name and Title
    // fields.
    r.UseAddress = 1;
    r.ReportTitle = core::SettingOrShown(QStringLiteral("Agency"), core::GetAgencyTerm) + QStringLiteral(" Work Schedule Report");
    r.Tables = QStringLiteral("[Work Schedules]");
    r.SelectInfo = selection;
    r.ConnectionString = core::session().MainConnectionString;
    // Set last, once the request is filled; prepareAndHandOver opens the report window only on
    // this flag.
    out.ok = true;
}

// Prepares under the hourglass, then shows the warnings and the report
// window, or the failure.
void prepareAndHandOver(const std::function<PreparedLetter()>& prepare)
{
    PreparedLetter letter;
    {
        // The inner block ends the wait cursor before any message box asks for an answer.
        ui::WaitCursor hourglass;
        letter = prepare();
    }
    // Shown before the ok test, so warnings collected before a later failure still appear.
    for (const QString& w : letter.warnings)
        ui::MsgBox(w, ui::vbInformation);
    if (!letter.ok) {
        // There is no failure text when the main database could not be opened, since prepareOnMain
        // returns before the callback runs; the function then ends without a message of its own.
        if (!letter.failure.isEmpty())
            ui::MsgBox(letter.failure, ui::vbCritical);
        return;
    }
    ui::WaitCursor hourglass;
    ShowReportWindow(letter.request);
}

} // namespace

// Looks up the settings, schedule and case first, then the agency and client through the keys in
// the schedule row. Each missing row ends the preparation with a failure text and without ok.
PreparedLetter PrepareWorkScheduleLetter(qint32 scheduleId, qint32 caseId)
{
    return prepareOnMain([&](PreparedLetter& out, db::Connection& c) {
        ReportRequest& r = out.request;
        // Names the table being worked on. The lambda captures it by reference, so it has to be
        // updated before each step for the failure text to name the right table, in the catch
        // block as well.
        const char* table = "Parameters";
        const auto missing = [&out, &table] {
            out.failure = QStringLiteral("Unable to retrieve %1 table. Schedule not generated.").arg(QLatin1String(table));
        };
        try {
            const FirstRow parameters = readRow(c, "SELECT * FROM [Parameters] WHERE ID = 1");
            if (!parameters.found())
                return missing();
            table = "Work Schedules";
            const FirstRow schedule = readRow(c, "SELECT * FROM [Work Schedules] WHERE ID = ?", {scheduleId});
            if (!schedule.found())
                return missing();
            table = "Cases";
            const FirstRow theCase = readRow(c, "SELECT * FROM Cases WHERE ID = ?", {caseId});
            if (!theCase.found())
                return missing();
            table = "Agencies";
            const FirstRow agency =
                readRow(c, "SELECT E_Mail, Work_Schedule_Destination FROM Agencies WHERE ID = ?", {schedule("Agency ID")});
            if (!agency.found())
                return missing();
            table = "Clients";
            const FirstRow client =
                readRow(c, "SELECT [Last Name], [First Name] FROM Clients WHERE ID = ?", {schedule("Client ID")});
            if (!client.found())
                return missing();

            // the letter's file, before anything is said about the case
            table = "Parameters";
            const QString file = core::SettingOrShown(QStringLiteral("cvr006.rpt"), core::GetWorkScheduleReportFile);
            // An empty file setting falls back to cvr028.rpt, the file the work schedule report
            // uses.
            r.ReportSource = report::ReportFilePath(file.isEmpty() ? QStringLiteral("cvr028.rpt") : file);
            if (r.ReportSource.isEmpty()) {
                out.failure = QStringLiteral("The work schedule report file name is not valid. Schedule not generated.");
                return;
            }

            table = "Jurisdictions";
            fillLetterFields(r, parameters, theCase, c, out.warnings);
            r.EmailTo = agency("E_Mail").toString();
            // The agency's number is taken over as it stands and read by the codes of
            // OutputDestination: 0 screen, 1 printer, 2 e-mail.
            r.OutputDestination = agency("Work_Schedule_Destination").toInt();
            const db::Value last = client("Last Name");
            const db::Value first = client("First Name");
            // The comma is added even without a first name: "Last" and "First" give "Last, First",
            // and "Last" alone gives "Last,".
            QString name = (last.isNullOrEmpty() ? QString() : last.toString()) + u',';
            if (!first.isNullOrEmpty())
                name += u' ' + first.toString();
            r.EmailSubject = QStringLiteral("Work Schedule for '") + name + u'\'';
            table = "Parameters";
            finishRequest(out, QStringLiteral("{Work_Schedules.ID} = ") + QString::number(scheduleId));
        } catch (const db::DbError& e) {
            // Has to run before the description is appended, because it assigns the failure text
            // anew.
            missing();
            out.failure += QStringLiteral("\n\n") + e.description();
        }
    });
}

void CreateWorkScheduleLetter(qint32 scheduleId, qint32 caseId)
{
    prepareAndHandOver([=] { return PrepareWorkScheduleLetter(scheduleId, caseId); });
}

// Gathers the same Aux texts as the letter plus the case's totals, and selects every schedule of
// the case instead of a single one. Only a database error makes it fail.
PreparedLetter PrepareWorkScheduleReport(qint32 caseId, bool byAgency)
{
    return prepareOnMain([&](PreparedLetter& out, db::Connection& c) {
        ReportRequest& r = out.request;
        try {
            const FirstRow parameters = readRow(c, "SELECT * FROM [Parameters] WHERE ID = 1");
            const FirstRow theCase = readRow(c, "SELECT * FROM Cases WHERE ID = ?", {caseId});
            // A missing settings or case row is no failure here; the default texts simply stay.
            if (parameters.found() && theCase.found())
                fillLetterFields(r, parameters, theCase, c, out.warnings);
            const FirstRow totals = readRow(c,
                                            "SELECT SUM(Time_Completed) AS TotalHours, MAX(Date_Completed) AS LastDate "
                                            "FROM [Work Schedules] WHERE [Case ID] = ?",
                                            {caseId});
            // A SUM or MAX without GROUP BY returns one row even when no schedule matches, with
            // Null in it, so the values are tested rather than the row.
            const db::Value total = totals("TotalHours");
            if (!total.isNull() && total.toDouble() != 0)
                r.Aux7 = QLocale(QLocale::English, QLocale::UnitedStates).toString(total.toDouble(), 'f', 2);
            // The fixed locale keeps the format independent of the computer's settings: 1234.5
            // becomes "1,234.50".
            const db::Value lastDate = totals("LastDate");
            if (!lastDate.isNull())
                r.Aux8 = core::ShortDateText(lastDate.toDate());
            finishRequest(out, QStringLiteral("{Work_Schedules.Case ID} = ") + QString::number(caseId));
        } catch (const db::DbError& e) {
            out.failure = QStringLiteral("The work schedule report could not be prepared.\n\n") + e.description();
            // Leaves before the report file and sort list are set; finishRequest has not marked
            // the result ok.
            return;
        }
        r.ReportSource = report::ReportFilePath(QStringLiteral("cvr028.rpt"));
        // Both lists start with the case; the choice is whether its schedules are ordered by
        // agency and then date, or by date and then agency.
        r.SortInfo = byAgency ? QStringLiteral("{Work_Schedules.Case ID},{Agencies.Sort Name},{Work_Schedules.Date_Completed}")
                              : QStringLiteral("{Work_Schedules.Case ID},{Work_Schedules.Date_Completed},{Agencies.Sort Name}");
    });
}

void PrintWorkScheduleReport(qint32 caseId, bool byAgency)
{
    prepareAndHandOver([=] { return PrepareWorkScheduleReport(caseId, byAgency); });
}

} // namespace reports
