/*
 * Undoes a window's writes with opposite statements and remembers which rows the window has
 * claimed. Images gathered by record() are replayed newest first in one backend transaction: an
 * insert is deleted, a deleted row inserted again, an update set back column by column. Claims are
 * obtained from the backend and noted in claims_, which is consulted first so that a held row is
 * not requested again. A rollback clears the images but leaves the claims.
 */
#include "platform/db/EditSession.h"

#include "platform/db/Backend.h"

namespace db::detail {

QString placeholder(Backend& backend, int index) { return backend.dialect().placeholder(index); }

QString sameValueTest(Backend& backend, const QString& col, int paramIndex, int typeHint)
{
    return backend.dialect().sameValueTest(col, paramIndex, ColumnType(typeHint));
}

// Only notes the claim; taking it at the backend is the caller's part. Every access goes through
// claimKey, so lookups and entries agree on the table's form.
void EditSession::holdClaim(const QString& table, qint64 id) { claims_.insert({claimKey(table), id}); }

bool EditSession::holdsClaim(const QString& table, qint64 id) const { return claims_.contains({claimKey(table), id}); }

// A refusal is not reported; holdsClaim tells afterwards whether the row was obtained.
void EditSession::claimIfFree(Backend& backend, const QString& table, qint64 id)
{
    if (!holdsClaim(table, id) && backend.tryClaim(table, id))
        holdClaim(table, id);
}

void EditSession::claimIfFree(Backend& backend, const QString& table, const std::vector<qint64>& ids, bool commitAfter)
{
    std::vector<qint64> wanted;
    for (const qint64 id : ids)
        if (!holdsClaim(table, id))
            wanted.push_back(id);
    // Called even when no row is wanted, since the commit asked for by commitAfter goes with this
    // call. Only the IDs it returns are noted as held.
    for (const qint64 id : backend.tryClaims(table, wanted, commitAfter))
        holdClaim(table, id);
}

void EditSession::rollback(Backend& b)
{
    if (images_.empty())
        return;
    const Engine e = b.engine();
    const QString idName = quoteIdentifier(QStringLiteral("ID"), e);
    b.begin();
    try {
        // The order matters when a row was touched more than once: one updated and then deleted
        // must be inserted again before its older values can be put back.
        for (auto it = images_.rbegin(); it != images_.rend(); ++it) {
            const RowImage& im = *it;
            const QString t = quoteIdentifier(im.table, e);
            // the last statement takes the commit with it
            const auto run = [&b, last = std::next(it) == images_.rend()](const QString& sql, const Params& params, int n) {
                return last ? b.runAndCommit(sql, params, n) : b.run(sql, params, n);
            };
            switch (im.kind) {
            case RowImage::Kind::Inserted:
                run(QStringLiteral("DELETE FROM ") + t + QStringLiteral(" WHERE ") + idName + QStringLiteral(" = ")
                        + placeholder(b, 1),
                    {Value(im.id)}, 1);
                break;
            case RowImage::Kind::Deleted: {
                QStringList cols, marks;
                for (int i = 0; i < im.columns.size(); ++i) {
                    cols << quoteIdentifier(im.columns[i], e);
                    marks << placeholder(b, i + 1);
                }
                // Uses plain run even for the last image, because afterExplicitId must still
                // follow within the same transaction.
                b.run(QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (") + cols.join(QStringLiteral(", "))
                          + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')',
                      im.before, int(im.before.size()));
                b.afterExplicitId(im.table);
                break;
            }
            case RowImage::Kind::Updated: {
                // each column only where it still holds what the session wrote
                // (another may have changed it since: that change is kept)
                QStringList sets;
                Params params;
                for (int i = 0; i < im.columns.size(); ++i) {
                    const QString c = quoteIdentifier(im.columns[i], e);
                    // Each column takes two parameters, the written value and then the old one,
                    // and the ID comes last. With two columns these are 1 and 2, 3 and 4, and 5
                    // for the ID; the size after each push is the index just added.
                    params.push_back(im.written[size_t(i)]);
                    // The hint is -1 when the image carries no column types.
                    const QString test = sameValueTest(b, c, int(params.size()), im.types.empty() ? -1 : im.types[size_t(i)]);
                    params.push_back(im.before[size_t(i)]);
                    sets << c + QStringLiteral(" = CASE WHEN ") + test + QStringLiteral(" THEN ") + placeholder(b, int(params.size()))
                                + QStringLiteral(" ELSE ") + c + QStringLiteral(" END");
                }
                params.emplace_back(im.id);
                run(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET ") + sets.join(QStringLiteral(", "))
                        + QStringLiteral(" WHERE ") + idName + QStringLiteral(" = ") + placeholder(b, int(params.size())),
                    params, int(params.size()));
                break;
            }
            }
        }
        // Still open when the oldest image was a deletion, as that case does not commit by itself.
        if (b.inTransaction())
            b.commit();
    } catch (...) {
        b.rollback();
        throw;
    }
    images_.clear();
}

} // namespace db::detail
