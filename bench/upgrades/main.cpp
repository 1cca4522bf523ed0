// bench_upgrades: the upgrade steps 2.17 to 2.23 over a large office on
// SQLite and, with CORVANE_BENCH_PG set to a server's conninfo, PostgreSQL.
// The generator's office is rewound to 2.16 once (the tables, columns and
// indexes of the description at 2.16; the version stamped 2.16), then each
// run upgrades a fresh copy of it (a file copy; a server database made from
// it as a template) with the real steps on one run context, each step timed
// on its own. The run's backup counts as taken and the prescribed pauses
// take no time: both are the same whatever the size (bench_updater times
// the backup). For 2.17, 2.18 and 2.19 another copy is given to the raw
// engine running hand-written set-based statements that do the same row
// work (the columns, indexes and code tables added, every row filled).
// Medians of the runs, with the one-minute load average before each engine.
//   bench_upgrades [--scale F] [--runs N] [--seed N]      (scale 1, 3 runs by default)
#include "generator/Generator.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Create.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/MsgBoxScript.h"
#include "schema/Schema.h"
#include "support/BenchMain.h"
#include "support/BenchSession.h"
#include "support/RawQueries.h"
#include "support/ServerConnection.h"
#include "support/Timing.h"
#include "updater/RunContext.h"
#include "updater/steps/Steps.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <vector>

