/*
 * Works out the four title lines of a report, either from the request's own properties or from the
 * letterhead row in the database. ReadLetterhead supplies the list that
 * FillTitleLinesFromLetterhead lays over the existing lines.
 */
#include "reports/TitleLines.h"

#include "core/Connections.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace reports {

TitleLines FillTitleLinesFromProperties(const ReportRequest& r, const QString& organizationName)
{
    return {r.Title1.isEmpty() ? r.ReportTitle : r.Title1, r.Title2.isEmpty() ? organizationName : r.Title2, r.Title3,
            r.Title4};
}

TitleLines FillTitleLinesFromLetterhead(TitleLines current, const QStringList& letterhead)
{
    size_t line = 0;
    for (const QString& v : letterhead) {
        if (v.isEmpty() || line >= current.size())
            continue;
        current[line++] = v;
    }
    return current;
}

std::optional<QStringList> ReadLetterhead(const QString& connectionString)
{
    db::Connection conn;
    if (!core::OpenConnection(conn, connectionString))
        return std::nullopt;
    std::optional<QStringList> out;
    try {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [Parameters] WHERE [ID] = 1"), conn, db::CursorType::Keyset,
                db::LockType::ReadOnly);
        if (!rs.Eof())
            out = QStringList{rs[u"Licensee"].toString(), rs[u"Address Line 1"].toString(),
                              rs[u"Address Line 2"].toString(), rs[u"Contact Phone"].toString()};
        core::CloseRecordset(rs);
    } catch (const db::DbError&) {
        out.reset();
    }
    // Reached after a failed read too, since the database error is caught above.
    core::CloseConnection(conn);
    return out;
}

} // namespace reports
