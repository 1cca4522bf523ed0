#include "platform/db/PgRowStream.h"

#include "platform/db/StoredDatesZone.h"

#include <limits>
#include <system_error>

namespace db::detail {

namespace {

// A result let go of at the end of its scope (a row once made, a failure
// once reported).
struct LetGo {
    PGresult* r;
    ~LetGo()
    {
        if (r)
            PQclear(r);
    }
};

} // namespace

PgRowStream::PgRowStream(PGconn* conn, PGresult* first, RowOf rowOf) : conn_(conn), rowOf_(std::move(rowOf))
{
    switch (PQresultStatus(first)) {
    case PGRES_SINGLE_TUPLE: {
        const LetGo row{first};
        try {
            taken_.push_back(rowOf_(first, 0));
        } catch (...) {
            close();
            throw;
        }
        return;
    }
    case PGRES_TUPLES_OK:
    case PGRES_COMMAND_OK:
        PQclear(first);
        break;
    default:
        failure_ = first;
        failed_ = true;
        break;
    }
    drain(conn_);
    end();
}

// libpq keeps single-row mode for the next statement sent in a pipeline
// (the mode is set back only by a statement sent outside one): an empty
// statement sets it back, so that no exchange after the read gets its rows
// one by one.
void PgRowStream::end()
{
    ended_ = true;
    setModeBack(conn_);
}

void PgRowStream::setModeBack(PGconn* conn) { PQclear(PQexec(conn, "")); }

PgRowStream::~PgRowStream() { close(); }

void PgRowStream::drain(PGconn* conn)
{
    while (PGresult* r = PQgetResult(conn))
        PQclear(r);
}

void PgRowStream::take(int max) noexcept
{
    try {
        const StoredDatesZone zone; // the time zone looked at once a batch
        while (!ended_ && taken_.size() - handedOut_ < size_t(max)) {
            PGresult* r = PQgetResult(conn_);
            if (!r) {
                // no end of rows: the connection failed
                failed_ = true;
                end();
                return;
            }
            switch (PQresultStatus(r)) {
            case PGRES_SINGLE_TUPLE: {
                const LetGo row{r};
                taken_.push_back(rowOf_(r, 0));
                break;
            }
            case PGRES_TUPLES_OK:
            case PGRES_COMMAND_OK:
                PQclear(r);
                drain(conn_);
                end();
                return;
            default:
                failure_ = r;
                failed_ = true;
                drain(conn_);
                end();
                return;
            }
        }
    } catch (...) {
        failed_ = true; // the rows left are cancelled by close()
    }
}

void PgRowStream::joinReader()
{
    if (reader_.joinable())
        reader_.join();
}

int PgRowStream::fetch(std::vector<std::vector<Value>>& rows, int max, const std::function<void(PGresult*)>& fail)
{
    if (closed_ || max <= 0)
        return 0;
    joinReader();
    // what the reading thread took in, made up to a whole batch here
    if (taken_.size() - handedOut_ < size_t(max) && !ended_ && !failed_)
        take(max);
    if (failed_) {
        const LetGo f{failure_};
        failure_ = nullptr;
        taken_.clear();
        handedOut_ = 0;
        fail(f.r);
        return 0;
    }
    const size_t n = std::min(taken_.size() - handedOut_, size_t(max));
    rows.reserve(rows.size() + n);
    for (size_t i = 0; i < n; ++i)
        rows.push_back(std::move(taken_[handedOut_ + i]));
    handedOut_ += n;
    if (handedOut_ == taken_.size()) {
        taken_.clear();
        handedOut_ = 0;
        // the next batch is taken in while the caller works on this one
        if (!ended_) {
            try {
                reader_ = std::thread([this, max] { take(max); });
            } catch (const std::system_error&) {
                // taken in by the next fetch
            }
        }
    }
    return int(n);
}

void PgRowStream::takeAllIn()
{
    joinReader();
    if (!ended_ && !failed_)
        take(std::numeric_limits<int>::max());
}

void PgRowStream::close()
{
    if (closed_)
        return;
    closed_ = true;
    joinReader();
    if (!ended_) {
        // the server stops at once; what it sent meanwhile is let go
        if (PGcancel* c = PQgetCancel(conn_)) {
            char message[256];
            PQcancel(c, message, int(sizeof message));
            PQfreeCancel(c);
        }
        drain(conn_);
        end();
    }
    taken_.clear();
    if (failure_) {
        PQclear(failure_);
        failure_ = nullptr;
    }
}

} // namespace db::detail
