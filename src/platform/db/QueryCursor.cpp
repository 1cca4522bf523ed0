/*
 * Hands out a query's rows in batches through a CursorBackend. PrepareCursor rewrites the text for
 * the engine, OpenCursor has the backend start it, and Fetch and Skip pass on to that cursor until
 * Close drops it. A backend that does not override openCursor runs the query whole and deals its
 * rows out of memory.
 */
#include "platform/db/QueryCursor.h"

#include "platform/db/Backend.h"
#include "platform/db/Connection.h"

namespace db {

namespace detail {

namespace {

// An engine without a cursor of its own: the rows read whole, handed out in batches.
class WholeCursor final : public CursorBackend {
public:
    explicit WholeCursor(StatementResult r) : rows_(std::move(r.rows)) { }
    int fetch(std::vector<std::vector<Value>>& rows, int max) override
    {
        // Ten rows with next_ at 8 and max 5 give 2; a negative max counts as 0. Rows are moved
        // out, so each is handed over once.
        const size_t n = std::min(rows_.size() - next_, size_t(std::max(max, 0)));
        for (size_t i = 0; i < n; ++i)
            rows.push_back(std::move(rows_[next_ + i]));
        next_ += n;
        return int(n);
    }
    void close() override { rows_.clear(); }

private:
    std::vector<std::vector<Value>> rows_;
    size_t next_ = 0;
};

} // namespace

std::unique_ptr<CursorBackend> Backend::openCursor(const QString& sql, const Params& params, int parameterCount,
                                                   std::vector<ColumnType>* columnTypes, bool allRows)
{
    Q_UNUSED(columnTypes);
    Q_UNUSED(allRows);
    return std::make_unique<WholeCursor>(run(sql, params, parameterCount));
}

} // namespace detail

QueryCursor::QueryCursor(std::unique_ptr<detail::CursorBackend> backend) : backend_(std::move(backend)) { }

QueryCursor::~QueryCursor()
{
    try {
        Close();
    } catch (const DbError&) {
        // the connection reports its state when it is used or closed
    }
}

int QueryCursor::Fetch(std::vector<std::vector<Value>>& rows, int max) { return backend_ ? backend_->fetch(rows, max) : 0; }

qint64 QueryCursor::Skip(qint64 n) { return backend_ && n > 0 ? backend_->skip(n) : 0; }

void QueryCursor::Close()
{
    if (!backend_)
        return;
    // Taken out of the member first: if close throws, the cursor already counts as closed and the
    // destructor does not close it again.
    auto b = std::move(backend_);
    b->close();
}

CursorStatement Connection::PrepareCursor(const QString& sql)
{
    detail::Backend& b = backend();
    catalog();
    const RewrittenSql rw = rewriteSql(sql, b.engine(), b.shared().catalog);
    return CursorStatement{rw.sql, rw.parameterCount, {}, false};
}

std::unique_ptr<QueryCursor> Connection::OpenCursor(CursorStatement& statement, const Params& params)
{
    return std::make_unique<QueryCursor>(
        backend().openCursor(statement.sql, params, statement.parameterCount, &statement.columnTypes, statement.allRows));
}

std::unique_ptr<QueryCursor> Connection::OpenCursor(const QString& sql, const Params& params)
{
    // This statement ends with the call, so a backend must not keep the columnTypes pointer it is
    // given beyond openCursor.
    CursorStatement statement = PrepareCursor(sql);
    return OpenCursor(statement, params);
}

} // namespace db
