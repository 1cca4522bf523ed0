#pragma once
// The raw engines the posting is measured against: one small executor over
// a sqlite3 handle (prepared statements kept per text) or a libpq connection
// (statements with $n parameters, batches pipelined as the data layer sends
// them). Texts are written once with "?" placeholders and double-quoted
// names, which both engines read. Failures throw std::runtime_error.
#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <variant>
#include <vector>

namespace benchposting {

using RawValue = std::variant<std::monostate, qint64, double, QByteArray>;
using RawParams = std::vector<RawValue>;
using RawCell = std::optional<QByteArray>;   // a column as text; nullopt for Null
using RawRows = std::vector<std::vector<RawCell>>;

class RawDb {
public:
    virtual ~RawDb() = default;
    virtual void exec(const char* sql) = 0;                   // BEGIN, COMMIT, ...
    virtual RawRows query(const QByteArray& sql, const RawParams& params = {}) = 0;
    virtual qint64 run(const QByteArray& sql, const RawParams& params = {}) = 0; // rows affected
    virtual void batch(const QByteArray& sql, const std::vector<RawParams>& rows) = 0;
    virtual bool isSqlite() const = 0;
    // Money as the engine binds it: a double on SQLite, numeric text on PostgreSQL.
    RawValue money(qint64 units) const;
};

std::unique_ptr<RawDb> openRawSqlite(const QString& path);
std::unique_ptr<RawDb> openRawPostgres(const QByteArray& conninfo);

} // namespace benchposting
