#pragma once
// The updater's surroundings on both engines: a data folder (the test's
// folder) with the main database built from the schema description as at
// some version, a users database with an allowed and a refused user, a
// system database with a small geography, and runs whose labels are
// recorded and whose waits take no time.
#include "OldShapes.h"

#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"
#include "support/SessionDbTest.h"

#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Create.h"
#include "platform/db/LayerSettings.h"
#include "platform/db/Maintenance.h"
#include "platform/ui/MsgBox.h"
#include "schema/CreateTables.h"
#include "schema/Schema.h"
#include "startup/ConnectionStrings.h"
#include "updater/RunContext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <functional>

namespace updatertest {

// The column defaults, the indexes and the guards of a database, read from
// the engine's own catalog (the layer's catalog has no defaults or guards),
// every table's at once: one statement each.
class EngineCatalog {
public:
    EngineCatalog(const QString& cs, bool sqlite)
    {
        if (sqlite) {
            sqlite3* h = nullptr;
            sqlite3_open_v2(QFile::encodeName(db::ConnectionInfo::parse(cs).file).constData(), &h, SQLITE_OPEN_READONLY, nullptr);
            read(h,
                 "SELECT m.name, p.name, p.dflt_value FROM sqlite_master m, pragma_table_info(m.name) p WHERE m.type = 'table'",
                 [this](const QStringList& r) { defaults_[r[0] + u'.' + r[1]] = r[2]; });
            read(h, "SELECT tbl_name, name FROM sqlite_master WHERE type = 'trigger'",
                 [this](const QStringList& r) { guards_[r[0]] << r[1]; });
            read(h,
                 "SELECT m.name, il.name, il.\"unique\", il.origin = 'pk', ii.name, ii.\"desc\" FROM sqlite_master m, "
                 "pragma_index_list(m.name) il, pragma_index_xinfo(il.name) ii WHERE m.type = 'table' AND ii.key = 1 "
                 "ORDER BY m.name, il.name, ii.seqno",
                 [this](const QStringList& r) { addIndexColumn(r, QStringLiteral("1")); });
            // a table whose key is one INTEGER column keeps it as the rowid, with no index of its own
            QHash<QString, QStringList> keyColumns;
            QHash<QString, bool> integerKey;
            read(h,
                 "SELECT m.name, p.name, upper(p.type) FROM sqlite_master m, pragma_table_info(m.name) p "
                 "WHERE m.type = 'table' AND p.pk > 0 ORDER BY m.name, p.pk",
                 [&](const QStringList& r) {
                     keyColumns[r[0]] << r[1];
                     integerKey[r[0]] = r[2] == QLatin1String("INTEGER");
                 });
            for (auto it = keyColumns.cbegin(); it != keyColumns.cend(); ++it) {
                QList<db::IndexDef>& list = indexes_[it.key()];
                if (std::any_of(list.begin(), list.end(), [](const db::IndexDef& d) { return d.primary; }) || it->size() != 1
                    || !integerKey.value(it.key()))
                    continue;
                const QString name = db::physicalIndexName(it.key(), QStringLiteral("PrimaryKey"));
                if (std::any_of(list.begin(), list.end(), [&](const db::IndexDef& d) { return d.name == name; }))
                    continue;
                db::IndexDef d;
                d.name = name;
                d.unique = d.primary = true;
                d.columns = *it;
                d.descending << false;
                list.prepend(d);
            }
            sqlite3_close_v2(h);
            return;
        }
        PGconn* pg = PQconnectdb(
            (testenv::pgConnInfo() + QStringLiteral(" dbname=") + db::ConnectionInfo::parse(cs).database).toUtf8().constData());
        // information_schema.columns' defaults, read from the catalog itself (a fifth of the time)
        read(pg,
             "SELECT c.relname, a.attname, CASE WHEN a.attgenerated = '' THEN pg_get_expr(d.adbin, d.adrelid) END "
             "FROM pg_attribute a JOIN pg_class c ON c.oid = a.attrelid "
             "LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum "
             "WHERE c.relnamespace = 'public'::regnamespace AND c.relkind IN ('r', 'p', 'v', 'f') AND a.attnum > 0 "
             "AND NOT a.attisdropped",
             [this](const QStringList& r) { defaults_[r[0] + u'.' + r[1]] = r[2]; });
        read(pg,
             "SELECT c.relname, k.conname || ' ' || pg_get_constraintdef(k.oid) FROM pg_constraint k JOIN pg_class c ON c.oid = "
             "k.conrelid JOIN pg_namespace n ON n.oid = c.relnamespace WHERE n.nspname = 'public' AND k.contype = 'c'",
             [this](const QStringList& r) { guards_[r[0]] << r[1]; });
        read(pg,
             "SELECT tc.relname, ic.relname, x.indisunique, x.indisprimary, a.attname, (x.indoption[k.i - 1] & 1) = 1 "
             "FROM pg_index x JOIN pg_class ic ON ic.oid = x.indexrelid JOIN pg_class tc ON tc.oid = x.indrelid "
             "CROSS JOIN LATERAL unnest(x.indkey) WITH ORDINALITY AS k(attnum, i) "
             "JOIN pg_attribute a ON a.attrelid = tc.oid AND a.attnum = k.attnum "
             "WHERE tc.relnamespace = current_schema()::regnamespace ORDER BY tc.relname, ic.relname, k.i",
             [this](const QStringList& r) { addIndexColumn(r, QStringLiteral("t")); });
        PQfinish(pg);
    }
    // The table's indexes as the layer names them ("PrimaryKey" for the key),
    // sorted by name; descending flags only where a column is descending.
    QList<db::IndexDef> indexes(const QString& table) const
    {
        QList<db::IndexDef> out = indexes_.value(table);
        const QString prefix = table + u'.';
        for (db::IndexDef& d : out) {
            if (d.name.startsWith(prefix))
                d.name = d.name.mid(prefix.size());
            if (!d.descending.contains(true))
                d.descending.clear();
        }
        std::sort(out.begin(), out.end(), [](const db::IndexDef& a, const db::IndexDef& b) { return a.name < b.name; });
        return out;
    }
    QString of(const QString& table, const QString& column) const
    {
        const QString d = defaults_.value(table + u'.' + column);
        return d.isEmpty() ? QStringLiteral("none") : d;
    }
    QStringList guards(const QString& table) const
    {
        QStringList g = guards_.value(table);
        g.sort();
        return g;
    }

private:
    static void read(sqlite3* h, const char* sql, const std::function<void(const QStringList&)>& row)
    {
        sqlite3_stmt* st = nullptr;
        if (sqlite3_prepare_v2(h, sql, -1, &st, nullptr) != SQLITE_OK)
            return;
        while (sqlite3_step(st) == SQLITE_ROW) {
            QStringList r;
            for (int i = 0; i < sqlite3_column_count(st); ++i)
                r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            row(r);
        }
        sqlite3_finalize(st);
    }
    static void read(PGconn* pg, const char* sql, const std::function<void(const QStringList&)>& row)
    {
        PGresult* res = PQexec(pg, sql);
        for (int i = 0; i < PQntuples(res); ++i) {
            QStringList r;
            for (int k = 0; k < PQnfields(res); ++k)
                r << QString::fromUtf8(PQgetvalue(res, i, k));
            row(r);
        }
        PQclear(res);
    }

