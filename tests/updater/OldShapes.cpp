#include "OldShapes.h"

#include "support/DatabaseCopies.h"
#include "support/DbTest.h"
#include "support/TestEnv.h"

#include "platform/db/Connection.h"
#include "platform/db/Create.h"
#include "platform/db/Error.h"
#include "platform/db/Maintenance.h"
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>

#include <libpq-fe.h>

namespace updatertest {

namespace {

void fill(const QString& connectionString, schema::Version v, bool parametersRow)
{
    db::Connection c;
    c.Open(connectionString);
    for (const db::TableDef& t : schema::databaseAt(schema::Database::Main, v))
        c.CreateTable(t);
    if (parametersRow) {
        c.InsertWithId(QStringLiteral("Parameters"), 1);
        c.Execute(QStringLiteral("UPDATE [Parameters] SET [Major Version Number] = ?, [Minor Version Number] = ?, [Revision "
                                 "Number] = 0 WHERE ID = 1"),
                  {db::Value(v.major), db::Value(v.minor)});
    }
}

QString fileConnection(const QString& path)
{
    return QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=%1;Persist Security Info=False").arg(path);
}

// The shape's name: its version, whether it has row 1, and a digest of its
// tables, so that a shape made by another build is never taken for it.
QString key(schema::Version v, bool parametersRow)
{
    return QStringLiteral("%1_%2%3_").arg(v.major).arg(v.minor).arg(parametersRow ? "" : "_norow")
           + QString::fromLatin1(testenv::shapeDigest(schema::databaseAt(schema::Database::Main, v)).left(12));
}

// The shapes: made once per run for every test program, each under a name
// of its own and renamed when whole, so that no program copies a half-made
// one; a program that finds one made uses it. The files go in the run's
// temporary folder, the server's templates stay with the run's cluster.
// A program reads a shape's own columns from a copy of its own, which goes
// when the program ends.
class Shapes {
public:
    ~Shapes()
    {
        if (copies_.isEmpty())
            return;
        PGconn* pg = PQconnectdb((testenv::pgConnInfo() + QStringLiteral(" dbname=postgres")).toUtf8().constData());
        for (const QString& name : std::as_const(copies_))
            PQclear(PQexec(pg, QByteArray("DROP DATABASE IF EXISTS \"" + name.toUtf8() + "\" WITH (FORCE)").constData()));
        PQfinish(pg);
    }

    // The file of the shape.
    QString file(schema::Version v, bool parametersRow)
    {
        const QString path =
            QDir::tempPath() + QStringLiteral("/corvane-shapes/") + key(v, parametersRow) + QStringLiteral(".mdb");
        if (QFile::exists(path))
            return path;
        QDir().mkpath(QFileInfo(path).path());
        const QString part = path + QStringLiteral(".part-") + QString::number(QCoreApplication::applicationPid());
        QFile::remove(part);
        db::CreateDatabaseFile(part);
        const QString cs = fileConnection(part);
        fill(cs, v, parametersRow);
        db::ForgetDatabaseCatalog(cs);
        if (!QFile::rename(part, path))
            QFile::remove(part); // another program was first
        return path;
    }

    // The server's template database of the shape.
    QString templateDatabase(schema::Version v, bool parametersRow)
    {
        const QString name = QStringLiteral("corvane_shape_") + key(v, parametersRow);
        if (made_.contains(name))
            return name;
        if (!testenv::serverDatabaseExists(name)) {
            const QString mine = name + u'_' + QString::number(QCoreApplication::applicationPid());
            const QString cs = testenv::pgConnectionString(mine);
            db::CreateServerDatabase(cs);
            fill(cs, v, parametersRow);
            db::ForgetDatabaseCatalog(cs); // nobody stays connected to a template
            testenv::publishServerDatabase(mine, name);
        }
        made_ << name;
        return name;
    }

    // The program's own copy of the shape, to read.
    QString copy(bool sqlite, schema::Version v)
    {
        if (sqlite) {
            const QString path = folder_.filePath(key(v, true) + QStringLiteral(".mdb"));
            if (!QFile::exists(path))
                QFile::copy(file(v, true), path);
            return fileConnection(path);
        }
        const QString name = QStringLiteral("upd_%1_").arg(QCoreApplication::applicationPid()) + key(v, true);
        if (!copies_.contains(name)) {
            testenv::copyServerDatabase(name, templateDatabase(v, true));
            copies_ << name;
        }
        return testenv::pgConnectionString(name);
    }

private:
    QTemporaryDir folder_;
    QSet<QString> made_;
    QStringList copies_;
};

Shapes& shapes()
{
    static Shapes s;
    return s;
}

// The lines kept under `name` for the run (written under a name of its own
// and renamed when whole), read by `read` when no program has kept them yet;
// each is read from the run's folder once per program.
QStringList linesOnce(const QString& name, const std::function<QStringList()>& read)
{
    static QHash<QString, QStringList> known;
    if (const auto it = known.constFind(name); it != known.constEnd())
        return *it;
    const QString path = QDir::tempPath() + QStringLiteral("/corvane-shapes/") + name + QStringLiteral(".lines");
    QStringList lines;
    QFile kept(path);
    if (kept.open(QIODevice::ReadOnly)) {
        QDataStream in(&kept);
        in >> lines;
    } else {
        lines = read();
        QDir().mkpath(QFileInfo(path).path());
        const QString part = path + QStringLiteral(".part-") + QString::number(QCoreApplication::applicationPid());
        QFile out(part);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            QDataStream stream(&out);
            stream << lines;
            out.close();
            if (!QFile::rename(part, path))
                QFile::remove(part); // another program was first
        }
    }
    known.insert(name, lines);
    return lines;
}

QString engineName(bool sqlite) { return sqlite ? QStringLiteral("file_") : QStringLiteral("server_"); }

} // namespace

QStringList OldShapeLines(bool sqlite, schema::Version v, const std::function<QStringList(const QString&)>& read)
{
    return linesOnce(engineName(sqlite) + key(v, true), [&] {
        const QString cs = shapes().copy(sqlite, v);
        QStringList lines = read(cs);
        db::ForgetDatabaseCatalog(cs);
        return lines;
    });
}

QStringList NewInstallationLines(bool sqlite, const std::function<QString()>& make,
                                 const std::function<QStringList(const QString&)>& read)
{
    const QByteArray digest = testenv::shapeDigest(schema::databaseAt(schema::Database::Main, schema::Current));
    return linesOnce(engineName(sqlite) + QStringLiteral("new_") + QString::fromLatin1(digest.left(12)),
                     [&] { return read(make()); });
}

void PutOldShape(bool sqlite, const QString& connectionString, schema::Version v, bool parametersRow)
{
    db::ForgetDatabaseCatalog(connectionString);
    if (sqlite) {
        const QString path = db::ConnectionInfo::parse(connectionString).file;
        const QString made = shapes().file(v, parametersRow);
        QFile::remove(path);
        QFile::remove(path + QStringLiteral("-journal"));
        QFile::copy(made, path);
        return;
    }
    const QString made = shapes().templateDatabase(v, parametersRow);
    testenv::dropServerDatabase(connectionString);
    testenv::copyServerDatabase(db::ConnectionInfo::parse(connectionString).database, made);
}

} // namespace updatertest
