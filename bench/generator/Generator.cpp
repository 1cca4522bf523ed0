/*
 * Builds a benchmark database and keeps finished ones for reuse. CachedOfficeFile looks for a
 * finished file under a name made by OfficeKey and, when there is none, creates a database file
 * and has GenerateOffice fill it. GenerateOffice works in a fixed order: missing tables,
 * installation rows, reference rows, the big tables, and last the secondary indexes. The indexes
 * held back by createMissingTables must reach that last step, or the new tables stay without them.
 */
#include "generator/Generator.h"

#include "generator/Office.h"
#include "generator/RowParts.h"
#include "generator/TableWriter.h"

#include "platform/db/Connection.h"
#include "platform/db/Create.h"
#include "platform/db/Error.h"
#include "schema/Schema.h"
#include "schema/SeedRows.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace benchgen {

namespace {

// Bumped whenever the generated rows or the tables' indexes change, so that cached files are made again.
constexpr int Revision = 4;

// Brackets let the name hold spaces, as in [Work Schedules]. The table must already exist, so this
// runs after createMissingTables.
bool isEmpty(db::Connection& c, const QString& table)
{
    return c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [") + table + u']').toLong() == 0;
}

// The tables of the current schema that are missing, made without their
// secondary indexes; returns those indexes, to be built after the load.
QList<QPair<QString, db::IndexDef>> createMissingTables(db::Connection& c)
{
    // every test first: each table made reloads the catalog at the next test
    QList<db::TableDef> missing;
    for (const db::TableDef& def : schema::databaseAt(schema::Database::Main, schema::Current))
        if (!c.TableExists(def.name))
            missing << def;
    QList<QPair<QString, db::IndexDef>> later;
    for (const db::TableDef& def : std::as_const(missing)) {
        db::TableDef bare = def;
        // Primary indexes go back in with the table; the others wait, so that the load does not
        // have to update them row by row.
        bare.indexes.clear();
        for (const db::IndexDef& i : def.indexes) {
            if (i.primary)
                bare.indexes.append(i);
            else
                later.append({def.name, i});
        }
        c.CreateTable(bare);
    }
    // Only tables made here contribute; one that already existed keeps the indexes it has.
    return later;
}

// The rows a new installation starts with, in the tables that have none.
void writeInstallationRows(db::Connection& c)
{
    // Remembers whether a table was empty before its first seed row. Asking again after an insert
    // would give false, and a table with three seed rows would get just the first.
    QHash<QString, bool> empty;
    for (const schema::SeedRow& row : schema::seedRows(schema::Database::Main, detail::at(detail::windowStart(), 8))) {
        auto it = empty.find(row.table);
        if (it == empty.end())
            it = empty.insert(row.table, isEmpty(c, row.table));
        if (!*it)
            continue;
        QStringList names, marks;
        db::Params values;
        for (const auto& [column, value] : row.values) {
            names << u'[' + column + u']';
            marks << QStringLiteral("?");
            values.push_back(value);
        }
        // Names cannot be bound as parameters, so they go into the text; the values are bound, in
        // the same order as the names and marks.
        c.Execute(QStringLiteral("INSERT INTO [") + row.table + QStringLiteral("] (") + names.join(QStringLiteral(", "))
                      + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + u')',
                  values);
    }
}

} // namespace

void GenerateOffice(const QString& connectionString, const GenerateOptions& options)
{
    const Office office(options.seed, options.scale);
    db::Connection c;
    c.Open(connectionString);
    c.SetBatchMode(true);
    // DDL and the small tables in one transaction each: a commit per table
    // would cost a sync each
    c.BeginTransaction();
    const auto indexes = createMissingTables(c);
    c.CommitTransaction();

    const QList<TableRows> big{office.agencies(),      office.clients(),  office.cases(),
                               office.workSchedules(), office.payments(), office.restitutionPayments(),
                               office.criminalHistory()};
    // Checked before any row is written but after the new tables are committed, so a refusal
    // leaves those tables in place.
    for (const TableRows& t : big)
        if (!isEmpty(c, t.table))
            throw db::DbError(db::err::Command,
                              QStringLiteral("The table [%1] already holds rows; the generator fills an empty database.").arg(t.table));

    c.BeginTransaction();
    writeInstallationRows(c);
    // emptyReference keeps pointers into this list, so it must live until the reference rows are
    // written.
    const QList<TableRows> reference = office.referenceTables();
    // Tested after the installation rows, so a reference table filled by them is left alone.
    QList<const TableRows*> emptyReference;
    for (const TableRows& t : reference)
        if (isEmpty(c, t.table))
            emptyReference << &t;
    c.CommitTransaction();
    for (const TableRows* t : emptyReference)
        writeRows(c, *t, 0, t->count);
    for (const TableRows& t : big) {
        writeRows(c, t, 0, t.count, [&](qint64 done) {
            if (options.progress)
                options.progress(t.table, done, t.count);
        });
    }
    if (options.beforeIndexes)
        options.beforeIndexes();
    c.BeginTransaction();
    for (const auto& [table, index] : indexes)
        c.CreateIndex(table, index);
    c.CommitTransaction();
    c.Close();
}

QString OfficeKey(const GenerateOptions& options)
{
    // The scale is written with up to six significant digits: 1.0 becomes "1" and 0.01 stays
    // "0.01".
    return QStringLiteral("seed%1-scale%2-v%3-r%4")
        .arg(options.seed)
        .arg(options.scale, 0, 'g', 6)
        .arg(schema::Current.toString())
        .arg(Revision);
}

QString sqliteConnectionString(const QString& path)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=False").arg(path);
}

QString CachedOfficeFile(const GenerateOptions& options, const QString& cacheFolder)
{
    const QDir dir(cacheFolder.isEmpty() ? defaultCacheFolder() : cacheFolder);
    if (!dir.mkpath(QStringLiteral(".")))
        throw db::DbError(db::err::Command, QStringLiteral("Cannot make the cache folder '%1'.").arg(dir.path()));
    const QString path = dir.filePath(QStringLiteral("office-") + OfficeKey(options) + QStringLiteral(".MDB"));
    // the marker is written last: a file without it is an interrupted run
    const QString marker = path + QStringLiteral(".complete");
    if (QFileInfo::exists(path) && QFileInfo::exists(marker))
        return path;
    // A partly filled file cannot be continued, because GenerateOffice refuses big tables with
    // rows. The marker goes too: left behind, it would make the next interrupted run look
    // finished.
    for (const QString& stale : QStringList{path, path + QStringLiteral("-journal"), path + QStringLiteral("-lock"), marker})
        QFile::remove(stale);
    db::CreateDatabaseFile(path);
    GenerateOffice(sqliteConnectionString(path), options);
    QFile done(marker);
    if (!done.open(QIODevice::WriteOnly))
        throw db::DbError(db::err::Command, QStringLiteral("Cannot write '%1'.").arg(marker));
    return path;
}

} // namespace benchgen
