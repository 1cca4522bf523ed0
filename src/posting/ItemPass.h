#pragma once
// The walk of one posting pass over the unposted items of a table, in ID
// order, a chunk of items at a time. Each item is posted wholly or not at
// all, and counted only once committed:
// - a chunk is read, checked and written in one transaction, set-based;
// - when that fails, or an item of the chunk was posted or removed
//   meanwhile, the chunk is rolled back and its items are written one by one,
//   each in its own transaction (busy failures retried quietly); an item
//   whose write fails is left unposted and becomes an error entry;
// - error entries and message boxes come after the commit, in item order, so
//   no box waits while a transaction is open.
// - an item that a window elsewhere holds (claimed, or its record lock taken)
//   is left for the next run whatever its values: found in the chunk's own
//   transaction, before its write (core/HeldRows.h), counted and noted in
//   the log, and no rejection of its checks is reported;
// A failure that is not tied to one item (the chunk cannot be read, the
// connection is lost) is thrown as db::DbError with nothing of the chunk kept.
#include "platform/db/Connection.h"
#include "platform/db/Value.h"
#include "posting/PostingContext.h"

#include <QDateTime>
#include <QString>

#include <optional>
#include <vector>

namespace db {
class Connection;
class DbError;
struct ResultTable;
} // namespace db

namespace posting {

// A message that an item gives: an error entry, or an information box of its own.
struct Notice {
    enum class Kind { Entry, Box };
    Kind kind = Kind::Entry;
    QString text;
};

// One item of a chunk, as read and checked.
struct PassItem {
    qint64 id = 0;
    bool post = false;                  // passed its checks: to be posted
    std::vector<Notice> notices;        // made in any case (the rejections)
    std::vector<Notice> postedNotices;  // made only once it is posted

    // outcome
    bool posted = false;
    bool held = false; // open in a window elsewhere: left for the next run
    std::optional<QString> failure;     // the entry of a failed write
};

class ItemPass {
public:
    static constexpr int ChunkSize = 500;

    virtual ~ItemPass() = default;
    PassCounts run(PostingContext& context);

protected:
    // The table ("[Payments Received]") and the condition of its unposted items.
    virtual QString table() const = 0;
    virtual QString pendingCondition() const = 0;
    // The count and ID range of the unposted items that run() reads first: a
    // pass that reads something else before it sends the two together.
    db::ReadAheadStatement pendingRead() const;
    // Reads and checks at most `limit` unposted items with from <= ID <= to,
    // in ID order (inside the chunk's transaction).
    virtual std::vector<PassItem> readChunk(db::Connection& c, qint64 from, qint64 to, int limit) = 0;
    // Writes the items of `post` in the open transaction; false when an item
    // was posted or removed meanwhile, so the chunk must go item by item.
    virtual bool writeChunk(db::Connection& c, const std::vector<size_t>& post) = 0;
    // Writes one item in the open transaction; false when it is left alone
    // (posted or removed meanwhile).
    virtual bool writeItem(db::Connection& c, size_t index) = 0;
    // The writes since the last call were committed, or rolled back: keep or
    // drop what they added to the pass's key maps.
    virtual void committed() {}
    virtual void rolledBack() {}
    // The entry of an item whose write failed (`reason` names the error).
    virtual QString failureEntry(size_t index, const QString& reason) = 0;

    std::vector<PassItem>& items() { return items_; }

private:
    // Leaves out the items of the chunk that windows elsewhere hold.
    void leaveOutHeld(db::Connection& c);
    bool heldNow(db::Connection& c, qint64 id);
    QString lockName() const;
    void writeChunkOrItems(db::Connection& c);
    void writeOne(db::Connection& c, size_t index);
    void report(PostingContext& context);

    std::vector<PassItem> items_;
};

// "IN (?, ?, ...)" with `count` placeholders.
QString InList(size_t count);

// "CASE WHEN ID IN (?, ...) THEN ? ... END": each row's own value, one arm
// for each distinct value with the IDs of the rows that take it, so that one
// statement writes every row; the IDs and values are appended to `params`.
QString ValueByIds(const std::vector<std::pair<qint64, db::Value>>& values, db::Params& params);

// The time a posting stamps into [When Posted]: now, to the second.
QDateTime PostingTime();

} // namespace posting