    // A row of table, index, unique, primary, column, descending.
    void addIndexColumn(const QStringList& r, const QString& yes)
    {
        QList<db::IndexDef>& list = indexes_[r[0]];
        if (list.isEmpty() || list.back().name != r[1]) {
            db::IndexDef d;
            d.name = r[1];
            d.unique = r[2] == yes;
            d.primary = r[3] == yes;
            list << d;
        }
        list.back().columns << r[4];
        list.back().descending << (r[5] == yes);
    }

    QHash<QString, QString> defaults_;
    QHash<QString, QStringList> guards_;
    QHash<QString, QList<db::IndexDef>> indexes_;
};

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
    // (The shapes are made once per test run: OldShapes.h.)
    void buildAt(schema::Version v, bool parametersRow = true) { PutOldShape(isSqlite(), connectionString(), v, parametersRow); }
    void stamp(const db::Value& major, const db::Value& minor, const db::Value& revision)
    {
        exec(QStringLiteral("UPDATE [Parameters] SET [Major Version Number] = ?, [Minor Version Number] = ?, [Revision "
                            "Number] = ? WHERE ID = 1"),
             {major, minor, revision});
    }
    // The first column of a query, as texts ("Null" for Null).
    QStringList values(const QString& sql)
    {
        QStringList out;
        db::Connection c;
        c.Open(connectionString());
        for (const auto& r : c.Query(sql).rows)
            out << (r[0].isNull() ? QStringLiteral("Null") : r[0].toString());
        return out;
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

    // The main database has exactly the shape the description gives for
    // version v: that of a database made from the description at v (tables,
    // columns in their order with type, width, nullability and default,
    // indexes with their order, uniqueness and key, the layer's guards).
    void expectShapeAt(schema::Version v)
    {
        EXPECT_EQ(differences(fullShape(connectionString()), shapeAt(v)), QStringList()) << " at " << v.toString().toStdString();
    }
    // The same for one table.
    void expectTableAt(const QString& table, schema::Version v)
    {
        const auto of = [&](const QStringList& lines) {
            QStringList mine;
            for (const QString& l : lines)
                for (const char* kind : {" column ", " index ", " guard "})
                    if (l.startsWith(table + QLatin1String(kind)))
                        mine << l;
            return mine;
        };
        EXPECT_EQ(differences(of(fullShape(connectionString())), of(shapeAt(v))), QStringList())
            << table.toStdString() << " at " << v.toString().toStdString();
    }
    // The shape of a database made from the description at v (read once
    // per test run and engine).
    QStringList shapeAt(schema::Version v)
    {
        return OldShapeLines(isSqlite(), v, [this](const QString& cs) { return fullShape(cs); });
    }
    // The shape of a main database made as a new installation makes it
    // (tables, keys, indexes), read once per test run and engine.
    QStringList newInstallationShape()
    {
        return NewInstallationLines(
            isSqlite(), [this] { return newInstallationDatabase(); }, [this](const QString& cs) { return fullShape(cs); });
    }

    // Everything of a database's shape that a new installation fixes, one
    // line an item, as the engine reports it: each table's columns in their
    // order (name, type, width, nullability, default), its indexes (columns
    // with their order, unique, primary key) and the guards the layer adds
    // (SQLite's triggers, the server's named checks).
    QStringList fullShape(const QString& cs)
    {
        QStringList lines;
        db::Connection c;
        c.Open(cs);
        const EngineCatalog engine(cs, isSqlite());
        QStringList tables = c.catalog().tableNames();
        tables.sort();
        for (const QString& t : tables) {
            const db::CatalogTable* table = c.catalog().table(t);
            for (const db::CatalogColumn& col : table->columns)
                lines << t + QStringLiteral(" column ") + col.name + u' ' + QString::fromLatin1(db::columnTypeName(col.type))
                             + u'(' + QString::number(col.width) + u')' + (col.nullable ? "" : " not null")
                             + QStringLiteral(" default ") + engine.of(t, col.name);
            for (const db::IndexDef& i : engine.indexes(t)) {
                QStringList columns;
                for (qsizetype k = 0; k < i.columns.size(); ++k)
                    columns << i.columns[k] + (k < i.descending.size() && i.descending[k] ? " desc" : "");
                lines << t + QStringLiteral(" index ") + i.name + u'(' + columns.join(u',') + u')' + (i.unique ? " unique" : "")
                             + (i.primary ? " primary" : "");
            }
            for (const QString& g : engine.guards(t))
                lines << t + QStringLiteral(" guard ") + g;
        }
        return lines;
    }
    // A database of the test's engine made as a new installation makes its
    // main database (tables, keys, indexes).
    QString newInstallationDatabase()
    {
        const QString cs = newDatabase(QStringLiteral("NEW.MDB"));
        db::Connection c;
        c.Open(cs);
        schema::createTables(c, schema::Database::Main);
        schema::createIndexes(c, schema::Database::Main);
        return cs;
    }
    // The lines of `got` that `want` lacks ("+") and those of `want` that
    // `got` lacks ("-").
    static QStringList differences(const QStringList& got, const QStringList& want)
    {
        QStringList out;
        for (const QString& l : got)
            if (!want.contains(l))
                out << u'+' + l;
        for (const QString& l : want)
            if (!got.contains(l))
                out << u'-' + l;
        return out;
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
