// Tables made once and copied: a test's database that has no tables yet is
// replaced by a copy of a template holding the tables it asks for, keyed by
// a digest of their shapes.
#include "support/DbTest.h"

#include "support/DatabaseCopies.h"

#include "platform/db/Backend.h"
#include "platform/db/Connection.h"
#include "platform/db/Create.h"
#include "platform/db/Error.h"
#include "platform/db/Pool.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace testenv {

QByteArray shapeDigest(const QList<db::TableDef>& tables)
{
    QByteArray text;
    const auto add = [&text](const QString& s) { text += s.toUtf8() + '\x1f'; };
    for (const db::TableDef& t : tables) {
        add(QStringLiteral("table ") + t.name);
        for (const db::ColumnDef& c : t.columns) {
            add(c.name);
            add(QString::number(int(c.type)) + u' ' + QString::number(c.width) + (c.nullable ? u'N' : u'-'));
            add(c.defaultValue
                    ? QStringLiteral("=") + c.defaultValue->toString() + u' ' + QString::number(int(c.defaultValue->kind()))
                    : QStringLiteral("no default"));
        }
        for (const db::IndexDef& i : t.indexes) {
            add(QStringLiteral("index ") + i.name);
            add(i.columns.join(u','));
            for (bool d : i.descending)
                add(d ? QStringLiteral("desc") : QStringLiteral("asc"));
            add(QString::number(int(i.unique)) + QString::number(int(i.primary)));
        }
    }
    return QCryptographicHash::hash(text, QCryptographicHash::Sha1).toHex().left(20);
}

namespace {

void createOneByOne(const QString& connectionString, const QList<db::TableDef>& tables)
{
    db::Connection c;
    c.Open(connectionString);
    for (const db::TableDef& t : tables)
        c.CreateTable(t);
}

// Read from the file itself: the layer's connection would leave its mark.
bool fileHasTables(const QString& file)
{
    sqlite3* h = nullptr;
    sqlite3_stmt* st = nullptr;
    bool has = true;
    if (sqlite3_open_v2(QFile::encodeName(file).constData(), &h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK
        && sqlite3_prepare_v2(h, "SELECT 1 FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr) == SQLITE_OK)
        has = sqlite3_step(st) != SQLITE_DONE;
    sqlite3_finalize(st);
    sqlite3_close_v2(h);
    return has;
}

void closeIdleConnections(const QString& connectionString)
{
    db::detail::pool().flush(db::detail::databaseKey(db::ConnectionInfo::parse(connectionString)));
}

// The server template with these tables: made under a name of its own from
// the cluster's template and renamed when whole, so that no process copies a
// half-made one; a process that finds it made uses it.
QString serverTemplate(const QList<db::TableDef>& tables)
{
    static QHash<QByteArray, QString> known;
    const QByteArray digest = shapeDigest(tables);
    if (auto it = known.constFind(digest); it != known.constEnd())
        return *it;
    const QString name = QStringLiteral("corvane_tables_") + QString::fromLatin1(digest);
    if (!serverDatabaseExists(name)) {
        const QString mine = name + u'_' + QString::number(QCoreApplication::applicationPid());
        const QString mineCs = pgConnectionString(mine);
        copyServerDatabase(mine, pgTemplate());
        createOneByOne(mineCs, tables);
        closeIdleConnections(mineCs);
        publishServerDatabase(mine, name);
    }
    known.insert(digest, name);
    return name;
}

// The file with these tables, made once per process in a folder of its own
// (under a private name, renamed when whole).
QString fileTemplate(const QList<db::TableDef>& tables)
{
    static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/corvane-tables-XXXXXX"));
    const QString path = folder.filePath(QString::fromLatin1(shapeDigest(tables)) + QStringLiteral(".db"));
    if (QFile::exists(path))
        return path;
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    db::CreateDatabaseFile(part);
    const QString partCs = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;").arg(part);
    createOneByOne(partCs, tables);
    closeIdleConnections(partCs);
    if (!QFile::rename(part, path))
        throw db::DbError(db::err::Command, QStringLiteral("Cannot rename '%1'.").arg(part));
    return path;
}

// What the layer reads of a database's catalog when it first needs it: read
// from the first copy of a template and given to each later copy as it is
// made (a copy's tables, columns and, on the server, type and column numbers
// are the template's), so that a test's first statement does not read the
// engine's catalog again.
void giveCatalog(const QString& connectionString, const QString& templateName)
{
    struct Known {
        db::Catalog catalog;
        QHash<quint64, db::detail::SharedDatabase::AttributeColumn> columnByAttribute;
        QHash<quint32, db::ColumnType> typeByOid;
        quint32 citextOid = 0;
    };
    static QHash<QString, Known> known;
    db::detail::SharedDatabase& shared =
        *db::detail::pool().shared(db::detail::databaseKey(db::ConnectionInfo::parse(connectionString)));
    if (auto it = known.constFind(templateName); it != known.constEnd()) {
        shared.catalog = it->catalog;
        shared.columnByAttribute = it->columnByAttribute;
        shared.typeByOid = it->typeByOid;
        shared.citextOid = it->citextOid;
        shared.staleTables.clear();
        shared.rewrites.clear();
        shared.catalogLoaded = true;
        return;
    }
    db::Connection c;
    c.Open(connectionString);
    c.catalog();
    known.insert(templateName, {shared.catalog, shared.columnByAttribute, shared.typeByOid, shared.citextOid});
}

} // namespace

void createTables(const QString& connectionString, const QList<db::TableDef>& tables)
{
    if (tables.isEmpty())
        return;
    const db::ConnectionInfo info = db::ConnectionInfo::parse(connectionString);
    if (info.engine == db::Engine::Postgres) {
        const QString from = serverTemplate(tables);
        if (replaceServerDatabase(connectionString, from))
            giveCatalog(connectionString, from);
        else
            createOneByOne(connectionString, tables);
        return;
    }
    closeIdleConnections(connectionString);
    if (fileHasTables(info.file))
        return createOneByOne(connectionString, tables);
    const QString from = fileTemplate(tables);
    if (!QFile::remove(info.file) || !QFile::copy(from, info.file))
        throw db::DbError(db::err::Command, QStringLiteral("Cannot copy '%1' to '%2'.").arg(from, info.file));
    closeIdleConnections(connectionString);
    giveCatalog(connectionString, from);
}

} // namespace testenv
