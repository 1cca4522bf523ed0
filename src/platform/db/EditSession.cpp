#include "platform/db/EditSession.h"

#include "platform/db/Backend.h"

namespace db::detail {

QString placeholder(Backend& backend, int index)
{
    return backend.engine() == Engine::Sqlite ? QStringLiteral("?") : u'$' + QString::number(index);
}

QString sameValueTest(Backend& backend, const QString& col, int paramIndex, int typeHint)
{
    const QString p = placeholder(backend, paramIndex);
    if (backend.engine() == Engine::Postgres)
        return col + QStringLiteral(" IS NOT DISTINCT FROM ") + p;
    switch (ColumnType(typeHint)) {
    case ColumnType::Currency:
        return QStringLiteral("round(") + col + QStringLiteral(", 4) IS round(") + p + QStringLiteral(", 4)");
    case ColumnType::DateTime:
        // one "?" only: the caller binds one value per test
        return QStringLiteral("coalesce(datetime(") + col + QStringLiteral("), ") + col
               + QStringLiteral(") IS (SELECT coalesce(datetime(v), v) FROM (SELECT ") + p + QStringLiteral(" AS v))");
    default:
        return col + QStringLiteral(" IS ") + p;
    }
}

void EditSession::rollback(Backend& b)
{
    if (images_.empty())
        return;
    const Engine e = b.engine();
    b.begin();
    try {
        for (auto it = images_.rbegin(); it != images_.rend(); ++it) {
            const RowImage& im = *it;
            const QString t = quoteIdentifier(im.table, e);
            switch (im.kind) {
            case RowImage::Kind::Inserted:
                b.run(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE ") + quoteIdentifier(QStringLiteral("ID"), e)
                          + QStringLiteral(" = ") + placeholder(b, 1),
                      {Value(im.id)}, 1);
                break;
            case RowImage::Kind::Deleted: {
                QStringList cols, marks;
                for (int i = 0; i < im.columns.size(); ++i) {
                    cols << quoteIdentifier(im.columns[i], e);
                    marks << placeholder(b, i + 1);
                }
                b.run(QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (") + cols.join(QStringLiteral(", "))
                          + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')',
                      im.before, int(im.before.size()));
                b.afterExplicitId(im.table);
                break;
            }
            case RowImage::Kind::Updated:
                // only where the column still holds what the session wrote
                for (int i = 0; i < im.columns.size(); ++i) {
                    const QString c = quoteIdentifier(im.columns[i], e);
                    b.run(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ") + c + QStringLiteral(" = ") + placeholder(b, 1)
                              + QStringLiteral(" WHERE ") + quoteIdentifier(QStringLiteral("ID"), e) + QStringLiteral(" = ")
                              + placeholder(b, 2) + QStringLiteral(" AND ") + sameValueTest(b, c, 3, im.types.empty() ? -1 : im.types[size_t(i)]),
                          {im.before[size_t(i)], Value(im.id), im.written[size_t(i)]}, 3);
                }
                break;
            }
        }
        b.commit();
    } catch (...) {
        b.rollback();
        throw;
    }
    images_.clear();
}

} // namespace db::detail
