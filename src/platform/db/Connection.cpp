/*
 * Runs SQL text for a connection on a backend that it takes from a shared pool or opens itself,
 * and gives back on closing. Most statements pass through the database's shared catalog, which
 * supplies the rewrite into the engine's SQL and is marked stale again when DDL runs. Two kinds of
 * transaction live side by side: real ones on the backend, and edit sessions whose writes are
 * committed as they go and undone from recorded row images. Recordsets register here, so that
 * closing and rolling back can reach them. A connection must be open before statements run,
 * otherwise backend() throws.
 */
#include "platform/db/Connection.h"

#include "platform/db/Backend.h"
#include "platform/db/ConnectionHold.h"
#include "platform/db/EditSession.h"
#include "platform/db/LayerSettings.h"
#include "platform/db/Pool.h"
#include "platform/db/ReadAfterCommit.h"
#include "platform/db/Recordset.h"
#include "platform/db/SqlTokenizer.h"

#include <QRegularExpression>

#include <algorithm>

namespace db {

using detail::Backend;
using detail::RowImage;

int ResultTable::columnIndex(QStringView name) const { return columnIndex(columns, name); }

// Compares without regard to ASCII case; with duplicate column names the first one wins, and -1
// means there is none.
int ResultTable::columnIndex(const QStringList& columns, QStringView name)
{
    for (int i = 0; i < columns.size(); ++i)
        if (Catalog::sameName(columns[i], name))
            return i;
    return -1;
}

Connection::Connection() = default;

Connection::~Connection()
{
    // An exception that left a destructor would end the program, so errors from closing are
    // dropped here.
    try {
        Close();
    } catch (...) {
    }
}

void Connection::Open(const QString& connectionString, bool exclusive)
{
    if (backend_)
        Close();
    Open(ConnectionInfo::parse(connectionString), exclusive);
    // Set last, because the overload called above clears it.
    connectionString_ = connectionString;
}

void Connection::Open(const ConnectionInfo& info, bool exclusive)
{
    if (backend_)
        Close();
    connectionString_.clear();
    info_ = info;
    const QString key = detail::databaseKey(info_);
    key_ = key;
    std::unique_ptr<Backend> b;
    // A held backend was put aside by Close without being released, so it is taken over as it
    // stands, with no acquire. An exclusive open skips this and has to acquire for itself.
    if (!exclusive) {
        if ((b = detail::pool().takeHeld(key))) {
            exclusive_ = false;
            backend_ = std::move(b);
            return;
        }
    }
    // what this program's idle connections gave back has reached the server
    if (exclusive)
        detail::pool().settle(key);
    // Only the first attempt of a shared open draws on the pool. When acquire refuses it with
    // ReplacedMarker, the pool is flushed for this key and the next attempts open a new backend.
    // Attempts run from 0 to 3, so the fourth refusal reaches the caller, as does any other error
    // at once.
    for (int attempt = 0;; ++attempt) {
        if (exclusive || attempt > 0) {
            b = info_.engine == Engine::Sqlite ? detail::openSqlite(info_) : detail::openPostgres(info_);
            // Backends of one database use one shared state, so a catalog loaded through one
            // serves the others and an invalidation reaches them all.
            b->setShared(detail::pool().shared(key));
        } else {
            b = detail::pool().take(info_, key);
        }
        try {
            b->acquire(exclusive); // throws when refused; b is dropped
            break;
        } catch (const DbError& e) {
            if (e.nativeError() != detail::ReplacedMarker || attempt >= 3)
                throw;
            detail::pool().flush(key);
        }
    }
    // Set only after acquire has succeeded: an open that fails leaves backend_ null, and IsOpen
    // stays false.
    exclusive_ = exclusive;
    backend_ = std::move(b);
}

void Connection::Close()
{
    if (!backend_)
        return;
    // The loop runs over a copy, because a recordset that unregisters itself while it is being
    // closed would change recordsets_ under the iteration.
    const auto open = recordsets_;
    for (Recordset* rs : open)
        rs->connectionClosing();
    recordsets_.clear();
    session_.reset(); // an edit session that was never committed keeps its writes
    sessionEndsAtCommit_ = false;
    // Moved out before anything below can throw, so the connection counts as closed whatever
    // happens to the release, and a second Close does nothing.
    std::unique_ptr<Backend> b = std::move(backend_);
    // While a ConnectionHold is alive, a shared backend that can be reused as it is skips the
    // release and waits under its key for the next Open.
    if (!exclusive_ && detail::pool().holding() && b->reusableAsIs()) {
        detail::pool().hold(key_, std::move(b));
        return;
    }
    // Asked before the release, since afterwards the transaction and its schema flag can no longer
    // be relied on.
    if (b->inTransaction() && b->schemaChanged())
        b->shared().invalidate(); // the release rolls it back, with its DDL
    try {
        b->release();
        if (exclusive_)
            b->settle(); // the gate is free when Close returns, not when the server gets to it
    } catch (...) {
        return; // a backend that cannot be reset is not reused
    }
    // An exclusive backend does not go back to the pool; it is destroyed when b leaves scope.
    if (!exclusive_)
        detail::pool().give(key_, std::move(b));
}

bool Connection::IsOpen() const { return backend_ != nullptr; }

ConnectionHold::ConnectionHold() { detail::pool().beginHold(); }

ConnectionHold::~ConnectionHold() { detail::pool().endHold(); }

Engine Connection::engine() const { return info_.engine; }

Backend& Connection::backend()
{
    // Methods that need the database come through here, so using a closed connection gives this
    // error instead of a null dereference.
    if (!backend_)
        throw DbError(err::Closed, QStringLiteral("Operation is not allowed when the object is closed."));
    return *backend_;
}

// Brings the shared catalog up to date and returns it: a full load the first time, a reload of
// just the stale tables after DDL, nothing otherwise. Kept rewrites are dropped with each reload,
// because they were made against the older names. The reference points into shared state, so
// pointers taken from it should not be kept across DDL.
const Catalog& Connection::catalog()
{
    Backend& b = backend();
    auto& sh = b.shared();
    if (!sh.catalogLoaded) {
        b.loadCatalog(sh.catalog);
        sh.catalogLoaded = true;
        sh.staleTables.clear();
        sh.rewrites.clear();
    } else if (!sh.staleTables.isEmpty()) {
        try {
            for (const QString& table : std::as_const(sh.staleTables))
                b.loadCatalogTable(sh.catalog, table);
        } catch (...) {
            // Some tables may already be new and others still old, so the whole state is given up
            // rather than used half refreshed.
            sh.invalidate();
            throw;
        }
        sh.staleTables.clear();
        sh.rewrites.clear();
    }
    return sh.catalog;
}

namespace {

// Goes by the engines' message texts: PostgreSQL says "does not exist", SQLite "no such column" or
// "no such table". Errors with a number other than err::Command do not count.
bool looksLikeUnknownName(const DbError& e)
{
    if (e.number() != err::Command)
        return false;
    const QString& d = e.description();
    return d.contains(QLatin1String("does not exist")) || d.contains(QLatin1String("no such column"))
           || d.contains(QLatin1String("no such table"));
}

// The RETURNING clause that gives back the IDs an INSERT of values adds
// ("" for a table without an ID column, or rows that come from a query).
QString returningId(Connection& c, const QString& sql)
{
    static const QRegularExpression values(QStringLiteral("\\bVALUES\\b"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression other(QStringLiteral("\\b(SELECT|RETURNING)\\b"), QRegularExpression::CaseInsensitiveOption);
    // The words are looked for in the whole text. When this gives "", executeDirect marks the ID
    // as pending and LastInsertId asks the server for it instead.
    if (!values.match(sql).hasMatch() || other.match(sql).hasMatch())
        return QString();
    // A table the catalog does not know, or one without an ID column, must not get the clause,
    // since the server would refuse the whole INSERT.
    const CatalogTable* table = c.catalog().table(analyzeStatement(sql).table);
    if (!table || !table->column(QStringLiteral("ID")))
        return QString();
    return QStringLiteral(" RETURNING ") + quoteIdentifier(QStringLiteral("ID"), Engine::Postgres);
}

// A statement that changes the schema (CREATE, ALTER or DROP first).
bool changesSchema(QStringView sql)
{
    // Takes the first run of letters after leading blanks and compares it whole: "  create table
    // T" gives "create" and counts, while "CREATED" does not.
    qsizetype i = 0;
    while (i < sql.size() && sql[i].isSpace())
        ++i;
    qsizetype end = i;
    while (end < sql.size() && sql[end].isLetter())
        ++end;
    const QStringView word = sql.mid(i, end - i);
    for (const QLatin1String ddl : {QLatin1String("CREATE"), QLatin1String("ALTER"), QLatin1String("DROP")})
        if (word.compare(ddl, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The one table whose columns a DDL statement (CREATE, ALTER or DROP first)
// changes, "" when its shape does not tell: a rename, several tables, a name
// in another schema, an index dropped by its own name, anything else.
QString tableChangedBy(QStringView sql)
{
    // Works on tokens, so a keyword inside a string or a quoted name is not taken for one. The
    // callers hand the result to invalidateTable, so any doubt has to end in "": a wrong single
    // name would leave another table's columns out of date in the catalog.
    std::vector<sql::Token> t;
    try {
        t = sql::tokenize(sql);
    } catch (const DbError&) {
        return {};
    }
    // Trailing semicolons would spoil the test below that the name in DROP TABLE is the last
    // token.
    while (!t.empty() && t.back().kind == sql::TokenKind::Semi)
        t.pop_back();
    const size_t n = t.size();
    auto word = [&](size_t i, QLatin1String w) {
        return i < n && t[i].kind == sql::TokenKind::Word && sql.mid(t[i].pos, t[i].len).compare(w, Qt::CaseInsensitive) == 0;
    };
    // Looked for at every position, because a rename touches two names. A column that is merely
    // called RENAME also gives "", which costs a wider reload and nothing else.
    for (size_t i = 0; i < n; ++i)
        if (word(i, QLatin1String("RENAME")))
            return {};
    // the name at i, not followed by a dot
    auto nameAt = [&](size_t i) -> QString {
        if (i >= n || (i + 1 < n && t[i + 1].kind == sql::TokenKind::Dot))
            return {};
        if (t[i].kind == sql::TokenKind::Word)
            return sql.mid(t[i].pos, t[i].len).toString();
        if (t[i].kind == sql::TokenKind::Bracket || t[i].kind == sql::TokenKind::DQuote)
            return sql::tokenInner(sql, t[i]);
        return {};
    };
    // Gives the position after an optional IF clause. In CREATE TABLE IF NOT EXISTS T the IF is
    // token 2 and the result is 5, the place of T. An IF that is not followed by the expected
    // words gives n, which makes the later tests fail and the answer "".
    auto afterIf = [&](size_t i, bool notExists) {
        if (!word(i, QLatin1String("IF")))
            return i;
        if (notExists)
            return word(i + 1, QLatin1String("NOT")) && word(i + 2, QLatin1String("EXISTS")) ? i + 3 : n;
        return word(i + 1, QLatin1String("EXISTS")) ? i + 2 : n;
    };
    auto open = [&](size_t i) { return i < n && t[i].kind == sql::TokenKind::LParen; };
    if (word(0, QLatin1String("CREATE")) && word(1, QLatin1String("TABLE"))) {
        const size_t i = afterIf(2, true);
        // The name has to be followed by a column list or AS. A name with a schema, as in a.T, has
        // a dot there instead and gives "".
        return open(i + 1) || word(i + 1, QLatin1String("AS")) ? nameAt(i) : QString();
    }
    if (word(0, QLatin1String("DROP")) && word(1, QLatin1String("TABLE"))) {
        const size_t i = afterIf(2, false);
        // Only a name that ends the statement counts: DROP TABLE A, B and DROP TABLE A CASCADE
        // both give "".
        return i + 1 == n ? nameAt(i) : QString();
    }
    if (word(0, QLatin1String("ALTER")) && word(1, QLatin1String("TABLE"))) {
        const size_t i = afterIf(2, false);
        // Other forms of ALTER TABLE are not followed and give "".
        const bool change =
            word(i + 1, QLatin1String("ADD")) || word(i + 1, QLatin1String("DROP")) || word(i + 1, QLatin1String("ALTER"));
        return change ? nameAt(i) : QString();
    }
    if (word(0, QLatin1String("CREATE"))
        && (word(1, QLatin1String("INDEX")) || (word(1, QLatin1String("UNIQUE")) && word(2, QLatin1String("INDEX"))))) {
        // The first ON leads to the table. In CREATE INDEX X ON T (C) it is token 3, the
        // parenthesis at 5 confirms the shape, and the name at 4 is returned.
        for (size_t i = 2; i < n; ++i)
            if (word(i, QLatin1String("ON")))
                return open(i + 2) || word(i + 2, QLatin1String("USING")) ? nameAt(i + 1) : QString();
    }
    return {};
}

// A statement that reads or writes rows only (INSERT, UPDATE, DELETE or SELECT first).
bool rowsOnly(QStringView sql)
{
    // The blank after the keyword is part of the match. Anything else, such as a statement that
    // starts with WITH, counts as one that may change more.
    const QStringView s = sql.trimmed();
    for (const QLatin1String w :
         {QLatin1String("INSERT "), QLatin1String("UPDATE "), QLatin1String("DELETE "), QLatin1String("SELECT ")})
        if (s.startsWith(w, Qt::CaseInsensitive))
            return true;
    return false;
}

// INSERT statements that give the ID themselves move the counter afterwards.
bool insertsExplicitId(const QString& sql)
{
    // Reads the column list in front of VALUES or SELECT: for INSERT INTO [T 1] ([ID], Name) the
    // second group is "[ID], Name", and the first entry without its brackets is ID. A statement
    // without a column list gives false.
    static const QRegularExpression re(QStringLiteral("^\\s*INSERT\\s+INTO\\s+(\\[[^\\]]+\\]|\\S+)\\s*\\(([^)]*)\\)"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(sql);
    if (!m.hasMatch())
        return false;
    const auto cols = m.captured(2).split(u',');
    for (QString c : cols) {
        c = c.trimmed();
        if (c.startsWith(u'[') && c.endsWith(u']'))
            c = c.mid(1, c.size() - 2);
        if (c.startsWith(u'"') && c.endsWith(u'"'))
            c = c.mid(1, c.size() - 2);
        if (c.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

namespace detail {
namespace {

// Runs a system text through the rewrite; reloads the catalog once when the
// text names something the cached catalog does not know.
template <class Run> auto runRewritten(Connection& c, const QString& sql, const QString& suffix, Run run)
{
    for (int attempt = 0;; ++attempt) {
        Backend& b = c.backend();
        // Called for its effect: it reloads stale tables and drops rewrites made from them before
        // the next lines ask for one.
        c.catalog();
        auto& sh = b.shared();
        RewrittenSql rw = sh.rewritten(sql, b.engine());
        if (!suffix.isEmpty()) {
            // The suffix has to belong to the same statement, so closing semicolons and blanks go
            // first: "VALUES (1); " becomes "VALUES (1)" and then takes the RETURNING clause.
            while (rw.sql.endsWith(u';') || (!rw.sql.isEmpty() && rw.sql.back().isSpace()))
                rw.sql.chop(1);
            rw.sql += suffix;
        }
        try {
            return run(b, rw);
        } catch (const DbError& e) {
            // The second try is made only outside a transaction, because PostgreSQL refuses
            // further statements in a transaction once one has failed. A second failure goes to
            // the caller.
            if (attempt == 0 && looksLikeUnknownName(e) && !b.inTransaction()) {
                sh.invalidate();
                continue;
            }
            throw;
        }
    }
}

} // namespace

// With commitAfter the statement and the commit go to the backend as one call; without it the
// transaction state is left to the caller.
StatementResult runText(Connection& c, const QString& sql, const Params& params, const QString& suffix, bool commitAfter)
{
    return runRewritten(c, sql, suffix, [&](Backend& b, const RewrittenSql& rw) {
        return commitAfter ? b.runAndCommit(rw.sql, params, rw.parameterCount) : b.run(rw.sql, params, rw.parameterCount);
    });
}

RecordsetResult runTextForRecordset(Connection& c, const QString& sql, const Params& params)
{
    return runRewritten(c, sql, QString(),
                        [&](Backend& b, const RewrittenSql& rw) { return b.runForRecordset(rw.sql, params, rw.parameterCount); });
}

StatementResult runInsertReadingBack(Connection& c, const QString& sql, const Params& params, const QString& table,
                                     const QString& columns)
{
    Backend& b = c.backend();
    if (b.engine() == Engine::Postgres) {
        // the server hands back exactly the rows this statement added (rows
        // that others commit meanwhile are theirs)
        StatementResult added = runText(c, sql, params, QStringLiteral(" RETURNING ") + columns);
        if (insertsExplicitId(sql))
            b.afterExplicitId(table);
        return added;
    }
    // writers take turns on the file: every row above the highest ID is this statement's
    const QString quoted = quoteIdentifier(table, b.engine());
    // With a highest ID of 41, an INSERT of two rows gives back 42 and 43. MAX over an empty table
    // is null and counts as 0. The read has to come before the INSERT.
    const Value before = runText(c, QStringLiteral("SELECT MAX(ID) FROM ") + quoted, {}).rows.at(0).at(0);
    const StatementResult inserted = runText(c, sql, params);
    StatementResult added = runText(c, QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + quoted
                                           + QStringLiteral(" WHERE ID > ? ORDER BY ID"),
                                    {Value(before.isNull() ? qint64(0) : before.toLong())});
    // The result returned is that of the SELECT, so the count and the last ID are carried over
    // from the INSERT.
    added.affected = inserted.affected;
    added.lastInsertId = inserted.lastInsertId;
    return added;
}
} // namespace detail

using detail::runText;

// A row a recordset added and has not read yet is read before this
// connection changes or rolls back anything: it shows what was stored.
void Connection::readAddedRows()
{
    for (Recordset* rs : recordsets_)
        rs->completeRow();
}

// Runs a statement that changes data. Inside an edit session, but outside a real transaction, it
// also records what is needed to undo the write: the new IDs of an INSERT, or the old values of
// the rows an UPDATE or DELETE reaches. In all other cases it passes straight to executeDirect.
long long Connection::Execute(const QString& sql, const Params& params)
{
    Backend& b = backend();
    readAddedRows();
    // The text is analysed only when a session is open and no transaction runs; otherwise the
    // shape keeps its defaults.
    const StatementShape shape = (session_ && !b.inTransaction()) ? analyzeStatement(sql) : StatementShape();
    const bool recordable = (shape.kind == StatementShape::Kind::Insert && !shape.table.isEmpty())
                            || ((shape.kind == StatementShape::Kind::Update || shape.kind == StatementShape::Kind::Delete) && shape.simple);
    if (!session_ || !recordable)
        return executeDirect(sql, params, false);

    // In an edit session: write in one short transaction and keep what the
    // rows held before.
    // before-images name the table in its canonical spelling
    const CatalogTable* known = catalog().table(shape.table);
    const QString table = known ? known->name : shape.table;
    const QString t = u'[' + table + u']';
    // the images reach the session only once the write is committed
    std::vector<RowImage> images;
    // The reads before and after, the write and the claims share this transaction, so the images
    // and the stored rows belong together.
    b.begin();
    try {
        long long affected = 0;
        if (shape.kind == StatementShape::Kind::Insert) {
            const auto added =
                detail::runInsertReadingBack(*this, sql, params, table, quoteIdentifier(QStringLiteral("ID"), b.engine()));
            affected = added.affected;
            for (const auto& row : added.rows)
                images.push_back(RowImage{RowImage::Kind::Inserted, table, row[0].toLong(), {}, {}, {}, {}});
        } else {
            // The SELECT of the old rows takes only the parameters of the WHERE clause. For UPDATE
            // T SET A = ?, B = ? WHERE ID = ? two come before it, so just the third is passed. The
            // min keeps the start inside a list that is too short.
            Params whereParams(params.begin() + std::min<size_t>(size_t(shape.parametersBeforeWhere), params.size()), params.end());
            const QString where = shape.whereClause.isEmpty() ? QString() : QStringLiteral(" WHERE ") + shape.whereClause;
            // Has to run before the write: afterwards the old values are gone, and the WHERE
            // clause may match other rows.
            const auto before = runText(*this, QStringLiteral("SELECT * FROM ") + t + where, whereParams);
            affected = runText(*this, sql, params).affected;
            int idCol = -1;
            for (int k = 0; k < before.columns.size() && idCol < 0; ++k)
                if (before.columns[k].compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0)
                    idCol = k;
            // Images are tied to rows by ID. For a table without that column idCol stays -1, and
            // the write is made without any images.
            if (idCol >= 0) {
                for (const auto& row : before.rows) {
                    const qint64 id = row[size_t(idCol)].toLong();
                    if (shape.kind == StatementShape::Kind::Delete) {
                        images.push_back(RowImage{RowImage::Kind::Deleted, table, id, before.columns, row, {}, {}});
                        continue;
                    }
                    // The new values are read from the table, because an expression such as SET A
                    // = A * 2 does not show them in the text or the parameters.
                    const auto after = runText(*this, QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" WHERE ID = ?"), {Value(id)});
                    if (after.rows.empty())
                        continue;
                    RowImage im{RowImage::Kind::Updated, table, id, {}, {}, {}, {}};
                    for (int c = 0; c < before.columns.size(); ++c) {
                        const Value& was = row[size_t(c)];
                        const Value& now = after.rows[0][size_t(c)];
                        // The kinds are compared as well, so a value that compares equal but is
                        // stored as another kind still counts as changed.
                        if (was == now && was.kind() == now.kind())
                            continue;
                        im.columns << before.columns[c];
                        im.before.push_back(was);
                        im.written.push_back(now);
                        im.types.push_back(int(before.types[size_t(c)]));
                    }
                    // A row the UPDATE left as it was gets no image, and so no claim either.
                    if (!im.columns.isEmpty())
                        images.push_back(std::move(im));
                }
            }
        }
        // the rows stay claimed until the session ends; the claims and the
        // commit go together
        std::vector<qint64> ids;
        ids.reserve(images.size());
        for (const RowImage& im : images)
            ids.push_back(im.id);
        session_->claimIfFree(b, table, ids, true);
        // Commits only if the transaction is still open after the claims.
        if (b.inTransaction())
            b.commit();
        // An INSERT of several rows leaves the ID of the last row read back, and LastInsertId then
        // has nothing to ask the server.
        if (shape.kind == StatementShape::Kind::Insert && !ids.empty()) {
            lastInsertId_ = ids.back();
            lastInsertPending_ = false;
        }
        for (RowImage& im : images)
            session_->record(std::move(im));
        return affected;
    } catch (...) {
        // Undoes the write together with its claims. The session has recorded nothing yet, so it
        // needs no repair.
        b.rollback();
        throw;
    }
}

// Runs a statement without recording images, and keeps the last inserted ID and the catalog state
// up to date. With commitAfter the open transaction ends here too.
long long Connection::executeDirect(const QString& sql, const Params& params, bool commitAfter)
{
    Backend& b = backend();
    const bool insert = sql.trimmed().startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive);
    if (insert && b.engine() == Engine::Postgres) {
        // the new row's ID comes back with the insert itself
        const QString returning = returningId(*this, sql);
        const bool explicitId = insertsExplicitId(sql);
        // For an explicit ID the commit is held back, so that the counter is moved inside the same
        // transaction; the commit below then ends it.
        detail::StatementResult r = runText(*this, sql, params, returning, commitAfter && !explicitId);
        lastInsertPending_ = returning.isEmpty();
        if (!returning.isEmpty() && !r.rows.empty())
            lastInsertId_ = r.rows.back().at(0).toLong();
        if (explicitId)
            b.afterExplicitId(analyzeStatement(sql).table);
        if (commitAfter && b.inTransaction())
            b.commit();
        return r.affected;
    }
    const bool ddl = !insert && changesSchema(sql);
    detail::StatementResult r = runText(*this, sql, params, QString(), commitAfter);
    // Postgres has returned above, so this is the ID that the other engine reports with the
    // statement.
    if (insert)
        lastInsertId_ = r.lastInsertId;
    // The note on the backend is what RollbackTransaction, a refused commit and Close ask for
    // later; invalidateTable marks the shared catalog at once.
    if (ddl) {
        // read again by every session; a rollback of the transaction reads it again too
        b.noteSchemaChange();
        b.shared().invalidateTable(tableChangedBy(sql));
    }
    return r.affected;
}

long long Connection::ExecuteAndCommit(const QString& sql, const Params& params)
{
    // Without an open transaction there is nothing to commit here, and Execute also takes care of
    // an edit session.
    if (!InTransaction())
        return Execute(sql, params);
    // The commit has to go through CommitTransaction in this case, since that releases the
    // session's claims along with it.
    if (sessionEndsAtCommit_) {
        const long long affected = executeDirect(sql, params, false);
        CommitTransaction();
        return affected;
    }
    return executeDirect(sql, params, true);
}

ResultTable Connection::Query(const QString& sql, const Params& params)
{
    detail::StatementResult r = runText(*this, sql, params);
    ResultTable t;
    t.columns = r.columns;
    t.types = std::move(r.types);
    t.rows = std::move(r.rows);
    return t;
}

QString Connection::ReadOnlyRefusal(const QString& sql, const Params& params)
{
    Backend& b = backend();
    const Catalog& cat = catalog();
    const RewrittenSql rw = rewriteSql(sql, b.engine(), cat);
    return b.readOnlyRefusal(rw.sql, params, rw.parameterCount, cat.tableNames());
}

// Rewrites the text directly instead of through runRewritten, so an unknown name is reported at
// once, with no reload and no second run. The backend also gets the table names and the time
// limit.
ResultTable Connection::QueryReadOnly(const QString& sql, const Params& params, int timeoutSeconds)
{
    Backend& b = backend();
    const Catalog& cat = catalog();
    const RewrittenSql rw = rewriteSql(sql, b.engine(), cat);
    detail::StatementResult r = b.runReadOnly(rw.sql, params, rw.parameterCount, cat.tableNames(), timeoutSeconds);
    ResultTable t;
    t.columns = r.columns;
    t.types = std::move(r.types);
    t.rows = std::move(r.rows);
    return t;
}

namespace {

// The reads in the engine's SQL; one that cannot be rewritten is left out
// (it reports when it runs).
std::vector<detail::AheadRead> aheadReads(Connection& c, const std::vector<ReadAheadStatement>& reads)
{
    std::vector<detail::AheadRead> out;
    out.reserve(reads.size());
    for (const ReadAheadStatement& read : reads) {
        try {
            // The callback only stores the rewritten text and its parameters; nothing is sent yet.
            // The 0 is there because the helper returns what its callback returns.
            detail::runRewritten(c, read.sql, QString(), [&](Backend&, const RewrittenSql& rw) {
                out.push_back({rw.sql, read.params, rw.parameterCount});
                return 0;
            });
        } catch (const DbError&) {
        }
    }
    return out;
}

} // namespace

void Connection::ReadAhead(const std::vector<ReadAheadStatement>& reads)
{
    Backend& b = backend();
    // Reading ahead is optional: on another engine, with no reads or inside a transaction it does
    // nothing, and the reads simply run when they are asked for.
    if (b.engine() != Engine::Postgres || reads.empty() || b.inTransaction())
        return;
    b.sendReadsAhead(aheadReads(*this, reads));
}

void ReadAheadAfterCommit(Connection& c, const std::vector<ReadAheadStatement>& reads)
{
    Backend& b = c.backend();
    if (b.engine() != Engine::Postgres || reads.empty() || !detail::pool().holding())
        return;
    // With no transaction open there is no commit to wait for, so the reads are sent at once;
    // otherwise the backend keeps them until after the commit.
    if (!b.inTransaction()) {
        b.sendReadsAhead(aheadReads(c, reads));
        return;
    }
    b.readAfterCommit(aheadReads(c, reads));
}

void ReadAhead(const QString& connectionString, const std::vector<ReadAheadStatement>& reads)
{
    if (!detail::pool().holding() || reads.empty())
        return;
    try {
        if (ConnectionInfo::parse(connectionString).engine != Engine::Postgres)
            return;
        // The local connection closes at the end of this block. As a ConnectionHold is active,
        // Close can put its backend aside with the reads under way, and the next Open of the same
        // database takes it over.
        Connection c;
        c.Open(connectionString);
        c.ReadAhead(reads);
    } catch (const DbError&) {
        // the reads run and report in their turn
    }
}

Value Connection::QueryValue(const QString& sql, const Params& params)
{
    detail::StatementResult r = runText(*this, sql, params);
    // No row gives a null value, so the caller cannot tell it from a stored NULL.
    if (r.rows.empty() || r.rows[0].empty())
        return Value();
    return r.rows[0][0];
}

// Rewrites the text once and runs it for each parameter list in a single transaction, so the rows
// are stored together or not at all. The counter is moved once, after the last row. No images go
// to an edit session.
void Connection::ExecuteBatch(const QString& sql, const std::vector<Params>& rows)
{
    Backend& b = backend();
    readAddedRows();
    catalog();
    const RewrittenSql rw = rewriteSql(sql, b.engine(), b.shared().catalog);
    detail::withinTransaction(b, [&] {
        b.runMany(rw.sql, rows, rw.parameterCount);
        if (b.engine() == Engine::Postgres && insertsExplicitId(sql))
            b.afterExplicitId(analyzeStatement(sql).table);
    });
}

qint64 Connection::LastInsertId()
{
    if (lastInsertPending_ && backend_ && backend_->engine() == Engine::Postgres) {
        // Cleared before asking, so the server is asked at most once for an insert. If lastval()
        // fails, the ID known so far is returned.
        lastInsertPending_ = false;
        try {
            lastInsertId_ = backend_->run(QStringLiteral("SELECT lastval()"), {}, 0).rows.at(0).at(0).toLong();
        } catch (const DbError&) {
        }
    }
    return lastInsertId_;
}

// Starts an edit session, not a transaction of the database: writes are committed one by one and
// undone from their images. A session that is already open is replaced. The call to backend() is
// there to throw on a closed connection.
void Connection::BeginTrans()
{
    backend();
    session_ = std::make_unique<detail::EditSession>();
}

void Connection::CommitTrans()
{
    backend();
    if (!session_)
        return;
    // The writes are already committed, so only the claims are left to give back. The session is
    // over even if releasing them fails.
    const std::unique_ptr<detail::EditSession> s = std::move(session_);
    sessionEndsAtCommit_ = false;
    try {
        backend_->releaseClaims(sessionReleases(*s));
    } catch (const DbError&) {
    }
}

// The rows the session wrote are claimed until it ends; a claim that a
// recordset's pending edit holds stays with that edit.
std::vector<QPair<QString, qint64>> Connection::sessionReleases(const detail::EditSession& session) const
{
    std::vector<QPair<QString, qint64>> release;
    for (const auto& key : session.claims()) {
        bool editing = false;
        // The ID and the table key must both match: an edit of row 7 in one table does not keep
        // the claim on row 7 of another.
        for (const Recordset* rs : recordsets_)
            editing = editing || (rs->claimed_ && rs->claimedId_ == key.second && detail::claimKey(rs->baseTable_) == key.first);
        if (!editing)
            release.push_back(key);
    }
    return release;
}

// Inside a transaction the session has to last until the data is committed, so only a flag is set,
// and CommitTransaction releases the claims together with the commit. RollbackTransaction clears
// the flag and leaves the session open.
void Connection::CommitTransAtCommit()
{
    if (!InTransaction()) {
        CommitTrans();
        return;
    }
    sessionEndsAtCommit_ = session_ != nullptr;
}

void Connection::RollbackTrans()
{
    Backend& b = backend();
    if (!session_)
        return;
    // pending edits of this connection's recordsets end first
    for (Recordset* rs : recordsets_)
        if (rs->editMode() != EditMode::None)
            rs->CancelUpdate();
    // a restore that fails keeps the images (and the claims): it may be tried
    // again; one that committed has nothing left to keep, as after a commit
    session_->rollback(b);
    // Reached only when the restore did not throw; it drops the session and gives its claims back.
    CommitTrans();
    // Open recordsets may still show values that have just been undone, so they are read again.
    for (Recordset* rs : recordsets_)
        if (rs->IsOpen())
            rs->Requery();
}

bool Connection::InEditSession() const { return session_ != nullptr; }

// This is a real transaction of the database, unlike the edit session that BeginTrans starts.
void Connection::BeginTransaction() { backend().begin(); }

void Connection::CommitTransaction()
{
    Backend& b = backend();
    if (!sessionEndsAtCommit_ || !session_) {
        sessionEndsAtCommit_ = false;
        try {
            b.commit();
        } catch (...) {
            // a COMMIT the server refused ended the transaction with its DDL
            if (!b.inTransaction() && b.schemaChanged())
                b.shared().invalidate();
            throw;
        }
        return;
    }
    sessionEndsAtCommit_ = false;
    // Commit and release of the claims are one call. If it throws, session_ is still there, and
    // CommitTrans or RollbackTrans can end it.
    b.commitReleasing(sessionReleases(*session_));
    session_.reset();
}

void Connection::RollbackTransaction()
{
    Backend& b = backend();
    readAddedRows();
    sessionEndsAtCommit_ = false;
    // Asked before the rollback, which ends the transaction that the answer is about.
    const bool schemaChanged = b.inTransaction() && b.schemaChanged();
    b.rollback();
    // DDL inside the transaction went with it: the catalog is read again
    // (a rollback of writes alone leaves every session's prepared texts)
    if (schemaChanged)
        b.shared().invalidate();
}
bool Connection::InTransaction() const { return backend_ && backend_->inTransaction(); }

void Connection::HoldTablesOf(const QString& sql)
{
    Backend& b = backend();
    // Where one writer holds the whole database, its tables need no locks of their own.
    if (b.dialect().writerHoldsDatabase())
        return;
    if (!b.inTransaction())
        throw DbError(err::Command, QStringLiteral("Tables can be held only inside a transaction."));
    QStringList tables;
    // Each word or quoted name that matches a table counts, wherever it stands in the text. An
    // alias or column that shares a table's name therefore holds that table too, which is more
    // than needed but not less.
    const std::vector<sql::Token> tokens = sql::tokenize(sql);
    for (const sql::Token& t : tokens) {
        if (t.kind != sql::TokenKind::Word && t.kind != sql::TokenKind::Bracket && t.kind != sql::TokenKind::DQuote)
            continue;
        const QString name = t.kind == sql::TokenKind::Word ? sql.mid(t.pos, t.len) : sql::tokenInner(sql, t);
        if (const CatalogTable* table = catalog().table(name)) {
            const QString quoted = b.dialect().quote(table->name);
            if (!tables.contains(quoted))
                tables << quoted;
        }
    }
    if (tables.isEmpty())
        return;
    // A short wait, longer than the server's deadlock_timeout (1 s): an
    // autovacuum of a held table cancels itself after that, while a NOWAIT
    // would find the table busy for as long as the vacuum runs.
    const int waitMs = std::min(layerSettings().holdTablesWaitMs, std::max(layerSettings().commandTimeoutSeconds * 1000 - 200, 100));
    // The wait ends 200 ms before the command timeout at the latest, so the lock wait gives up
    // first: with a timeout of 2 seconds it is at most 1800 ms. That upper limit itself does not
    // fall below 100 ms.
    for (const QString& statement : b.dialect().holdTables(tables, waitMs))
        b.run(statement, {}, 0);
}

// Locks a name and ID pair as one 64-bit number, with the hash of the name in the upper half and
// the low 32 bits of the ID in the lower: ID 5 gives the hash shifted by 32, plus 5. Two names
// with the same hash share their locks, which can only cause extra waiting.
void Connection::LockInTransaction(const QString& name, qint64 id, int waitMs)
{
    Backend& b = backend();
    if (!b.inTransaction())
        throw DbError(err::Command, QStringLiteral("A key can be locked only inside a transaction."));
    if (b.dialect().writerHoldsDatabase())
        return;
    // the one-number key space, apart from the row claims' two-number one
    const qint64 key = (qint64(detail::fnv1a32(name.toUtf8())) << 32) | quint32(id);
    // nothing is read from them: they go with the transaction's next exchange
    if (waitMs > 0)
        b.runLater(b.dialect().lockWait(waitMs), {}, 0);
    // Queued after the wait limit, so the limit is already in force when the lock is asked for.
    b.runLater(b.dialect().keyLock(), {Value(qint64(key))}, 1);
}

void Connection::ExecuteWithNext(const QString& sql, const Params& params)
{
    Backend& b = backend();
    if (!b.inTransaction()) {
        Execute(sql, params);
        return;
    }
    readAddedRows();
    // The callback only queues the statement. No row count comes back, and an error from the
    // server shows at a later call, where the second try in runRewritten no longer applies.
    detail::runRewritten(*this, sql, QString(), [&](detail::Backend& back, const RewrittenSql& rw) {
        back.runLater(rw.sql, params, rw.parameterCount);
        return 0;
    });
}

void Connection::SetBatchMode(bool on)
{
    backend().setCommandTimeout(on ? 0 : layerSettings().commandTimeoutSeconds);
}

void Connection::SetPageCacheKib(int kib) { backend().setPageCacheKib(kib); }

bool Connection::TableExists(const QString& table)
{
    const CatalogTable* t = catalog().table(table);
    // The lookup ignores case but the answer does not: for a table stored as Orders, "orders"
    // gives false.
    return t && t->name == table;
}

bool Connection::FieldExists(const QString& table, const QString& column)
{
    const CatalogTable* t = catalog().table(table);
    if (!t || t->name != table)
        return false;
    const CatalogColumn* c = t->column(column);
    return c && c->name == column;
}

std::optional<ColumnType> Connection::FieldType(const QString& table, const QString& column)
{
    if (!FieldExists(table, column))
        return std::nullopt;
    // FieldExists has just found the column, so the lookup does not return null here.
    return catalog().column(table, column)->type;
}

bool Connection::IndexExists(const QString& table, const QString& logicalIndex)
{
    if (!TableExists(table))
        return false;
    const QString physical = physicalIndexName(table, logicalIndex);
    // Primary key indexes are listed separately by the backend, so both lists have to be searched.
    return backend().physicalIndexes(table).contains(physical) || backend().primaryKeyIndexes(table).contains(physical);
}

bool Connection::IndexIsPrimaryKey(const QString& table, const QString& logicalIndex)
{
    return TableExists(table) && backend().primaryKeyIndexes(table).contains(physicalIndexName(table, logicalIndex));
}

QStringList Connection::IndexNames(const QString& table)
{
    QStringList names;
    if (!TableExists(table))
        return names;
    const QString prefix = table + u'.';
    QStringList physical = backend().physicalIndexes(table);
    // A primary key index missing from the general list is put in front; one already there is not
    // listed twice.
    for (const QString& p : backend().primaryKeyIndexes(table))
        if (!physical.contains(p))
            physical.prepend(p);
    // Physical names carry the table as a prefix: for table T, "T.ByDate" becomes "ByDate". A name
    // without the prefix stays as it is.
    for (const QString& p : physical)
        names << (p.startsWith(prefix) ? p.mid(prefix.size()) : p);
    return names;
}

QList<IndexDef> Connection::IndexDefinitions(const QString& table)
{
    QList<IndexDef> out;
    if (!TableExists(table))
        return out;
    const QString prefix = table + u'.';
    for (IndexDef d : backend().indexDefinitions(table)) {
        if (d.name.startsWith(prefix))
            d.name = d.name.mid(prefix.size());
        // An empty list stands for all columns ascending, so {false, false} and {} come out the
        // same and definitions can be compared.
        if (!std::any_of(d.descending.begin(), d.descending.end(), [](bool b) { return b; }))
            d.descending.clear();
        out << d;
    }
    // Sorted by name, so the result does not depend on the order in which the engine lists its
    // indexes.
    std::sort(out.begin(), out.end(), [](const IndexDef& a, const IndexDef& b) { return a.name < b.name; });
    return out;
}

// Runs the statements of one schema change as a unit and then marks the catalog stale. It opens
// its own transaction unless the caller has one; in that case a failure is only passed on, and the
// rollback stays with the caller.
static void runDdl(Connection& c, const QStringList& statements)
{
    Backend& b = c.backend();
    const bool own = !b.inTransaction();
    if (own)
        b.begin();
    b.noteSchemaChange();
    // the one table the statements change, "" when they may change more
    QString changed;
    bool known = true;
    // Works out whether a single table is affected. Two statements on T, in whatever case, keep
    // known true. A rebuild that creates another table and then drops T names two tables, so known
    // turns false and stays so.
    for (const QString& s : statements) {
        if (!changesSchema(s)) {
            // the rows a rebuilt table takes over; anything else may change more
            known = known && rowsOnly(s);
            continue;
        }
        const QString table = tableChangedBy(s);
        if (table.isEmpty() || (!changed.isEmpty() && !Catalog::sameName(changed, table)))
            known = false;
        changed = table;
    }
    try {
        for (const QString& s : statements) {
            try {
                b.run(s, {}, 0);
            } catch (DbError& e) {
                // Adds the failing statement to the error, since a change may consist of several.
                e.setStatement(s);
                throw;
            }
        }
        if (own)
            b.commit();
    } catch (...) {
        if (own)
            b.rollback();
        // After a failure it is not certain which statements still count, so the whole catalog is
        // given up, not just one table.
        b.shared().invalidate();
        throw;
    }
    b.shared().invalidateTable(known ? changed : QString());
}

void Connection::CreateTable(const TableDef& table) { runDdl(*this, backend().createTableSql(table)); }

void Connection::DropTable(const QString& table)
{
    runDdl(*this, {QStringLiteral("DROP TABLE ") + quoteIdentifier(table, engine())});
}

void Connection::AddColumn(const QString& table, const ColumnDef& column)
{
    runDdl(*this, backend().addColumnSql(table, column));
}

void Connection::DropColumn(const QString& table, const QString& column)
{
    // indexes on the column go first
    QStringList statements;
    runDdl(*this, backend().dropColumnSql(table, column));
}

void Connection::AlterColumn(const QString& table, const ColumnDef& column)
{
    runDdl(*this, backend().alterColumnSql(table, column));
}

void Connection::CreateIndex(const QString& table, const IndexDef& index)
{
    // A primary key is added through its own SQL instead of that of a plain index, and DropIndex
    // makes the same distinction.
    runDdl(*this, index.primary ? backend().addPrimaryKeySql(table, index) : backend().createIndexSql(table, index));
}

void Connection::DropIndex(const QString& table, const QString& logicalIndex)
{
    const QString physical = physicalIndexName(table, logicalIndex);
    runDdl(*this, {IndexIsPrimaryKey(table, logicalIndex) ? backend().dropPrimaryKeySql(table, physical)
                                                          : backend().dropIndexSql(physical)});
}

void Connection::InsertWithId(const QString& given, qint64 id)
{
    const CatalogTable* known = catalog().table(given);
    const QString table = known ? known->name : given;
    Backend& b = backend();
    const Engine e = b.engine();
    // Goes straight to the backend without the rewrite, so the names are quoted and the
    // placeholder is written for the engine here.
    b.run(QStringLiteral("INSERT INTO ") + quoteIdentifier(table, e) + QStringLiteral(" (") + quoteIdentifier(QStringLiteral("ID"), e)
              + QStringLiteral(") VALUES (") + detail::placeholder(b, 1) + u')',
          {Value(id)}, 1);
    b.afterExplicitId(table);
    if (session_) {
        // The new row is claimed and recorded like one from Execute, so that a rollback of the
        // session removes it.
        session_->claimIfFree(b, table, id);
        session_->record(RowImage{RowImage::Kind::Inserted, table, id, {}, {}, {}, {}});
    }
}

void Connection::ResetCounter(const QString& table, qint64 nextId) { backend().resetCounter(table, nextId); }

QStringList Connection::ConnectedComputers()
{
    Backend& b = backend();
    // Lets the connections that this program gave back finish on the server before the list is
    // read.
    detail::pool().settle(key_);
    return b.connectedComputers();
}

// The list does not own the recordsets. Each has to unregister before it is destroyed, because
// closing, rolling back and Execute follow these pointers.
void Connection::registerRecordset(Recordset* rs) { recordsets_.push_back(rs); }

void Connection::unregisterRecordset(Recordset* rs)
{
    recordsets_.erase(std::remove(recordsets_.begin(), recordsets_.end(), rs), recordsets_.end());
}

} // namespace db
