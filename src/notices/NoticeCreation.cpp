#include "notices/NoticeCreation.h"

#include "notices/NoticeFields.h"
#include "notices/PendingNotices.h"

#include "core/Connections.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/MsgBox.h"

#include <QDateTime>
#include <QHash>

#include <optional>
#include <vector>

namespace notices {

namespace {

using Outcome = CreationResult::Outcome;

// The case columns a notice needs, read on both roads from [Cases].
const QString kCaseColumns = QStringLiteral(
    "Cases.ID AS Case_Key, Cases.[Docket Number], Cases.[People ID], Cases.Probation_Officer_ID, Cases.[Referred By], "
    "Cases.Office_Location_ID, Cases.[Date Referred], Cases.[Hours Assigned], Cases.[Date Completed], "
    "Cases.[Continuance Date], Cases.[Assigned Completion], Cases.[Court Charge], Cases.[Total Fee], "
    "Cases.[Fee Balance Due], Cases.[Next Scheduled Visit]");

enum CaseCol {
    cKey,
    cDocket,
    cPeople,
    cOfficer,
    cReferred,
    cOffice,
    cDateReferred,
    cHours,
    cCompleted,
    cContinuance,
    cAssignedCompletion,
    cCharge,
    cFee,
    cBalance,
    cNextVisit
};

const char* const kNoticeColumns[] = {"Client ID",
                                      "Notice Type ID",
                                      "Notice Date",
                                      "Docket Number",
                                      "Name",
                                      "Sort Name",
                                      "Address Line 1",
                                      "Address Line 2",
                                      "Address Line 3",
                                      "Referred By",
                                      "Date Referred",
                                      "Hours Assigned",
                                      "Hours_Completed",
                                      "Hours_Remaining",
                                      "Date Completed",
                                      "Court Officer",
                                      "Offense",
                                      "Total Fee",
                                      "Fee Balance Due",
                                      "Jurisdiction Address 1",
                                      "Jurisdiction Address 2",
                                      "Jurisdiction Address 3",
                                      "Next Scheduled Visit",
                                      "Date Sent",
                                      "Postal Code",
                                      "Probation_Officer",
                                      "Location_Name",
                                      "Location_Address_1",
                                      "Location_Address_2",
                                      "Location_Address_3",
                                      "Date Created",
                                      "Created By"};
constexpr int kNoticeColumnCount = int(sizeof(kNoticeColumns) / sizeof(kNoticeColumns[0]));
constexpr int kFlushRows = 200;

QString insertText()
{
    QString cols, marks;
    for (int i = 0; i < kNoticeColumnCount; ++i) {
        cols += (i ? QStringLiteral(", [") : QStringLiteral("[")) + QLatin1String(kNoticeColumns[i]) + u']';
        marks += i ? QStringLiteral(", ?") : QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO [Mail Merge Notices] (%1) VALUES (%2)").arg(cols, marks);
}

// A row of a small table by ID, read once per run.
using RowById = QHash<qint64, std::vector<db::Value>>;
RowById readAll(db::Connection& c, const QString& sql)
{
    RowById out;
    const db::ResultTable t = c.Query(sql);
    for (const auto& row : t.rows)
        out.insert(row.at(0).toLong(), row);
    return out;
}

struct Run {
    Run(const CreationRequest& r, const CreationProgress& p) : request(r), progress(p) { }
    const CreationRequest& request;
    const CreationProgress& progress;
    bool completionRoad = false;
    db::Connection conn;
    std::vector<db::Params> pending;
    std::vector<int> widths; // per notice column, 0 when not enforced
    QString insertSql = insertText();
    int written = 0;

    void show(const QString& text)
    {
        if (progress.text)
            progress.text(text);
    }

    // Rows are written in short batches, always before a message box shows.
    void flush()
    {
        if (pending.empty())
            return;
        conn.ExecuteBatch(insertSql, pending);
        written += int(pending.size());
        pending.clear();
    }

    void message(const QString& text, int buttons)
    {
        flush();
        ui::MsgBox(text, buttons);
    }

    db::Value cut(int column, const QString& text)
    {
        const int w = widths[size_t(column)];
        return db::Value(w > 0 && text.size() > w ? text.left(w) : text);
    }
};

} // namespace

std::optional<std::vector<db::Value>> FirstRowById(db::Connection& c, const QString& sql, const db::Value& id)
{
    if (id.isNullOrEmpty())
        return std::nullopt;
    const db::ResultTable t = c.Query(sql, {id});
    if (t.rows.empty())
        return std::nullopt;
    return t.rows.front();
}

bool IsNoticeDateOperator(const QString& op)
{
    static const QStringList ops{QStringLiteral("="), QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<"),
                                 QStringLiteral(">")};
    return ops.contains(op);
}

QString NoticeSelectionSql(bool completionDate, const QString& op)
{
    if (completionDate)
        return QStringLiteral("SELECT ") + kCaseColumns + QStringLiteral(" FROM Cases WHERE [Date Completed] ") + op
               + QStringLiteral(" ?");
    return QStringLiteral("SELECT ") + kCaseColumns
           + QStringLiteral(" FROM [Case Notice Dates] INNER JOIN Cases ON [Case Notice Dates].[Case ID] = Cases.ID "
                            "WHERE ([Case Notice Dates].[Notice Type ID] = ? AND [Case Notice Dates].[Date] ")
           + op + QStringLiteral(" ?)");
}

CreationResult CreateNotices(const CreationRequest& request, const CreationProgress& progress)
{
    CreationResult result;
    Run run(request, progress);
    if (!core::OpenConnection(run.conn, core::session().MainConnectionString, false))
        return result;
    try {
        const db::ResultTable type = run.conn.Query(
            QStringLiteral("SELECT Name, [SQL Query], [Use Completion Date], [Date Operator] FROM [Notice Types] WHERE ID = ?"),
            {db::Value(request.noticeTypeId)});
        if (type.rows.empty()) {
            result.outcome = Outcome::NoType;
            ui::MsgBox(QStringLiteral("Please select a Notice Type first."), ui::vbInformation);
            core::CloseConnection(run.conn);
            return result;
        }
        const auto& t = type.rows.front();
        const QString typeName = t[0].toString();
        const QString rule = t[1].isNull() ? QString() : t[1].toString();
        run.completionRoad = t[2].toBool();
        const QString op = t[3].isNull() ? QString() : t[3].toString();
        auto refuse = [&](const QString& reason) {
            result.outcome = Outcome::RuleRefused;
            ui::MsgBox(QStringLiteral("The selection rule of notice type ") + typeName + QStringLiteral(" cannot be used: ")
                           + reason,
                       ui::vbExclamation);
            core::CloseConnection(run.conn);
            return result;
        };
        if (!IsNoticeDateOperator(op))
            return refuse(QStringLiteral("Invalid operator. Try =, <=, >=, <, or >"));

        // the selection: the type ID and the date bound, the rule as stored
        QString sql = NoticeSelectionSql(run.completionRoad, op);
        const db::Params params = run.completionRoad ? db::Params{db::Value(request.noticeDate)}
                                                     : db::Params{db::Value(request.noticeTypeId), db::Value(request.noticeDate)};
        if (!rule.isEmpty())
            sql += QStringLiteral(" AND ") + rule;
        db::ResultTable cases;
        try {
            cases = run.conn.QueryReadOnly(sql, params, request.ruleTimeoutSeconds);
        } catch (const db::DbError& e) {
            return refuse(e.description());
        }
        result.selected = int(cases.rows.size());
        if (cases.rows.empty()) {
            result.outcome = Outcome::NoCases;
            ui::MsgBox(QStringLiteral("There are no Notices to issue for that date."), ui::vbInformation);
            core::CloseConnection(run.conn);
            return result;
        }
        ui::MsgBox(QStringLiteral("There are %1 cases for that date.").arg(result.selected), ui::vbInformation);

        // notices already on file
        const qint64 onFile = run.conn
                                  .QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Mail Merge Notices] WHERE [Notice Date] = ? "
                                                             "AND [Notice Type ID] = ?"),
                                              {db::Value(request.noticeDate), db::Value(request.noticeTypeId)})
                                  .toLong();
        if (onFile > 0) {
            const int answer = ui::MsgBox(QStringLiteral("Notices already on file for that date. Clear them?"),
                                          ui::vbYesNoCancel | ui::vbInformation);
            if (answer == ui::vbCancel) {
                result.outcome = Outcome::Cancelled;
                core::CloseConnection(run.conn);
                return result;
            }
            if (answer == ui::vbYes) {
                const ClearResult cleared = ClearPendingNotices(request.noticeTypeId, request.noticeDate);
                if (!cleared.cleared) {
                    result.outcome = Outcome::ClearFailed;
                    ui::MsgBox(NothingRemovedMessage(cleared) + QStringLiteral("\nNo notices were created."), ui::vbExclamation);
                    core::CloseConnection(run.conn);
                    return result;
                }
            }
        }

