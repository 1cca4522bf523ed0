#pragma once
// A query whose rows are read a batch at a time, for reads too large to hold
// whole (a report's rows): SQLite steps its own statement, PostgreSQL reads a
// server cursor inside a read transaction, or, for a read to its end outside
// a transaction, one statement's rows as they come. Made by Connection::OpenCursor.
//
// While a cursor is open its connection runs nothing else. A cursor holds
// its statement open (on SQLite a reader blocks every writer), so it is read
// through without waiting for a person. Fetch may be called from another
// thread than the one that opened the cursor, by one thread at a time; the
// cursor is closed, and its connection closed, by the thread that opened them.
#include "platform/db/TableDef.h"
#include "platform/db/Value.h"

#include <QString>

#include <memory>
#include <vector>

namespace db {

namespace detail {
class CursorBackend;
}

// A query made ready for cursors by Connection::PrepareCursor (its text
// rewritten for the engine once, on the connection's thread): cursors opened
// from it afterwards touch nothing the connection shares with others, so
// another thread may open them (one at a time, while nothing else uses the
// connection).
struct CursorStatement {
    QString sql; // the engine's text
    int parameterCount = 0;
    std::vector<ColumnType> columnTypes; // worked out by the first cursor opened
    bool allRows = false; // read to its end: planned for every row, not for the first ones
};

class QueryCursor {
public:
    explicit QueryCursor(std::unique_ptr<detail::CursorBackend> backend);
    ~QueryCursor();
    QueryCursor(const QueryCursor&) = delete;
    QueryCursor& operator=(const QueryCursor&) = delete;

    // Appends the next rows, at most max of them, and answers how many; 0
    // once every row has been read. Throws DbError.
    int Fetch(std::vector<std::vector<Value>>& rows, int max);
    // Before the first Fetch: passes over at most n rows without making
    // their values, where the engine can, and answers how many (0 where it
    // cannot: the caller fetches and drops them). Throws DbError.
    qint64 Skip(qint64 n);
    // Ends the read (also when rows are left); the destructor does it too.
    void Close();

private:
    std::unique_ptr<detail::CursorBackend> backend_;
};

} // namespace db
