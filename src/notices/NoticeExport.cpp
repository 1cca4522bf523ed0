#include "notices/NoticeExport.h"

#include "core/Connections.h"
#include "core/Session.h"
#include "platform/base/Paths.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include <QSaveFile>

namespace notices {

namespace {

QString longDate(const db::Value& v) { return v.isNullOrEmpty() ? QString() : LongDateText(v.toDateTime().date()); }

QString textOf(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }

QString number(const db::Value& v) { return v.isNullOrEmpty() ? QString() : PlainNumberText(v.toDouble()); }

QString money(const db::Value& v) { return v.isNullOrEmpty() ? QString() : CurrencyText(v.toCurrency()); }

} // namespace

QString NoticeExportSql()
{
    return QStringLiteral(
        "SELECT [Mail Merge Notices].[Notice Date], [Mail Merge Notices].[Docket Number], [Mail Merge Notices].Name, "
        "[Mail Merge Notices].[Address Line 1], [Mail Merge Notices].[Address Line 2], "
        "[Mail Merge Notices].[Address Line 3], [Mail Merge Notices].[Referred By], "
        "[Mail Merge Notices].[Date Referred], [Mail Merge Notices].[Hours Assigned], "
        "[Mail Merge Notices].Hours_Completed, [Mail Merge Notices].Hours_Remaining, "
        "[Mail Merge Notices].[Date Sent], [Mail Merge Notices].[Court Officer], [Court Charges].Description, "
        "[Mail Merge Notices].[Date Completed], [Mail Merge Notices].[Total Fee], "
        "[Mail Merge Notices].[Fee Balance Due], Clients.Birthdate, Clients.[Social Security Number], "
        "[Mail Merge Notices].[Jurisdiction Address 1], [Mail Merge Notices].[Jurisdiction Address 2], "
        "[Mail Merge Notices].[Jurisdiction Address 3], [Mail Merge Notices].[Next Scheduled Visit], "
        "[Mail Merge Notices].Probation_Officer, [Mail Merge Notices].Location_Name, "
        "[Mail Merge Notices].Location_Address_1, [Mail Merge Notices].Location_Address_2, "
        "[Mail Merge Notices].Location_Address_3, Clients.ID AS Client_Key "
        "FROM ([Mail Merge Notices] LEFT JOIN [Court Charges] ON [Mail Merge Notices].Offense = [Court Charges].ID) "
        "LEFT JOIN Clients ON [Mail Merge Notices].[Client ID] = Clients.ID "
        "WHERE [Mail Merge Notices].[Notice Type ID] = ? AND [Mail Merge Notices].[Notice Date] = ? "
        "ORDER BY [Mail Merge Notices].ID");
}

ExportResult ExportNotices(const QString& path, int noticeTypeId, const QDate& noticeDate, bool fieldNames)
{
    ExportResult result;
    db::Connection conn;
    if (!core::OpenConnection(conn, core::session().MainConnectionString, false)) {
        result.error = QStringLiteral("The database could not be opened.");
        return result;
    }
    QSaveFile file(platform::nativePath(path));
    try {
        const db::ResultTable rows = conn.Query(NoticeExportSql(), {db::Value(noticeTypeId), db::Value(noticeDate)});
        core::CloseConnection(conn);
        if (!file.open(QIODevice::WriteOnly)) {
            result.error = file.errorString();
            return result;
        }
        if (fieldNames)
            file.write(NoticeExportHeader());
        for (const auto& r : rows.rows) {
            if (r[28].isNull())
                continue; // the client is gone
            NoticeMergeRecord rec;
            rec[0] = longDate(r[0]);
            for (int i : {1, 2, 3, 4, 5, 6, 12, 13, 19, 20, 21, 23, 24, 25, 26, 27})
                rec[size_t(i)] = textOf(r[size_t(i)]);
            rec[7] = longDate(r[7]);
            rec[8] = number(r[8]);
            rec[9] = number(r[9]);
            rec[10] = number(r[10]);
            rec[11] = longDate(r[11]);
            rec[14] = longDate(r[14]);
            rec[15] = money(r[15]);
            rec[16] = money(r[16]);
            if (!r[17].isNullOrEmpty())
                rec[17] = longDate(r[17]);
            if (!r[18].isNullOrEmpty())
                rec[18] = ExportSocialSecurity(r[18].toString());
            rec[22] = longDate(r[22]);
            file.write(NoticeExportLine(rec));
            ++result.written;
        }
        if (!file.commit()) {
            result.error = file.errorString();
            result.written = 0;
            return result;
        }
        result.ok = true;
    } catch (const db::DbError& e) {
        file.cancelWriting();
        result.error = e.description();
        result.written = 0;
    }
    core::CloseConnection(conn);
    return result;
}

} // namespace notices
