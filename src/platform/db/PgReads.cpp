// The PostgreSQL engine: rows streamed: server cursors and single-row reads.
#include "platform/db/BoundValues.h"
#include "platform/db/LayerSettings.h"
#include "platform/db/PgBackend.h"
#include "platform/db/PgRowStream.h"
#include "platform/db/StoredDatesZone.h"

#include <system_error>
#include <thread>

namespace db::detail {

namespace {

// Reads to their end are streamed unless CORVANE_PG_SERVER_CURSORS is set
// (every read by a server cursor, as for measuring the two apart).
bool streamReads()
{
    static const bool stream = !qEnvironmentVariableIsSet("CORVANE_PG_SERVER_CURSORS");
    return stream;
}

} // namespace

// A server cursor, fetched a batch at a time, in a read transaction that
// lasts while any cursor of the session is open; the columns' types are
// worked out once, when it is opened.
class PgBackend::Cursor final : public CursorBackend, public TakesAnswers {
public:
    Cursor(PgBackend& b, QByteArray name) : b_(b), name_(std::move(name)) { ++b_.openCursors_; }
    ~Cursor() override { close(); }

    void describe(std::vector<ColumnType>* known)
    {
        if (known && !known->empty()) {
            types_ = *known;
            return;
        }
        Result d(b_.describePortal(name_.constData()));
        b_.check(d.r);
        StatementResult shape;
        types_ = b_.describe(d.r, shape);
        if (known)
            *known = types_;
    }

    // The rows of the FETCH sent ahead, or of one sent now; while the
    // caller works on them the server reads the next batch (a FETCH sent
    // without waiting, taken in by the next call, by close, or by the
    // backend before it sends anything else) and a thread of the
    // cursor's own takes that batch in and converts its values.
    int fetch(std::vector<std::vector<Value>>& rows, int max) override
    {
        if (done_ || closed_ || max <= 0)
            return 0;
        int asked = max;
        Result r;
        std::vector<std::vector<Value>> converted;
        if (aheadSent_) {
            collect();
            r = std::move(ahead_);
            converted = std::move(converted_);
            converted_.clear();
            asked = aheadRows_;
            aheadSent_ = false;
        } else {
            r = Result(b_.exec(fetchText(max).constData()));
        }
        if (!r.r || PQresultStatus(r.r) != PGRES_TUPLES_OK)
            done_ = true;
        b_.check(r.r);
        const int nr = PQntuples(r.r);
        if (nr < asked)
            done_ = true;
        else
            sendAhead(max);
        rows.reserve(rows.size() + size_t(nr));
        if (converted.size() == size_t(nr)) {
            for (auto& row : converted)
                rows.push_back(std::move(row));
        } else {
            const StoredDatesZone zone;
            for (int i = 0; i < nr; ++i)
                rows.push_back(rowOf(r.r, i));
        }
        return nr;
    }

    // Takes in the answer of the FETCH sent ahead (kept for the next
    // fetch): waits for the cursor's thread when it is taking it in.
    void collect() override
    {
        if (!aheadSent_ || b_.ahead_ != this)
            return;
        b_.ahead_ = nullptr;
        if (reader_.joinable())
            reader_.join();
        else
            take();
    }

    void close() override
    {
        if (closed_)
            return;
        closed_ = true;
        collect();
        ahead_ = Result();
        converted_.clear();
        // a read: ending its transaction closes every cursor of it
        if (--b_.openCursors_ == 0)
            b_.rollback();
        else if (!done_ && PQtransactionStatus(b_.conn_) == PQTRANS_INTRANS)
            Result r(b_.exec(QByteArray("CLOSE " + name_).constData()));
    }

private:
    QByteArray fetchText(int max) const { return "FETCH FORWARD " + QByteArray::number(max) + " FROM " + name_; }

    void sendAhead(int max)
    {
        aheadSent_ = false;
        b_.collectAhead(); // another cursor's, should one be open
        if (PQsendQuery(b_.conn_, fetchText(max).constData()) != 1)
            return; // fetched in turn by the next call
        ++layerCounters().roundTrips;
        aheadSent_ = true;
        aheadRows_ = max;
        b_.ahead_ = this;
        // nothing else uses the connection until collect() has joined it
        // (without a thread, collect() takes the answer in itself)
        try {
            reader_ = std::thread([this] {
                take();
                convertAhead();
            });
        } catch (const std::system_error&) {
        }
    }

    // The answer of the FETCH sent ahead: its result, then the end of its results.
    void take()
    {
        ahead_ = Result(PQgetResult(b_.conn_));
        while (PGresult* extra = PQgetResult(b_.conn_))
            PQclear(extra);
        if (!ahead_.r)
            ahead_ = Result(PQmakeEmptyPGresult(b_.conn_, PGRES_FATAL_ERROR));
    }

    // Its rows' values (left to fetch when this fails).
    void convertAhead() noexcept
    {
        if (PQresultStatus(ahead_.r) != PGRES_TUPLES_OK)
            return;
        try {
            const StoredDatesZone zone;
            const int nr = PQntuples(ahead_.r);
            converted_.reserve(size_t(nr));
            for (int i = 0; i < nr; ++i)
                converted_.push_back(rowOf(ahead_.r, i));
        } catch (...) {
            converted_.clear();
        }
    }

    std::vector<Value> rowOf(const PGresult* r, int i) const { return PgBackend::rowOf(r, i, types_); }

