/*
 * Keeps a key-to-ID map of a table of posted figures in step with the rows a pass finds and
 * inserts. Existing rows are loaded once, and inserted rows are read back and noted as pending
 * until the pass commits or rolls back.
 */
#include "posting/FigurePass.h"

#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"

namespace posting {

FigurePass::FigurePass(QString figureTable, QStringList keyColumns, KeyOf keyOf)
    : figureTable_(std::move(figureTable)), keyColumns_(std::move(keyColumns)), keyOf_(std::move(keyOf))
{
}

void FigurePass::loadFigures(db::Connection& c)
{
    // The pending read calls virtual functions of the concrete pass, so this cannot run from the
    // FigurePass constructor, where those overrides are not yet in place.
    QString sql = QStringLiteral("SELECT ID");
    for (const QString& column : std::as_const(keyColumns_))
        sql += QStringLiteral(", [") + column + u']';
    sql += QStringLiteral(" FROM ") + figureTable_ + QStringLiteral(" ORDER BY ID");
    c.ReadAhead({{sql, {}}, pendingRead()});
    note(c.Query(sql), &KeyMap::load);
}

void FigurePass::insertFigures(db::Connection& c, const QString& insertSql, const std::vector<db::Params>& rows)
{
    if (rows.empty())
        return;
    // one statement for every row, the rows it added read back with it
    QString sql = insertSql;
    db::Params params;
    for (const db::Params& row : rows) {
        // The statement already holds the first row's placeholders, so only later rows add a
        // group. Two rows of three values end in "VALUES (?, ?, ?), (?, ?, ?)" with six
        // parameters.
        if (!params.empty()) {
            sql += QStringLiteral(", (");
            for (size_t i = 0; i < row.size(); ++i)
                sql += i ? QStringLiteral(", ?") : QStringLiteral("?");
            sql += u')';
        }
        params.insert(params.end(), row.begin(), row.end());
    }
    note(c.InsertReadingBack(sql, params, QStringList{QStringLiteral("ID")} + keyColumns_), &KeyMap::addPending);
}

void FigurePass::note(const db::ResultTable& t, void (KeyMap::*add)(const QString&, qint64))
{
    const db::Column id(t, u"ID");
    for (size_t i = 0; i < t.rows.size(); ++i)
        if (const std::optional<QString> key = keyOf_(db::NamedRow(t, i)))
            (figures_.*add)(*key, id(t.rows[i]).toLong());
}

} // namespace posting
