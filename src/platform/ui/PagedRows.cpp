/*
 * Reads all keys of a list up front and fetches the other columns page by page, keeping a bounded
 * set of recently used pages. open must succeed before row is called, since it fills the keys that
 * pages are cut from. row finds or reads the page and moves it to the front of the use list;
 * readPage evicts from the back of that list.
 */
#include "platform/ui/PagedRows.h"

#include "platform/db/Connection.h"

#include <algorithm>

namespace ui {

// row divides by the page size, so it is at least 1.
PagedRows::PagedRows(db::Connection& connection, KeysetQuery query, db::Params params, int pageSize, int maxPages)
    : connection_(connection), query_(std::move(query)), params_(std::move(params)),
      pageSize_(std::max(1, pageSize)), maxPages_(std::max(2, maxPages))
{
}

bool PagedRows::open()
{
    db::ResultTable keys = connection_.Query(query_.keysSql, params_);
    keys_.clear();
    keys_.reserve(keys.rows.size());
    for (const auto& r : keys.rows) {
        if (r.empty() || r[0].isNull())
            return false;
        keys_.push_back(r[0].toLong());
    }
    keys.rows.clear();
    keys.rows.shrink_to_fit();
    if (!query_.oneTable) {
        // a join may repeat a key
        std::vector<qint64> sorted = keys_;
        std::sort(sorted.begin(), sorted.end());
        if (std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end())
            return false;
    }
    if (keys_.empty()) {
        // the columns of an empty list
        db::Params p = params_;
        // A one-row page query for key 0 is run just for its column names and types; the leading
        // key column is left out of both.
        p.emplace_back(0);
        const db::ResultTable t = connection_.Query(query_.pageSql(1), p);
        columns_ = t.columns.mid(1);
        types_.assign(t.types.begin() + std::min<qsizetype>(1, qsizetype(t.types.size())), t.types.end());
        return true;
    }
    readPage(0);
    return true;
}

long PagedRows::rowOf(qint64 key) const
{
    if (rowOfKey_.isEmpty() && !keys_.empty()) {
        rowOfKey_.reserve(qsizetype(keys_.size()));
        for (size_t i = 0; i < keys_.size(); ++i)
            rowOfKey_.insert(keys_[i], long(i));
    }
    return rowOfKey_.value(key, -1);
}

bool PagedRows::holds(long row) const { return pages_.contains(row / pageSize_); }

// The index must lie in 0 to count() - 1. The reference points into the page cache, so copy what
// is needed before a call that may read another page.
const std::vector<db::Value>& PagedRows::row(long row)
{
    const long page = row / pageSize_;
    auto it = pages_.find(page);
    Page& p = it != pages_.end() ? it.value() : readPage(page);
    if (recent_.empty() || recent_.front() != page) {
        recent_.remove(page);
        recent_.push_front(page);
    }
    return p.rows[size_t(row - page * pageSize_)];
}

PagedRows::Page& PagedRows::readPage(long page)
{
    // With 120 keys and pages of 50, page 2 covers rows 100 to 119, and its last 30 parameters
    // repeat the key of row 119.
    const long first = page * pageSize_;
    const long last = std::min<long>(count(), first + pageSize_);
    db::Params p = params_;
    for (long i = first; i < first + pageSize_; ++i)
        p.emplace_back(keys_[size_t(std::min(i, last - 1))]); // one text for every page: pad with the last key
    const db::ResultTable t = connection_.Query(query_.pageSql(pageSize_), p);
    ++pageReads_;
    rowsRead_ += last - first;
    if (columns_.isEmpty()) {
        columns_ = t.columns.mid(1);
        types_.assign(t.types.begin() + std::min<qsizetype>(1, qsizetype(t.types.size())), t.types.end());
    }
    // Rows are matched by key, so the order the database returns them in does not matter; the
    // pointers stay valid while t lives.
    QHash<qint64, const std::vector<db::Value>*> byKey;
    for (const auto& r : t.rows)
        if (!r.empty())
            byKey.insert(r[0].toLong(), &r);
    Page fresh;
    fresh.rows.reserve(size_t(last - first));
    for (long i = first; i < last; ++i) {
        const auto* src = byKey.value(keys_[size_t(i)], nullptr);
        if (src)
            fresh.rows.emplace_back(src->begin() + 1, src->end());
        else
            fresh.rows.emplace_back(size_t(columns_.size())); // deleted meanwhile
    }
    // Makes room before inserting, least recently used page first.
    while (pages_.size() >= maxPages_ && !recent_.empty()) {
        pages_.remove(recent_.back());
        recent_.pop_back();
    }
    recent_.remove(page);
    recent_.push_front(page);
    return pages_.insert(page, std::move(fresh)).value();
}

} // namespace ui