    PgBackend& b_;
    QByteArray name_;
    std::vector<ColumnType> types_;
    bool done_ = false;
    bool closed_ = false;
    bool aheadSent_ = false; // a FETCH of aheadRows_ rows sent, its answer not used yet
    int aheadRows_ = 0;
    Result ahead_; // its answer, once taken in
    std::vector<std::vector<Value>> converted_; // and its rows, when the cursor's thread converted them
    std::thread reader_; // takes the answer in while the caller works on the last rows
};

// A read to its end, outside any transaction: one statement whose rows
// come a batch at a time (PgRowStream), holding the connection until the
// last has come or the read is closed.
class PgBackend::Stream final : public CursorBackend, public TakesAnswers {
public:
    Stream(PgBackend& b, PGresult* first, std::vector<ColumnType> types)
        : b_(b),
          types_(std::move(types)),
          rows_(b.conn_, first, [this](const PGresult* r, int i) { return PgBackend::rowOf(r, i, types_); })
    {
        if (!rows_.ended())
            b_.ahead_ = this;
    }
    ~Stream() override { close(); }

    int fetch(std::vector<std::vector<Value>>& rows, int max) override
    {
        const int n = rows_.fetch(rows, max, [this](PGresult* failure) {
            release();
            b_.check(failure);
            throw DbError(err::Busy, QStringLiteral("The read ended before its last row."));
        });
        if (rows_.ended())
            release();
        return n;
    }

    // Something else is sent on the connection: the rows left come in first.
    void collect() override
    {
        rows_.takeAllIn();
        release();
    }

    void close() override
    {
        rows_.close();
        release();
    }

private:
    void release()
    {
        if (b_.ahead_ == this && rows_.ended())
            b_.ahead_ = nullptr;
    }

    PgBackend& b_;
    std::vector<ColumnType> types_;
    PgRowStream rows_;
};

// Sends the read in single-row mode and takes its first answer; null when
// the connection is not free for it (a server cursor reads it then).
std::unique_ptr<CursorBackend> PgBackend::openStream(const QString& sql, const Params& values,
                                                     std::vector<ColumnType>* columnTypes)
{
    collectAhead();
    if (PQpipelineStatus(conn_) != PQ_PIPELINE_OFF || PQtransactionStatus(conn_) != PQTRANS_IDLE)
        return nullptr;
    const QByteArray text = sql.toUtf8();
    for (const bool typed : {true, false}) {
        const Bound b = bindAll(values, typed);
        layerCounters().roundTrips += 2; // the statement, and the mode set back after it (PgRowStream)
        if (PQsendQueryParams(conn_, text.constData(), int(b.values.size()), b.types.data(), b.values.data(), b.lengths.data(),
                              b.formats.data(), 0)
            != 1)
            check(nullptr);
        if (PQsetSingleRowMode(conn_) != 1) {
            PgRowStream::drain(conn_);
            return nullptr;
        }
        Result first(PQgetResult(conn_));
        const ExecStatusType status = first.r ? PQresultStatus(first.r) : PGRES_FATAL_ERROR;
        if (status != PGRES_SINGLE_TUPLE && status != PGRES_TUPLES_OK) {
            PgRowStream::drain(conn_);
            // a text value compared with a number or date: let the server infer
            if (typed && failedOnTypes(first.r))
                continue;
            PgRowStream::setModeBack(conn_);
            check(first.r);
            throw DbError(err::Command, QStringLiteral("The statement gives no rows."));
        }
        std::vector<ColumnType> types;
        if (columnTypes && !columnTypes->empty()) {
            types = *columnTypes;
        } else {
            StatementResult shape;
            types = describe(first.r, shape);
            if (columnTypes)
                *columnTypes = types;
        }
        PGresult* answer = first.r;
        first.r = nullptr;
        return std::make_unique<Stream>(*this, answer, std::move(types));
    }
    return nullptr;
}

std::unique_ptr<CursorBackend> PgBackend::openCursor(const QString& sql, const Params& values, int parameterCount,
                                                     std::vector<ColumnType>* columnTypes, bool allRows)
{
    // inside the caller's own transaction a failed read would abort it: read whole
    if (inTx_ && openCursors_ == 0)
        return Backend::openCursor(sql, values, parameterCount, columnTypes, allRows);
    checkParameterCount(parameterCount, values.size());
    seen(sql, values);
    // a server cursor is never planned with parallel workers: a read to
    // its end outside a transaction is one statement streamed instead
    if (allRows && !inTx_ && openCursors_ == 0 && !resetInFlight_ && pending_.empty() && streamReads())
        if (auto stream = openStream(sql, values, columnTypes))
            return stream;
    if (openCursors_ == 0)
        begin();
    const QByteArray name = "corvane_cursor" + QByteArray::number(++cursorSerial_);
    auto cursor = std::make_unique<Cursor>(*this, name);
    const QByteArray text = "DECLARE " + name + " NO SCROLL CURSOR FOR " + sql.toUtf8();
    // a cursor is planned for its first rows (a tenth of them) unless told
    // otherwise: a read to the end would get nested loops where hashing
    // and one sort cost a fraction
    if (allRows)
        simple("SET LOCAL cursor_tuple_fraction = 1");
    Result r = execInSavepoint(text, bindAll(values, true));
    // a text value compared with a number or date: let the server infer
    if (failedOnTypes(r.r))
        r = execInSavepoint(text, bindAll(values, false));
    if (allRows)
        simple("SET LOCAL cursor_tuple_fraction = DEFAULT");
    check(r.r);
    cursor->describe(columnTypes);
    return cursor;
}

} // namespace db::detail
