#pragma once
// The one query of a report run: the columns its formulas use, from its
// tables joined as the definition says, with the part of the selection that
// the database can run as a WHERE of bound values, in the sort order; the
// rest of the selection is then evaluated on the rows.
#include "platform/report/Definition.h"

#include "platform/db/QueryCursor.h"

#include <deque>
#include <memory>
#include <vector>

namespace db {
class Connection;
class QueryCursor;
} // namespace db

namespace report {

struct QuerySlot {
    int tableIndex = -1;
    QString column;
    db::ColumnType type = db::ColumnType::Text;
};

struct QueryPlan {
    QString sql;                          // Jet text with "?" for every value
    QString countSql;                     // the number of rows sql gives (before the residue)
    db::Params params;
    std::vector<QuerySlot> slots;         // the row's columns
    std::vector<const Node*> residue;     // selection parts evaluated on rows
    // sql in parts, for a read of the first rows
    QString head;                         // SELECT ... FROM ... joins
    qsizetype fromAt = 0; // where head's (and nullsHead's) FROM begins
    bool toOne = false; // each table joined on its ID: a row of the primary
                        //   table gives one row of the join at most
    QString where;                        // "" when the database selects every row
    QStringList orderBy;                  // the keys, Nulls first when ascending
    QString firstKey;                     // the first key's column ("" without a sort)
    bool firstDescending = false;
    int firstTable = -1; // the first key's table and column
    QString firstColumn;
    QString innerHead; // head with the first key's table (and those it hangs on)
                       //   joined inner, for the rows where the first key has a value
    QString innerLink; // the key table's join terms, where innerHead names
                       //   that table first (a condition the read adds)
    QString nullsHead; // head with that table joined first ("" for head)
};

using Row = std::vector<db::Value>;

// Gives every field of the definition's formulas its slot and builds the
// query; `order` is the whole sort (groups first). The definition must be
// bound.
QueryPlan planQuery(Definition& def, const std::vector<SortField>& order);

// The rows of a plan that pass its residue, in order, read a batch at a
// time on a connection of their own, with a look ahead. Opening and closing
// happen on one thread; reading may happen on another, one at a time.
//
// Where an index leads with the first sort key, the rows whose key is Null
// are read apart from the others, so that the index serves each part;
// without one, every row comes from one sorted read. Where the key is a column of a
// joined table with an index on it, the rows of its first value, then of
// the next 16 values, are read first (the database goes from the key's table
// to those rows, so the first page does not wait for every row to be
// sorted), then every row with a value in one read, those read already
// passed over. Where each table is joined on its own ID, SQLite picks the
// rows of a sorted read's first page, and the Nulls of a joined key, by
// their IDs in a subquery first, so that neither waits for every row to be
// joined and sorted or read from its table.
class RowSource {
public:
    // Opens the connection and the read; throws ReportError (the database's
    // own text included). firstRowsApart: the first rows are read on their
    // own where the whole read gives none before it has sorted every row.
    RowSource(const QString& connectionString, const QueryPlan& plan, const Definition& def, bool firstRowsApart = true);
    ~RowSource(); // ends the read and closes the connection
    RowSource(const RowSource&) = delete;
    RowSource& operator=(const RowSource&) = delete;

    // The row k places after the current one (0: the current one); null
    // past the last row. Throws ReportError.
    const std::shared_ptr<const Row>& peek(size_t k);
    // Goes past the current row.
    void pop();
    // The rows read from the database so far (those left out by the residue
    // included, a row read again counted once).
    qint64 rowsRead() const { return read_; }
    // Ends the read (the rows left are not read); the connection stays
    // open until the source is destroyed.
    void finish();

private:
    struct Part {
        db::CursorStatement statement;
        db::Params params; // the plan's, twice where the selection is also in a subquery
        bool byKeys = false; // read a range of the first key's values at a time, then the rest
        bool first = false; // the first rows of the next part, which passes over them
    };

    QStringList readTexts(const QueryPlan& plan, const Definition& def, int& nullsAt, bool& byKeys);
    void prepareParts(const QStringList& texts, int nullsAt, bool byKeys, bool firstRowsApart, bool server,
                      const std::vector<db::ColumnType>& types);
    bool fetch();
    void openNext();
    std::vector<db::Value> nextKeys();

    const QueryPlan& plan_;
    const Definition& def_;
    QString fileName_;
    std::unique_ptr<db::Connection> connection_;
    std::vector<Part> parts_; // the parts of the read, in order
    size_t part_ = 0; // the part being read
    std::unique_ptr<db::QueryCursor> cursor_;
    db::CursorStatement keys_[2]; // the first key's first value, and the 16 after
    db::CursorStatement rest_; // every row with a value, the first ones passed over
    qint64 readByKeys_ = 0; // the rows read by key values
    qint64 skip_ = 0; // the rows of a read still to pass over (those the cursor could not)
    bool cursorByKeys_ = false; // the cursor reads the rows of a range of key values
    bool cursorFirst_ = false; // the cursor reads the first rows of the next part
    qint64 readFirst_ = 0; // the rows it read
    int keyRound_ = 0;
    db::Value lastKey_;
    bool keysDone_ = false;
    std::deque<std::shared_ptr<const Row>> ahead_;
    std::vector<std::vector<db::Value>> batch_;
    int batchSize_ = 64;
    qint64 read_ = 0;
    bool done_ = false;
};

} // namespace report
