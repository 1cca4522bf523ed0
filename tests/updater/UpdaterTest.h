#pragma once
// The updater's surroundings on both engines: a data folder (the test's
// folder) with the main database built from the schema description as at
// some version, a users database with an allowed and a refused user, a
// system database with a small geography, and runs whose labels are
// recorded and whose waits take no time.
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"
#include "support/SessionDbTest.h"

#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Create.h"
#include "platform/db/LayerSettings.h"
#include "platform/ui/MsgBox.h"
#include "schema/Schema.h"
#include "startup/ConnectionStrings.h"
#include "updater/RunContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace updatertest {

inline constexpr int kAllowedUser = 1;
inline constexpr int kRefusedUser = 2;

class UpdaterTest : public testenv::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        ui::setProgramTitle(QStringLiteral("CVUpdate"));
        db::layerSettings().busyTimeoutMs = 100;
        core::Session& s = core::session();
        s.DataFolder = folder().path() + u'/';
        s.MainDatabaseFile = folder().file(isSqlite() ? QStringLiteral("CV.MDB") : QStringLiteral("CV_USERS.MDB"));
        s.UsersConnectionString = makeUsersDatabase();
        s.SystemConnectionString = makeSystemDatabase();
        s.setDialect(isSqlite());
    }

    QString dataFolder() const { return core::session().DataFolder; }

    // Every table of the main database as at version v; [Parameters] row 1
    // stamped with v (revision 0) unless told otherwise.
    void buildAt(schema::Version v, bool parametersRow = true)
    {
        db::Connection c;
        c.Open(connectionString());
        for (const db::TableDef& t : schema::databaseAt(schema::Database::Main, v))
            c.CreateTable(t);
        if (parametersRow) {
            c.InsertWithId(QStringLiteral("Parameters"), 1);
            stamp(v.major, v.minor, 0);
        }
    }
    void stamp(const db::Value& major, const db::Value& minor, const db::Value& revision)
    {
        exec(QStringLiteral("UPDATE [Parameters] SET [Major Version Number] = ?, [Minor Version Number] = ?, [Revision "
                            "Number] = ? WHERE ID = 1"),
             {major, minor, revision});
    }
    QString storedVersion()
    {
        db::Connection c;
        c.Open(connectionString());
        const db::ResultTable r = c.Query(QStringLiteral("SELECT [Major Version Number], [Minor Version Number], [Revision "
                                                         "Number] FROM [Parameters] WHERE ID = 1"));
        if (r.rows.empty())
            return QStringLiteral("none");
        return r.rows[0][0].toString() + u'.' + r.rows[0][1].toString() + u'.' + r.rows[0][2].toString();
    }

    // A run aimed at the target, its labels recorded.
    void prepare(updater::RunContext& run, updater::TargetVersion target = {2, 5, 0})
    {
        run.target = target;
        run.statusSink = [this](const QString& t) {
            statuses << t;
            labels << QStringLiteral("S:") + t;
        };
        run.messageSink = [this](const QString& t) {
            messages << t;
            labels << QStringLiteral("M:") + t;
        };
    }
    QStringList statuses, messages, labels;

    // The main database holds exactly the tables, columns (name, order,
    // type, width, nullability) and indexes (name and columns) that the
    // description gives for version v.
    void expectShapeAt(schema::Version v)
    {
        db::Connection c;
        c.Open(connectionString());
        const QList<db::TableDef> tables = schema::databaseAt(schema::Database::Main, v);
        QStringList want, got = c.catalog().tableNames();
        for (const auto& t : tables)
            want << t.name;
        want.sort();
        got.sort();
        EXPECT_EQ(got, want) << " at " << v.toString().toStdString();
        for (const db::TableDef& t : tables)
            expectTableAt(c, t.name, v);
    }
    void expectTableAt(db::Connection& c, const QString& table, schema::Version v)
    {
        const db::TableDef t = schema::tableAt(*schema::findTable(schema::Database::Main, table), v);
        const std::string where = QString(table + QStringLiteral(" at ") + v.toString()).toStdString();
        const db::CatalogTable* made = c.catalog().table(t.name);
        ASSERT_NE(made, nullptr) << where;
        const auto text = [](const QString& name, db::ColumnType type, int width, bool nullable) -> QString {
            return name + u':' + QString::fromLatin1(db::columnTypeName(type)) + u':' + QString::number(width)
                   + (nullable || type == db::ColumnType::AutoNumber ? "" : "!");
        };
        QStringList wantColumns, gotColumns;
        for (const auto& col : t.columns)
            wantColumns << text(col.name, col.type, col.width, col.nullable);
        for (const auto& col : made->columns)
            gotColumns << text(col.name, col.type, col.width, col.nullable);
        EXPECT_EQ(gotColumns, wantColumns) << where;
        QStringList wantIndexes, gotIndexes;
        for (const auto& i : t.indexes)
            wantIndexes << i.name + u'(' + i.columns.join(u',') + u')';
        for (const auto& i : c.IndexDefinitions(t.name))
            gotIndexes << i.name + u'(' + i.columns.join(u',') + u')';
        wantIndexes.sort();
        gotIndexes.sort();
        EXPECT_EQ(gotIndexes, wantIndexes) << where;
    }

    QString makeUsersDatabase()
    {
        const QString cs = newFileDatabase(QStringLiteral("CV_USERS.MDB"));
        db::Connection c;
        c.Open(cs);
        c.CreateTable(schema::tableAt(*schema::findTable(schema::Database::Users, u"Application User List"), schema::Current));
        c.Execute(QStringLiteral("INSERT INTO [Application User List] (ID, [User Name], [Allow Access]) VALUES (?, 'ANN', 1), "
                                 "(?, 'BOB', 0)"),
                  {db::Value(kAllowedUser), db::Value(kRefusedUser)});
        return cs;
    }

    // The United States (1) with California (CA) and Iowa (IA), Canada (2)
    // with Ontario (ON); the counties Los Angeles (CA), O'Brien (IA) and
    // Ottawa (ON).
    QString makeSystemDatabase()
    {
        const QString cs = newFileDatabase(QStringLiteral("VTSYS.MDB"));
        db::Connection c;
        c.Open(cs);
        for (const db::TableDef& t : schema::databaseAt(schema::Database::System, schema::Current))
            c.CreateTable(t);
        c.Execute(QStringLiteral("INSERT INTO Countries (ID, Name) VALUES (1, 'United States'), (2, 'Canada')"));
        c.Execute(QStringLiteral("INSERT INTO [National Administrative Regions] (ID, [Country ID], Abbreviation, Name) VALUES "
                                 "(1, 1, 'CA', 'California'), (2, 1, 'IA', 'Iowa'), (3, 2, 'ON', 'Ontario')"));
        c.Execute(QStringLiteral("INSERT INTO [Local Administrative Regions] ([Country ID], [Region ID], Name) VALUES "
                                 "(1, 1, 'Los Angeles'), (1, 2, 'O''Brien'), (2, 3, 'Ottawa')"));
        return cs;
    }

    QString copyFile() const { return dataFolder() + QStringLiteral("Copy of CV.mdb"); }
    bool copyExists() { return QDir(folder().path()).entryList({QStringLiteral("Copy of CV.mdb")}, QDir::Files).size() == 1; }

    // Tests: the pauses the run made, by length.
    void countPauses()
    {
        platform::clock().setSleepObserver([this](int ms) { ++pauses[ms]; });
    }
    std::map<int, int> pauses;
};

// A hand-off file as CV writes it (ten lines, CR LF) in the folder.
inline QString writeHandoff(const QString& path, const QStringList& lines)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
    return path;
}

} // namespace updatertest