        // the small tables, read once
        const RowById officers =
            readAll(run.conn, QStringLiteral("SELECT ID, Title, First_Name, Last_Name FROM Probation_Officers"));
        const RowById jurisdictions =
            readAll(run.conn, QStringLiteral("SELECT ID, [Office Name], [Contact's Title], [Contact's Name], [Address Line 1], "
                                             "[Address Line 2], City, State, [Postal Code] FROM Jurisdictions"));
        const RowById offices =
            readAll(run.conn, QStringLiteral("SELECT ID, Location_Name, Address_Line_1, Address_Line_2, City, State, Postal_Code "
                                             "FROM Office_Locations"));
        const db::Catalog& catalog = run.conn.catalog();
        for (const char* name : kNoticeColumns) {
            const auto* col = catalog.column(u"Mail Merge Notices", QString::fromLatin1(name));
            run.widths.push_back(col && (col->type == db::ColumnType::Text) ? col->width : 0);
        }

        const int n = result.selected;
        if (progress.bar)
            progress.bar(0, n);
        const bool noticeRoad = !run.completionRoad;
        for (int i = 0; i < n; ++i) {
            const auto& c = cases.rows[size_t(i)];
            const qint64 caseId = c[cKey].toLong();
            const bool hasDocket = !c[cDocket].isNullOrEmpty();
            const QString docket = hasDocket ? c[cDocket].toString() : QString();
            run.show(hasDocket ? QStringLiteral("Retrieving client for Docket Number: ") + docket
                               : QStringLiteral("Retrieving client for case ID: ") + QString::number(caseId));
            // officer
            std::optional<OfficerRow> officerRow;
            const db::Value& officerId = c[cOfficer];
            if (!officerId.isNullOrEmpty() && officerId.toLong() > 0) {
                const auto it = officers.constFind(officerId.toLong());
                if (it != officers.cend())
                    officerRow = OfficerRow{it->at(1), it->at(2), it->at(3)};
            }
            const QString officer = NoticeOfficerName(officerId, officerRow);
            auto skip = [&](const QString& text) {
                ++result.skipped;
                run.message(text, ui::vbCritical);
                if (progress.bar)
                    progress.bar(i + 1, n);
            };
            // client
            const auto client = FirstRowById(
                run.conn,
                QStringLiteral("SELECT ID, [First Name], Middle_Name, [Last Name], [Address Line 1], [Address Line 2], City, "
                               "State, [Postal Code] FROM Clients WHERE ID = ?"),
                c[cPeople]);
            const QString people = c[cPeople].isNull() ? QString() : c[cPeople].toString();
            if (!client) {
                if (hasDocket)
                    skip(QStringLiteral("Docket Number ") + docket + QStringLiteral(" is missing Client #") + people);
                else if (noticeRoad)
                    skip(QStringLiteral("Case ID #") + QString::number(caseId) + QStringLiteral(" is missing Client #") + people);
                else
                    skip(QStringLiteral("Empty Docket Number is missing Client #") + people);
                continue;
            }
            const auto& cl = *client;
            run.show(!cl[1].isNullOrEmpty() && !cl[3].isNullOrEmpty()
                         ? QString(QStringLiteral("Retrieved Client: ") + cl[1].toString() + u' ' + cl[3].toString())
                         : QString(QStringLiteral("Retrieved Client ID: ") + cl[0].toString()));
            // referral
            const db::Value& referred = c[cReferred];
            if (referred.isNullOrEmpty()) {
                if (!noticeRoad)
                    skip(QStringLiteral("Case ID ") + QString::number(caseId) + QStringLiteral(" has no Referred By."));
                else if (hasDocket)
                    skip(QStringLiteral("Docket Number ") + docket + QStringLiteral(" has no Referred By entry."));
                else
                    skip(QStringLiteral("Empty Docket Number has no Referred By entry."));
                continue;
            }
            const auto jur = jurisdictions.constFind(referred.toLong());
            if (jur == jurisdictions.cend()) {
                if (!noticeRoad)
                    skip(QStringLiteral("Case ID ") + QString::number(caseId) + QStringLiteral(" has an invalid Referred By."));
                else if (hasDocket)
                    skip(QStringLiteral("Docket Number ") + docket + QStringLiteral(" is missing Jurisdiction #")
                         + referred.toString());
                else
                    skip(QStringLiteral("Empty Docket Number is missing Jurisdiction #") + referred.toString());
                continue;
            }
            const auto office = c[cOffice].isNullOrEmpty() ? offices.cend() : offices.constFind(c[cOffice].toLong());
            if (office == offices.cend()) {
                skip(QStringLiteral("Docket Number ") + docket + QStringLiteral(" is missing Office Location #")
                     + (c[cOffice].isNull() ? QString() : c[cOffice].toString()));
                continue;
            }
            const auto& j = *jur;
            const auto& o = *office;

            // the row
            QString name, sortName;
            if (noticeRoad) {
                name = NoticeDateRoadName(cl[1], cl[2], cl[3]);
                sortName = NoticeDateRoadSortName(cl[1], cl[2], cl[3]);
                if (name.isEmpty())
                    run.message(QStringLiteral("Warning: There is a client with no name in the notice list."), ui::vbInformation);
            } else {
                name = CompletionRoadName(cl[1], cl[3]);
                sortName = CompletionRoadSortName(cl[1], cl[3]);
            }
            const db::Value hoursSum = run.conn.QueryValue(
                QStringLiteral("SELECT SUM(Time_Completed) AS Total_Time FROM [Work Schedules] WHERE [Case ID] = ?"),
                {db::Value(caseId)});
            const double completed = hoursSum.isNull() ? 0.0 : hoursSum.toDouble();
            db::Params row(static_cast<size_t>(kNoticeColumnCount));
            auto text = [&](int col, const QString& v) { row[size_t(col)] = run.cut(col, v); };
            auto lines = [&](int first, const QStringList& packed) {
                for (int k = 0; k < packed.size() && k < 3; ++k)
                    text(first + k, packed[k]);
            };
            row[0] = c[cPeople];
            row[1] = db::Value(request.noticeTypeId);
            row[2] = db::Value(request.noticeDate);
            if (noticeRoad)
                text(3, c[cDocket].isNull() ? QString() : c[cDocket].toString());
            else
                row[3] = c[cDocket].isNull() ? db::Value() : run.cut(3, c[cDocket].toString());
            text(4, name);
            text(5, sortName);
            lines(6, PackNoticeAddress(cl[4], cl[5], cl[6], cl[7], cl[8]));
            if (noticeRoad)
                text(9, j[1].isNull() ? QString() : j[1].toString());
            else if (!j[3].isNull())
                text(9, j[3].toString());
            row[10] = c[cDateReferred];
            row[11] = c[cHours];
            row[12] = db::Value(completed);
            row[13] = c[cHours].isNull() ? db::Value() : db::Value(c[cHours].toDouble() - completed);
            row[14] = !c[cCompleted].isNull()     ? c[cCompleted]
                      : !c[cContinuance].isNull() ? c[cContinuance]
                                                  : c[cAssignedCompletion];
            text(15, CourtOfficer(j[2], j[3]));
            row[16] = c[cCharge];
            row[17] = c[cFee];
            row[18] = c[cBalance];
            lines(19, PackNoticeAddress(j[4], j[5], j[6], j[7], j[8]));
            row[22] = c[cNextVisit];
            row[23] = db::Value(request.dateSent);
            text(24, cl[8].isNull() ? QString() : cl[8].toString());
            text(25, officer);
            if (!o[1].isNull())
                text(26, o[1].toString());
            lines(27, PackNoticeAddress(o[2], o[3], o[4], o[5], o[6]));
            row[30] = db::Value(QDateTime::currentDateTime());
            row[31] = db::Value(core::session().CurrentUserName);
            run.pending.push_back(std::move(row));
            if (int(run.pending.size()) >= kFlushRows)
                run.flush();
            if (progress.bar)
                progress.bar(i + 1, n);
        }
        run.flush();
        if (progress.bar)
            progress.bar(0, 0);
        result.outcome = Outcome::Done;
    } catch (const db::DbError& e) {
        result.outcome = Outcome::Failed;
        ui::MsgBox(QStringLiteral("The notices could not be created.\n") + e.description()
                       + QStringLiteral("\nNotices written before this stay on file."),
                   ui::vbCritical);
    }
    result.written = run.written;
    core::CloseConnection(run.conn);
    run.show(QString());
    return result;
}

} // namespace notices
