#pragma once
// A window's transaction (internal): the before-images of the rows its
// writes touched, so that RollbackTrans can put them back.
#include "platform/db/Value.h"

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
    // Restores every image, newest first, in one short transaction.
    void rollback(Backend& backend);
    bool empty() const { return images_.empty(); }

private:
    std::vector<RowImage> images_;
};

// Engine SQL helpers shared by the recordset and the session.
QString placeholder(Backend& backend, int index);     // "?" or "$n"
QString sameValueTest(Backend& backend, const QString& quotedColumn, int paramIndex, int columnTypeHint);

} // namespace db::detail
