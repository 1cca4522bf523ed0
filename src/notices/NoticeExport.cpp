/*
 * Writes the notices of one type and date to a merge data file, one line per notice.
 * NoticeExportSql builds the select from MergeFields(), and ExportNotices runs it, formats each
 * value into a record and writes the line. Both walk MergeFields() in the same order, which is all
 * that ties a column to its field.
 */
#include "notices/NoticeExport.h"

#include "core/Connections.h"
#include "core/Session.h"
#include "platform/base/Paths.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include <QSaveFile>

namespace notices {

QString NoticeExportSql()
{
    static const QString sql = []() -> QString {
        // each field from its notice column or its own source, in the record's order
        QStringList columns;
        // An empty exportSource falls back to the notice's own column, so each field gives exactly
        // one column.
        for (const MergeFieldSpec& f : MergeFields())
            columns << (*f.exportSource
                            ? QString::fromLatin1(f.exportSource)
                            : QString(QStringLiteral("[Mail Merge Notices].[") + QLatin1String(f.noticeColumn) + u']'));
        // Stays last, so that it does not shift the fields' positions. The LEFT JOIN leaves it
        // Null when the client no longer exists.
        columns << QStringLiteral("Clients.ID AS Client_Key");
        return QStringLiteral("SELECT ") + columns.join(QStringLiteral(", "))
               + QStringLiteral(
                   " FROM ([Mail Merge Notices] LEFT JOIN [Court Charges] ON [Mail Merge Notices].Offense = [Court Charges].ID) "
                   "LEFT JOIN Clients ON [Mail Merge Notices].[Client ID] = Clients.ID "
                   "WHERE [Mail Merge Notices].[Notice Type ID] = ? AND [Mail Merge Notices].[Notice Date] = ? "
                   "ORDER BY [Mail Merge Notices].ID");
    }();
    return sql;
}

ExportResult ExportNotices(const QString& path, int noticeTypeId, const QDate& noticeDate, bool fieldNames)
{
    ExportResult result;
    db::Connection conn;
    if (!core::OpenConnection(conn, core::session().MainConnectionString, false)) {
        result.error = QStringLiteral("The database could not be opened.");
        return result;
    }
    // QSaveFile writes to a temporary file, so an existing file at the path stays as it was until
    // commit() succeeds.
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
        const int clientKey = rows.columnIndex(u"Client_Key");
        for (const auto& r : rows.rows) {
            if (r[size_t(clientKey)].isNull())
                continue; // the client is gone
            // the select lists the fields in the record's order
            NoticeMergeRecord rec;
            size_t column = 0;
            for (const MergeFieldSpec& f : MergeFields())
                rec[f.field] = FormatMergeValue(f.exportFormat, r[column++]);
            file.write(NoticeExportLine(rec));
            ++result.written;
        }
        // Also fails when an earlier write failed, which is why the writes above are not tested
        // one by one. The count goes back to 0 because no line reached the target.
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