namespace {

using benchsupport::EngineDatabase;
using benchsupport::median;
using benchsupport::timed;

// The version the rewind aims at. The stamp at the end of rewindTo216 writes 2.16.0 in its SQL, so
// the two must be changed together.
constexpr schema::Version kFrom{2, 16};

// One upgrade step: the minor version it leads to, which also selects its expected boxes and
// labels its figures, and the function that returns whether it completed.
struct Step {
    int minor;
    bool (*run)(updater::RunContext&);
};
// The order is the order of running, each step building on the one before. The first three must
// stay 2.17, 2.18 and 2.19: main pairs them by position with the times from rawUpgrade.
const Step kSteps[] = {{17, &updater::UpgradeTo2_17}, {18, &updater::UpgradeTo2_18}, {19, &updater::UpgradeTo2_19},
                       {20, &updater::UpgradeTo2_20}, {21, &updater::UpgradeTo2_21}, {22, &updater::UpgradeTo2_22},
                       {23, &updater::UpgradeTo2_23}};

QString loadAverage()
{
    // The first field is the one-minute average: "0.52 0.58 0.59 1/467 1234" gives "0.52". Where
    // the file cannot be opened, as on systems without /proc, the answer is "?".
    QFile f(QStringLiteral("/proc/loadavg"));
    if (!f.open(QIODevice::ReadOnly))
        return QStringLiteral("?");
    return QString::fromLatin1(f.readAll()).section(u' ', 0, 0);
}

// Looked up at each call, because freshContext resets the context and a reference kept from before
// could belong to the old one.
ui::MsgBoxScript& boxes() { return platform::AppContext::instance().get<ui::MsgBoxScript>(); }

// The application context anew (the pooled connections closed): the
// prescribed pauses take no time, the boxes are answered.
void freshContext()
{
    // The reset goes first, so that the clock's speed and the box script are set for the context
    // the next run uses.
    platform::AppContext::instance().reset();
    platform::clock().setSpeedFactor(0);
    boxes().activate([](const QString& failure) { std::fprintf(stderr, "  box: %s\n", qPrintable(failure)); });
}

// The reminders and the question the steps show on the office (nobody
// tracks ethnicity).
void expectBoxes(int minor)
{
    // Called before each step, outside its timing. Steps without a branch here have no box
    // announced. The No at 2.18 matches the raw side, where Track_Ethnicity keeps its default of
    // 0.
    if (minor == 17)
        boxes().expectAnswer(ui::vbOK, QStringLiteral("Work Minutes Increment"));
    if (minor == 18)
        boxes().expectAnswer(ui::vbNo, QStringLiteral("track your clients' ethnicity"));
    if (minor == 20)
        boxes().expectAnswer(ui::vbOK, QStringLiteral("Office Locations"));
}

bool sameIndex(const db::IndexDef& a, const db::IndexDef& b)
{
    // The order of the columns counts, the case of their names does not: "Client ID,ID" equals
    // "client id,id" but not "ID,Client ID". The index names are not compared, as the caller has
    // already paired the two by name.
    return a.columns.join(u',').compare(b.columns.join(u','), Qt::CaseInsensitive) == 0 && a.unique == b.unique;
}

// The office as at version 2.16: tables, columns and indexes the
// description does not give at 2.16 removed, those it gives added or
// changed back, [Parameters] row 1 stamped 2.16.0. The rows of the columns
// that stay are kept; a column 2.16 had and the office lacks is Null.
void rewindTo216(const QString& connectionString)
{
    db::Connection c;
    c.Open(connectionString);
    const QList<db::TableDef> want = schema::databaseAt(schema::Database::Main, kFrom);
    // Names are held in lower case, so a table that differs only in case is not taken for a
    // surplus one and dropped.
    QSet<QString> wanted;
    for (const db::TableDef& t : want)
        wanted.insert(t.name.toLower());
    for (const QString& name : c.catalog().tableNames())
        if (!wanted.contains(name.toLower()))
            c.DropTable(name);
    for (const db::TableDef& t : want) {
        // A table made here from its description needs none of the comparing below.
        if (!c.TableExists(t.name)) {
            c.CreateTable(t);
            continue;
        }
        std::map<QString, db::IndexDef> wantIndexes;
        for (const db::IndexDef& i : t.indexes)
            wantIndexes[i.name.toLower()] = i;
        // Indexes go before columns, since SQLite refuses to drop a column that an index still
        // uses. One with the right name but other columns or another uniqueness is dropped as
        // well, and the last loop makes it again. The primary key's index belongs to the table and
        // is left alone.
        for (const db::IndexDef& i : c.IndexDefinitions(t.name)) {
            if (c.IndexIsPrimaryKey(t.name, i.name))
                continue;
            const auto w = wantIndexes.find(i.name.toLower());
            if (w == wantIndexes.end() || !sameIndex(w->second, i))
                c.DropIndex(t.name, i.name);
        }
        // A copy of the list, because DropColumn changes the table's catalog entry while the loop
        // runs.
        const QList<db::CatalogColumn> made = c.catalog().table(t.name)->columns;
        for (const db::CatalogColumn& m : made) {
            const bool keep = std::any_of(t.columns.begin(), t.columns.end(), [&](const db::ColumnDef& w) {
                return w.name.compare(m.name, Qt::CaseInsensitive) == 0;
            });
            if (!keep)
                c.DropColumn(t.name, m.name);
        }
        for (const db::ColumnDef& w : t.columns) {
            // Looked up afresh for each column, as adding or altering the one before may have
            // changed the catalog. The pointer is not used after such a change.
            const db::CatalogColumn* m = c.catalog().table(t.name)->column(w.name);
            if (!m)
                c.AddColumn(t.name, w);
            else if (m->type != w.type || (w.type == db::ColumnType::Text && m->width != w.width))
                c.AlterColumn(t.name, w);
        }
        // Last, as an index can be made only when all its columns are there.
        for (const db::IndexDef& i : t.indexes)
            if (!c.IndexExists(t.name, i.name))
                c.CreateIndex(t.name, i);
    }
    // Execute gives the number of rows changed. Zero means there was no row to stamp, and the
    // office cannot stand for a 2.16 file.
    if (c.Execute(QStringLiteral("UPDATE [Parameters] SET [Major Version Number] = 2, [Minor Version Number] = 16, [Revision "
                                 "Number] = 0 WHERE ID = 1"))
        == 0)
        throw std::runtime_error("the office has no [Parameters] row 1");
    // The rewind leaves dead rows and outdated planner statistics on the server. They are dealt
    // with once here, and the databases made from this one as a template take over the result.
    if (c.engine() == db::Engine::Postgres)
        c.Execute(QStringLiteral("VACUUM ANALYZE"));
}

// Copies of the rewound office, one for each upgrade.
class Copies {
public:
    // Only a server database needs its conninfo; for a file baseName_ stays empty.
    explicit Copies(const EngineDatabase& base) : base_(base)
    {
        if (!base.isFile())
            baseName_ = benchsupport::rawServerConninfo(base.connectionString);
    }
    EngineDatabase make(const QString& tag)
    {
        if (base_.isFile()) {
            // The copy lies beside the base file, so the tag l0 gives run-l0.MDB in the same
            // folder.
            const QString file = QFileInfo(base_.file).absolutePath() + QStringLiteral("/run-") + tag + QStringLiteral(".MDB");
            // QFile::copy does not overwrite, so a copy left from an earlier run has to go first.
            QFile::remove(file);
            if (!QFile::copy(base_.file, file))
                throw std::runtime_error("cannot copy the office file");
            // The copy takes over the permissions of its source, which may be read-only, and the
            // upgrade has to write to it.
            QFile(file).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
            return {base_.engine, benchgen::sqliteConnectionString(file), file};
        }
        const QString pg = qEnvironmentVariable("CORVANE_BENCH_PG");
        const QString name = databaseName() + QStringLiteral("_") + tag;
        const QString cs = benchsupport::serverConnectionString(pg, name);
        // the template may have no other session: the pool's are ended
        benchsupport::RawLibpq admin(
            benchsupport::rawServerConninfo(benchsupport::serverConnectionString(pg, QStringLiteral("postgres"))));
        admin.run({QByteArray("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = $1 AND pid <> "
                              "pg_backend_pid()"),
                   {databaseName().toUtf8()}});
        // Database names are identifiers and cannot be passed as parameters like the $1 above, so
        // they are quoted into the text.
        admin.run({QByteArray("CREATE DATABASE \"") + name.toUtf8() + "\" TEMPLATE \"" + databaseName().toUtf8() + "\"", {}});
        return {base_.engine, cs, QString()};
    }
    // A server database cannot be dropped while sessions are open on it, so main calls
    // freshContext before this.
    void drop(const EngineDatabase& d)
    {
        if (d.isFile())
            QFile::remove(d.file);
        else
            db::DropServerDatabase(d.connectionString);
    }

private:
    QString databaseName() const
    {
        // "... dbname=<name>" as the conninfo of the base database gives it
        const QString info = QString::fromUtf8(baseName_);
        // With "host=h dbname='bench' user=u" the text after "dbname=" (7 characters) is cut at
        // the next blank and loses its quotes, leaving bench. The name itself must therefore hold
        // no blank.
        const qsizetype at = info.indexOf(QStringLiteral("dbname="));
        return info.mid(at + 7).section(u' ', 0, 0).remove(u'\'');
    }
    EngineDatabase base_;
    // The whole conninfo of the base database, not just its name; databaseName() takes the name
    // out of it.
    QByteArray baseName_;
};

void startSession(const EngineDatabase& d)
{
    // This comes first, and the file and folder are then set for this copy. A server database has
    // no folder of its own, so the temporary one serves; either way the path ends in a slash, as a
    // data folder's does.
    benchsupport::startBenchSession(d);
    core::Session& s = core::session();
    s.MainDatabaseFile = d.file;
    s.DataFolder = d.isFile() ? QFileInfo(d.file).absolutePath() + u'/' : QDir::tempPath() + u'/';
}

// The layer's run: every step on one run context; its times by step.
std::vector<double> upgrade(const EngineDatabase& d)
{
    startSession(d);
    std::vector<double> times;
    updater::RunContext run;
    run.target = {2, 23, 0};
    // Counted as taken, so that no step's time includes copying the file.
    run.BackupDone = true;
    run.db(); // opened (and held) before the timing
    for (const Step& s : kSteps) {
        expectBoxes(s.minor);
        bool done = false;
        times.push_back(timed([&] { done = s.run(run); }));
        // Later steps build on this one, so the upgrade stops here. The exception takes the place
        // of the times, and no partial list reaches main.
        if (!done)
            throw std::runtime_error(QStringLiteral("step 2.%1 did not complete").arg(s.minor).toStdString());
    }
    return times;
}

// The raw engine's statements of one step, in the engine's own SQL.
std::vector<QByteArray> rawStep(int minor, bool pg)
{
    const QByteArray smallint = "smallint", single = "real", integer = "integer";
    // citext compares without regard to case on PostgreSQL. No length is set, so the 30 and 14 in
    // the names are not enforced on the raw side.
    const QByteArray text30 = pg ? "citext" : "TEXT", text14 = text30;
    // yesno must already exist as a type in the server database. NOT NULL with a default of 0 lets
    // the column be added to a table that has rows.
    const QByteArray yesno = pg ? "yesno NOT NULL DEFAULT 0" : "INTEGER NOT NULL DEFAULT 0";
    // Both forms number new rows by themselves, from 1 in a new table. The fixed IDs written
    // further down rely on that.
    const QByteArray key = pg ? "integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY" : "INTEGER PRIMARY KEY";
    const auto add = [](const char* table, const char* column, const QByteArray& type) -> QByteArray {
        return QByteArray("ALTER TABLE \"") + table + "\" ADD \"" + column + "\" " + type;
    };
    // Hours and minutes as one decimal figure: 7 and 30 give 7 + 30 / 60.0 = 7.5. With a plain 60
    // the integer division would make the half hour 0. Null counts as 0 in both parts.
    const auto hours = [](const char* h, const char* m) -> QByteArray {
        return QByteArray("COALESCE(\"") + h + "\", 0) + COALESCE(\"" + m + "\", 0) / 60.0";
    };
    std::vector<QByteArray> out;
    if (minor == 17) {
        out.push_back(add("Parameters", "Work_Increment_Minutes", smallint));
        for (const char* t : {"Agency Hours Summary", "Agency Hours Report Table"}) {
            out.push_back(add(t, "Minutes_Assigned", smallint));
            out.push_back(add(t, "Minutes_Completed", smallint));
            out.push_back(add(t, "Time_Assigned", single));
            out.push_back(add(t, "Time_Completed", single));
        }
        out.push_back(add("Work Schedules", "Total_Minutes", smallint));
        out.push_back(add("Work Schedules", "Time_Assigned", single));
        out.push_back(add("Work Schedules", "Time_Completed", single));
        const QByteArray time = hours("Total Hours", "Total_Minutes");
        // All the right-hand sides read the row as it was before the UPDATE. Total_Minutes has
        // just been added and is still Null there, so the time equals the hours alone. Work not
        // marked completed gets a completed time of 0, not Null.
        out.push_back("UPDATE \"Work Schedules\" SET \"Time_Assigned\" = " + time + ", \"Time_Completed\" = CASE WHEN "
                      + "\"Completed\" <> 0 THEN " + time + " ELSE 0 END, \"Total_Minutes\" = COALESCE(\"Total_Minutes\", 0)");
        for (const char* t : {"Agency Hours Summary", "Agency Hours Report Table"})
            out.push_back(QByteArray("UPDATE \"") + t
                          + "\" SET \"Time_Assigned\" = " + hours("Hours Assigned", "Minutes_Assigned")
                          + ", \"Time_Completed\" = " + hours("Hours Completed", "Minutes_Completed")
                          + ", \"Minutes_Assigned\" = COALESCE(\"Minutes_Assigned\", 0), \"Minutes_Completed\" = "
                            "COALESCE(\"Minutes_Completed\", 0)");
    } else if (minor == 18) {
        out.push_back(add("Agencies", "Alternate_State", text30));
        // The state is copied only where a first alternate county is filled in; other agencies
        // keep a Null.
        out.push_back("UPDATE \"Agencies\" SET \"Alternate_State\" = \"State\" WHERE \"Alternate_County_1\" IS NOT NULL AND "
                      "LENGTH(\"Alternate_County_1\") > 0");
        out.push_back(add("Agencies", "Alternate_Contact_Name", text30));
        out.push_back(add("Agencies", "Alternate_Phone_Number", text14));
        out.push_back(add("Agencies", "Alternate_Phone_Extension", integer));
        out.push_back(add("Parameters", "Track_Ethnicity", yesno));
        // Makes a code table and fills it with one INSERT, so the rows' IDs follow the order of
        // the list. The texts go into the SQL as they are and must hold no single quote.
        const auto list = [&](const char* table, std::initializer_list<const char*> rows) {
            out.push_back(QByteArray("CREATE TABLE \"") + table + "\" (\"ID\" " + key + ", \"Description\" " + text30
                          + ", \"Notes\" " + text30 + ", \"Created_By\" " + text30 + ", \"Date_Created\" "
                          + (pg ? "timestamp(0)" : "TEXT") + ")");
            QByteArray values;
            for (const char* r : rows)
                values += QByteArray(values.isEmpty() ? "" : ", ") + "('" + r + "')";
            out.push_back(QByteArray("INSERT INTO \"") + table + "\" (\"Description\") VALUES " + values);
        };
        // The index is made before the rows get their values, so the UPDATE that follows also pays
        // for filling it.
        const auto keyColumn = [&](const char* table, const char* column, const char* index) {
            out.push_back(add(table, column, integer));
            out.push_back(QByteArray("CREATE INDEX \"") + index + "\" ON \"" + table + "\" (\"" + column + "\", \"ID\")");
        };
        list("Ethnicities", {"Unknown", "No Response", "Other", "Caucasian", "Hispanic", "African-American"});
        keyColumn("Clients", "Ethnicity_ID", "raw_Clients_By_Ethnicity_ID");
        // 1 is Unknown, the first row of the list above.
        out.push_back("UPDATE \"Clients\" SET \"Ethnicity_ID\" = 1");
        // The positions are the IDs the CASE below writes: Cash 1, Money Order 2, Cashier Check 3,
        // Bank Check 4 and Other 6. Changing the order here would give payments the wrong type.
        list("Payment_Types",
             {"Cash", "Money Order", "Cashier Check", "Bank Check", "Fee Waived", "Other", "Credit Card", "Debit Card"});
        keyColumn("Payments Received", "Type_ID", "raw_Payments_By_Type_ID");
        // the classification of the descriptions (the generator's have no
        // inner runs of blanks: trimming is the whole tidying)
        const QByteArray up = "UPPER(TRIM(\"Description\"))";
        // Whole texts are compared, not parts of them, so every misspelling to be caught has to be
        // listed. The doubled quotes in the cashier's check list stand for one.
        const QByteArray cash = "('CASH','PAID CASH','PD CASH','CASH PAYMENT','CASH PMT','CAASH','CASHQ','CASHQQ','CACH','CSH',"
                                "'CAH','CASSH','CAWSH','CAS','CASN','CASJ','CASJH','CADH','CASDH','CASGH','C ASH','ACSH','ASH',"
                                "'CASG')";
        const QByteArray mo = "('M/O','M/ O','MONEY ORDER','MONEY ORDRE','M O','MO','M. O.','M.O.','M.O')";
        const QByteArray cc = "('CASHIER CHECK','CASHIERS CHECK','CASHIER''S CHECK','CASHIER''S CK','C/C')";
        const QByteArray bc = "('BANK CHECK','B/C')";
        // A recognized description becomes a type and its text is cleared: " Cash " ends as type 1
        // with a Null description. Anything else becomes type 6 and keeps its trimmed text, and a
        // Null stays Null with type 6. Both columns are worked out from the old text, so clearing
        // it does not disturb the type.
        out.push_back("UPDATE \"Payments Received\" SET \"Type_ID\" = CASE WHEN \"Description\" IS NULL THEN 6 WHEN " + up
                      + " IN " + cash + " THEN 1 WHEN " + up + " IN " + mo + " THEN 2 WHEN " + up + " IN " + cc + " THEN 3 WHEN "
                      + up + " IN " + bc + " THEN 4 ELSE 6 END, \"Description\" = CASE WHEN " + up + " IN " + cash + " OR " + up
                      + " IN " + mo + " OR " + up + " IN " + cc + " OR " + up + " IN " + bc
                      + " THEN NULL ELSE TRIM(\"Description\") END");
        list("Case_Classifications", {"None"});
        keyColumn("Cases", "Classification_ID", "raw_Cases_By_Class_ID");
        // 1 is None, the only row of the list.
        out.push_back("UPDATE \"Cases\" SET \"Classification_ID\" = 1");
    } else if (minor == 19) {
        out.push_back(add("Clients", "No_SSN", yesno));
        out.push_back(add("Clients", "Unknown_SSN", yesno));
        // A missing number, Null or empty, marks the client as unknown. No_SSN is written as well
        // although its default is already 0.
        out.push_back(QByteArray("UPDATE \"Clients\" SET \"No_SSN\" = 0, \"Unknown_SSN\" = CASE WHEN \"Social Security Number\" "
                                 "IS NULL OR LENGTH(\"Social Security "
                                 "Number\") = 0 THEN 1 ELSE 0 END"));
    }
    return out;
}

// The raw engine's run of 2.17 to 2.19, each step one transaction.
std::vector<double> rawUpgrade(const EngineDatabase& d)
{
    const bool pg = !d.isFile();
    const std::unique_ptr<benchsupport::Raw> raw = benchsupport::rawEngineOf(d);
    std::vector<double> times;
    for (int minor : {17, 18, 19}) {
        // Built before the clock starts, so putting the texts together is not counted.
        const std::vector<QByteArray> statements = rawStep(minor, pg);
        times.push_back(timed([&] {
            // Both engines can roll back schema changes, so a whole step fits in one transaction.
            // The COMMIT is inside the timing and its writing to disk counts.
            raw->run({"BEGIN", {}});
            for (const QByteArray& s : statements)
                raw->run({s, {}});
            raw->run({"COMMIT", {}});
        }));
    }
    return times;
}

// What the row work of 2.17 to 2.19 left (not timed): the two sides of a
// run must agree.
QString rowWork(const EngineDatabase& d)
{
    db::Connection c;
    c.Open(d.connectionString);
    // The layer's copy has been through 2.23 by now and the raw one only through 2.19, so these
    // queries must keep to values the later steps leave alone. The results are joined into one
    // line and compared as text, the two sums included.
    QStringList out;
    for (const char* sql :
         {"SELECT COUNT(*) FROM [Work Schedules] WHERE Time_Assigned IS NULL OR Time_Completed IS NULL OR "
          "Total_Minutes IS NULL",
          "SELECT SUM(Time_Assigned) FROM [Work Schedules]", "SELECT SUM(Time_Completed) FROM [Work Schedules]",
          "SELECT COUNT(*) FROM Clients WHERE Ethnicity_ID = 1", "SELECT COUNT(*) FROM Cases WHERE Classification_ID = 1",
          "SELECT COUNT(*) FROM [Payments Received] WHERE Type_ID = 6 AND Description IS NOT NULL",
          "SELECT COUNT(*) FROM Clients WHERE Unknown_SSN <> 0"})
        out << c.QueryValue(QString::fromLatin1(sql)).toString();
    return out.join(u' ');
}

// One line of the final table. A rawMs of 0 means the step has no raw counterpart, and its last
// two cells stay blank.
struct Figure {
    QString engine;
    int minor;
    double layerMs, rawMs;
};

} // namespace

