#pragma once
// The rows of a list query read in pages: the keys of every row when it
// opens, the other columns of a page of rows when one of them is first
// needed. Each read is one complete query; nothing stays open between them.
#include "platform/db/TableDef.h"
#include "platform/db/Value.h"
#include "platform/ui/KeysetQuery.h"

#include <QHash>
#include <QStringList>

#include <list>
#include <vector>

namespace db { class Connection; }

namespace ui {

class PagedRows {
public:
    // Pages of `pageSize` rows; at most `maxPages` of them are kept.
    PagedRows(db::Connection& connection, KeysetQuery query, db::Params params, int pageSize, int maxPages = 64);

    // Reads the keys and the first page. False when the keys do not name each
    // row once (a Null or repeated key): such a query is read whole instead.
    // Throws db::DbError.
    bool open();

    long count() const { return long(keys_.size()); }
    qint64 key(long row) const { return keys_[size_t(row)]; }
    const std::vector<qint64>& keys() const { return keys_; }
    // The row of a key, -1 when it is not in the list.
    long rowOf(qint64 key) const;

    const QStringList& columns() const { return columns_; }
    const std::vector<db::ColumnType>& types() const { return types_; }

    // The row's values (Nulls for a row deleted since the keys were read);
    // reads its page when it is not held. Throws db::DbError.
    const std::vector<db::Value>& row(long row);
    // Whether the row's page is held (no read needed).
    bool holds(long row) const;

    int pageSize() const { return pageSize_; }
    // Page reads so far, and the rows they asked for.
    int pageReads() const { return pageReads_; }
    long rowsRead() const { return rowsRead_; }

private:
    struct Page {
        std::vector<std::vector<db::Value>> rows;
    };
    Page& readPage(long page);

    db::Connection& connection_;
    KeysetQuery query_;
    db::Params params_;
    int pageSize_;
    int maxPages_;
    std::vector<qint64> keys_;
    mutable QHash<qint64, long> rowOfKey_;
    QStringList columns_;
    std::vector<db::ColumnType> types_;
    QHash<long, Page> pages_;
    std::list<long> recent_; // most recently used first
    int pageReads_ = 0;
    long rowsRead_ = 0;
};

} // namespace ui
