#pragma once
// A window's transaction (internal): the before-images of the rows its
// writes touched, so that RollbackTrans can put them back, and the claims of
// those rows, held until the session ends.
#include "platform/db/Value.h"

#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace db::detail {

class Backend;

struct RowImage {
    enum class Kind { Inserted, Deleted, Updated } kind;
    QString table;
    qint64 id = 0;
    QStringList columns;          // Deleted: every column; Updated: the changed ones
    std::vector<Value> before;    // Deleted: the whole row; Updated: the old values
    std::vector<Value> written;   // Updated: what the session wrote
    std::vector<int> types;       // Updated: the ColumnType of each column
};

class EditSession {
public:
    void record(RowImage image) { images_.push_back(std::move(image)); }
    // Restores every image, newest first, in one short transaction; each
    // updated row in one statement, so it is restored whole or not at all.
    // The images are kept until that transaction has committed: a failed
    // rollback can be tried again.
    void rollback(Backend& backend);
    bool empty() const { return images_.empty(); }

    // A row this session wrote stays claimed until the session ends, so that
    // nobody builds on values that may still be put back.
    using ClaimKey = QPair<QString, qint64>;
    void holdClaim(const QString& table, qint64 id);
    bool holdsClaim(const QString& table, qint64 id) const;
    // Claims a row the session is about to write (when nobody else holds it).
    void claimIfFree(Backend& backend, const QString& table, qint64 id);
    // The same for several rows of one table in one go, committing the
    // backend's transaction with them when `commitAfter`.
    void claimIfFree(Backend& backend, const QString& table, const std::vector<qint64>& ids, bool commitAfter);
    const QSet<ClaimKey>& claims() const { return claims_; }

private:
    std::vector<RowImage> images_;
    QSet<ClaimKey> claims_;
};

// Engine SQL helpers shared by the recordset and the session.
QString placeholder(Backend& backend, int index);     // "?" or "$n"
// The column still holds the value bound at paramIndex, exactly (letter case
// included, though the column compares without regard to case elsewhere).
QString sameValueTest(Backend& backend, const QString& quotedColumn, int paramIndex, int columnTypeHint);

} // namespace db::detail