int main(int argc, char** argv)
{
    benchsupport::defaultToOffscreen();
    QApplication app(argc, argv);
    benchsupport::RunOptions options;
    options.runs = 3;
    if (!benchsupport::parseRunOptions(app.arguments().mid(1), options, "bench_upgrades [--scale F] [--runs N] [--seed N]"))
        return 2;
    // Gathered over all engines and printed at the end, so the table comes out in one piece.
    std::vector<Figure> figures;
    QStringList loads;
    bool failed = false;
    const int rc = benchsupport::forEachEngine("bench_upgrades", QStringLiteral("upgrades"), [&](const EngineDatabase& d) {
        freshContext();
        benchsupport::prepareOffice(d, options.seed, options.scale);
        std::fprintf(stderr, "%s: rewinding to 2.16...\n", qPrintable(d.engine));
        // The rewinding is reported on stderr for information and is not among the figures.
        const double rewindMs = timed([&] { rewindTo216(d.connectionString); });
        std::fprintf(stderr, "  rewound in %.0f ms\n", rewindMs);
        loads << d.engine + QStringLiteral(" ") + loadAverage();
        // Made after the rewind, since each copy takes the base database as it then is.
        Copies copies(d);
        // One list of times for each step: seven for the layer, three for the raw engine. Each run
        // adds one time to each list.
        std::vector<std::vector<double>> layer(std::size(kSteps)), raw(3);
        try {
            for (int r = 0; r < options.runs; ++r) {
                const EngineDatabase up = copies.make(QStringLiteral("l%1").arg(r));
                const std::vector<double> t = upgrade(up);
                // The rows must be read before the copy is dropped.
                const QString layerRows = rowWork(up);
                freshContext(); // the run's connections given back
                copies.drop(up);
                const EngineDatabase rawCopy = copies.make(QStringLiteral("r%1").arg(r));
                const std::vector<double> rt = rawUpgrade(rawCopy);
                const QString rawRows = rowWork(rawCopy);
                freshContext();
                // Unequal rows mean that the two sides did not do the same work, so their times
                // cannot be compared. The throw comes before this run's times are stored.
                if (layerRows != rawRows)
                    throw std::runtime_error(QString(QStringLiteral("the raw engine's rows differ: ") + layerRows
                                                     + QStringLiteral(" against ") + rawRows)
                                                 .toStdString());
                if (r == 0)
                    std::fprintf(stderr, "  rows as the steps left them: %s\n", qPrintable(layerRows));
                copies.drop(rawCopy);
                for (size_t i = 0; i < t.size(); ++i)
                    layer[i].push_back(t[i]);
                for (size_t i = 0; i < rt.size(); ++i)
                    raw[i].push_back(rt[i]);
                std::fprintf(stderr, "  run %d: 2.17 %.0f ms (raw %.0f), load %s\n", r + 1, t[0], rt[0],
                             qPrintable(loadAverage()));
            }
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "bench_upgrades: %s\n", e.what());
            // The return leaves only this engine's callback, before its figures are added; main
            // still prints what the others gave and ends with exit code 1.
            failed = true;
            return;
        }
        // The first three steps are those rawUpgrade timed; the rest get 0 as the sign for no raw
        // figure.
        for (size_t i = 0; i < std::size(kSteps); ++i)
            figures.push_back({d.engine, kSteps[i].minor, median(layer[i]), i < 3 ? median(raw[i]) : 0});
        // Adds the load after the runs to the entry begun before them, as in "0.40 to 1.10". A
        // rise hints at how busy the machine was during the timing.
        loads.last() += QStringLiteral(" to ") + loadAverage();
    });
    std::printf("\n## bench_upgrades (scale %g, %d runs; load %s)\n\n", options.scale, options.runs,
                qPrintable(loads.join(QStringLiteral(", "))));
    std::printf("| engine | step | layer ms | raw ms | ratio |\n|---|---|---:|---:|---:|\n");
    for (const Figure& f : figures) {
        if (f.rawMs > 0)
            std::printf("| %s | 2.%d | %.0f | %.0f | %.2f |\n", qPrintable(f.engine), f.minor, f.layerMs, f.rawMs,
                        f.layerMs / f.rawMs);
        else
            std::printf("| %s | 2.%d | %.0f | | |\n", qPrintable(f.engine), f.minor, f.layerMs);
    }
    // A code from forEachEngine goes before the failure noted here; 0 means that neither reported
    // one.
    return rc != 0 ? rc : failed ? 1 : 0;
}
