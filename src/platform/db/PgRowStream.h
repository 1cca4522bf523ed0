#pragma once
// The rows of one statement sent in libpq's single-row mode, taken in a
// batch at a time. The server runs the statement to its end as it does for
// a whole read (a plan that may share a large sort among parallel workers,
// which a server cursor's plan never does), and the rows it has sent wait
// in the socket until they are asked for, so the memory held stays that of
// a batch. A thread of the stream's own takes the next batch in and converts
// it while the caller works on the last one. Closed before its last row, the
// statement is cancelled and what the server still sends is let go.
#include "platform/db/Value.h"

#include <functional>
#include <thread>
#include <vector>

#include <libpq-fe.h>

namespace db::detail {

class PgRowStream {
public:
    using RowOf = std::function<std::vector<Value>(const PGresult*, int row)>;

    // conn has the statement sent in single-row mode and its first answer
    // taken (`first`, owned from here: a row, or the end of none).
    PgRowStream(PGconn* conn, PGresult* first, RowOf rowOf);
    ~PgRowStream();
    PgRowStream(const PgRowStream&) = delete;
    PgRowStream& operator=(const PgRowStream&) = delete;

    // Appends the next rows, at most max of them, and answers how many (0
    // at the end). A failure's result (null: the connection's own error) is
    // handed to `fail`, which throws; nothing more is read after it.
    int fetch(std::vector<std::vector<Value>>& rows, int max, const std::function<void(PGresult*)>& fail);
    // Takes every row still to come in now, so that the connection can run
    // something else; the next fetches hand them out.
    void takeAllIn();
    // Every answer of the statement taken in: the connection is free.
    bool ended() const { return ended_; }
    // Ends the read: cancels the statement when rows are left to come.
    void close();

    // Takes in and lets go of the answers left (up to libpq's end of them).
    static void drain(PGconn* conn);
    // Single-row mode set back, once the statement's answers are all taken
    // in (libpq keeps it for the next statement sent in a pipeline).
    static void setModeBack(PGconn* conn);

private:
    void take(int max) noexcept;
    void end();
    void joinReader();

    PGconn* conn_;
    RowOf rowOf_;
    std::vector<std::vector<Value>> taken_; // rows taken in, not handed out yet
    size_t handedOut_ = 0; // of taken_
    PGresult* failure_ = nullptr;
    bool failed_ = false;
    bool ended_ = false;
    bool closed_ = false;
    std::thread reader_;
};

} // namespace db::detail
