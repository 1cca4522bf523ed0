#include "OldShapes.h"

#include "support/DbTest.h"
#include "support/TestEnv.h"

#include "platform/db/Connection.h"
#include "platform/db/Create.h"
#include "platform/db/Error.h"
#include "platform/db/Maintenance.h"
#include "schema/Schema.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QTemporaryDir>
#include <QThread>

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

QString key(schema::Version v, bool parametersRow)
{
    return QStringLiteral("%1_%2%3").arg(v.major).arg(v.minor).arg(parametersRow ? "" : "_norow");
}

// The shapes made so far: the files in a folder of the program's, and the
// server's template databases, which go when the program ends.
class Shapes {
public:
    ~Shapes()
    {
        if (templates_.isEmpty())
            return;
        PGconn* pg = PQconnectdb((testenv::pgConnInfo() + QStringLiteral(" dbname=postgres")).toUtf8().constData());
        for (const QString& name : std::as_const(templates_))
            PQclear(PQexec(pg, QByteArray("DROP DATABASE IF EXISTS \"" + name.toUtf8() + "\" WITH (FORCE)").constData()));
        PQfinish(pg);
    }

    // The file of the shape, made when it is first asked for.
    QString file(schema::Version v, bool parametersRow)
    {
        const QString path = folder_.filePath(key(v, parametersRow) + QStringLiteral(".mdb"));
        if (!QFile::exists(path)) {
            db::CreateDatabaseFile(path);
            const QString cs = fileConnection(path);
            fill(cs, v, parametersRow);
            db::ForgetDatabaseCatalog(cs);
        }
        return path;
    }

    // The template database of the shape, made when it is first asked for.
    QString templateDatabase(schema::Version v, bool parametersRow)
    {
        const QString name = QStringLiteral("upd_%1_").arg(QCoreApplication::applicationPid()) + key(v, parametersRow);
        if (!templates_.contains(name)) {
            const QString cs = testenv::pgConnectionString(name);
            db::CreateServerDatabase(cs);
            fill(cs, v, parametersRow);
            db::ForgetDatabaseCatalog(cs); // nobody stays connected to a template
            templates_ << name;
        }
        return name;
    }

private:
    QTemporaryDir folder_;
    QStringList templates_;
};

Shapes& shapes()
{
    static Shapes s;
    return s;
}

} // namespace

QString OldShapeDatabase(bool sqlite, schema::Version v)
{
    return sqlite ? fileConnection(shapes().file(v, true)) : testenv::pgConnectionString(shapes().templateDatabase(v, true));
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
    db::ForgetDatabaseCatalog(testenv::pgConnectionString(made)); // it may have been read
    db::DropServerDatabase(connectionString);
    testenv::copyServerDatabase(db::ConnectionInfo::parse(connectionString).database, made);
}

} // namespace updatertest
