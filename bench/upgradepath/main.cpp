// bench_upgradepath: the run from a 1.x data folder up to 2.2 on SQLite. A
// 1.x-shaped CV.MDB is made from the large office's rows (the generator's
// cached file at the scale given): every table and column as at 1.0, the
// restitution totals with their payments, the fee payments' receipt
// numbers, and the cases' probation officers as free text in a few forms
// (some only the question can split; a stand-in answers them). Each run
// copies it and makes the dispatch's run to 2.2 with the real plan, timing
// the run's backup (taken first), the rebuild of the file and each step;
// the step to 2.0 is set against raw
// sqlite3 doing the same schema and row work on a copy. Medians of the
// runs, in milliseconds.
//   bench_upgradepath [--scale F] [--runs N] [--seed N]
#include "core/Session.h"
#include "generator/Generator.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Create.h"
#include "platform/db/Maintenance.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/MsgBoxScript.h"
#include "schema/Schema.h"
#include "support/BenchMain.h"
#include "support/Timing.h"
#include "updater/Backup.h"
#include "updater/Dispatch.h"
#include "updater/OfficerConversion.h"
#include "updater/RunContext.h"
#include "updater/steps/Steps.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <sqlite3.h>

#include <cstdio>
#include <map>

namespace {

// Any result other than SQLITE_OK or SQLITE_DONE prints SQLite's message and ends the process with
// exit code 1, so callers go on without a failure path of their own. The text given as what is
// printed after the message.
void check(int rc, sqlite3* db, const char* what = "")
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE) {
        std::fprintf(stderr, "sqlite3: %s %s\n", sqlite3_errmsg(db), what);
        std::exit(1);
    }
}

// Runs SQL whose rows, if any, are not wanted. The statement itself is handed to check, so a
// failure prints the SQL that caused it.
void exec(sqlite3* db, const QString& sql)
{
    check(sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, nullptr), db, qPrintable(sql));
}

// Quotes a table or column name for raw SQL, which names with blanks need: Restitution Received
// becomes "Restitution Received". A quote inside the name is doubled, so that a"b gives "a""b".
QString q(const QString& name) { return u'"' + QString(name).replace(u'"', QStringLiteral("\"\"")) + u'"'; }

// The 1.x file: the tables as at 1.0 made through the layer, the office's
// rows copied into the columns they had then.
void makeOldFile(const QString& office, const QString& path)
{
    QFile::remove(path);
    db::CreateDatabaseFile(path);
    {
        // The layer's connection lives in this block alone, so its work on the file is over before
        // raw sqlite3 opens the same path below.
        db::Connection c;
        c.Open(benchgen::sqliteConnectionString(path));
        for (const db::TableDef& t : schema::databaseAt(schema::Database::Main, schema::Base))
            c.CreateTable(t);
    }
    sqlite3* db = nullptr;
    check(sqlite3_open(QFile::encodeName(path).constData(), &db), db);
    // The path stands in the SQL as a string literal, so its single quotes are doubled. With the
    // office attached, one INSERT ... SELECT can copy from file to file without the rows passing
    // through this program.
    exec(db, QStringLiteral("ATTACH DATABASE '") + QString(office).replace(u'\'', QStringLiteral("''"))
                 + QStringLiteral("' AS office"));
    // One transaction holds all the copying and the two updates after it; without it each
    // statement would commit on its own.
    exec(db, QStringLiteral("BEGIN"));
    for (const db::TableDef& t : schema::databaseAt(schema::Database::Main, schema::Base)) {
        QStringList names;
        // A column is copied if the 1.0 table and the current one both have it under the same
        // name, spelled alike. A 1.0 column that is gone today is left out and starts without the
        // office's data. The result of findTable is dereferenced, so every 1.0 table must still be
        // in the description.
        const db::TableDef now = schema::tableAt(*schema::findTable(schema::Database::Main, t.name), schema::Current);
        for (const db::ColumnDef& col : t.columns)
            for (const db::ColumnDef& n : now.columns)
                if (n.name == col.name)
                    names << q(col.name);
        // The same list names the target and the source columns, so the values land in the right
        // columns whatever order the two files keep them in.
        const QString list = names.join(u',');
        exec(db, QStringLiteral("INSERT INTO main.") + q(t.name) + u'(' + list + QStringLiteral(") SELECT ") + list
                     + QStringLiteral(" FROM office.") + q(t.name));
    }
    // the officers as free text: "Last, First", "First Last", and now and
    // then the name with a phone number, which only the question splits
    exec(db, QStringLiteral(
                 "UPDATE main.Cases SET \"Probation Officer\" = (SELECT CASE oc.ID % 9 WHEN 0 THEN p.Last_Name || ' ' || "
                 "COALESCE(p.Phone_Number, '555-0100') WHEN 1 THEN p.First_Name || ' ' || p.Last_Name ELSE p.Last_Name || ', ' "
                 "|| p.First_Name END FROM office.Cases oc JOIN office.Probation_Officers p ON p.ID = oc.Probation_Officer_ID "
                 "WHERE oc.ID = main.Cases.ID)"));
    // Row 1 came over with the office's data, so it is stamped 1.0.0 here to make the file's
    // version agree with the tables it now has.
    exec(db, QStringLiteral("UPDATE main.Parameters SET \"Major Version Number\" = 1, \"Minor Version Number\" = 0, "
                            "\"Revision Number\" = 0 WHERE ID = 1"));
    exec(db, QStringLiteral("COMMIT"));
    // SQLite refuses to detach a database inside a transaction, so this has to follow the COMMIT.
    exec(db, QStringLiteral("DETACH DATABASE office"));
    sqlite3_close(db);
}

// A column made wider the way the engine must: the table copied, dropped,
// renamed back and its indexes made again.
void rawRebuild(sqlite3* db, const QString& table)
{
    // The CREATE INDEX texts are read first, because dropping the table drops its indexes and
    // their entries in sqlite_master too.
    QStringList indexes;
    sqlite3_stmt* st = nullptr;
    // Indexes that SQLite makes by itself for a key or a UNIQUE constraint have a Null sql and
    // cannot be made again from text, so they are passed over. tbl_name is compared exactly: the
    // caller must spell the table as the schema does.
    check(sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL", -1,
                             &st, nullptr),
          db);
    const QByteArray t = table.toUtf8();
    // SQLITE_TRANSIENT makes SQLite keep its own copy of the name.
    sqlite3_bind_text(st, 1, t.constData(), -1, SQLITE_TRANSIENT);
    while (sqlite3_step(st) == SQLITE_ROW)
        indexes << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    // Finalized before the schema changes below; a statement left open would also make the later
    // sqlite3_close fail as busy.
    sqlite3_finalize(st);
    // The rows are in the "~" copy before the original goes, and the original must go before the
    // copy can take its name. Both callers put a transaction around the whole, so the table is
    // never missing from the committed file.
    exec(db, QStringLiteral("CREATE TABLE ") + q(table + u'~') + QStringLiteral(" AS SELECT * FROM ") + q(table));
    exec(db, QStringLiteral("DROP TABLE ") + q(table));
    exec(db, QStringLiteral("ALTER TABLE ") + q(table + u'~') + QStringLiteral(" RENAME TO ") + q(table));
    // The saved texts name the table by its real name, so they can run only after the rename. The
    // index names are free again since the DROP.
    for (const QString& i : indexes)
        exec(db, i);
}

// Step 2.0's schema and row work in raw SQL, one transaction a check.
void rawUpgradeTo2_0(const QString& path)
{
    sqlite3* db = nullptr;
    check(sqlite3_open(QFile::encodeName(path).constData(), &db), db);
    // Each list of statements is committed as a unit, so the raw side pays for one commit a list,
    // not one a statement.
    const auto tx = [&](const QStringList& statements) {
        exec(db, QStringLiteral("BEGIN"));
        for (const QString& s : statements)
            exec(db, s);
        exec(db, QStringLiteral("COMMIT"));
    };
    // The columns shared by the two plain lists made below, "Restitution Types" and "Sentencing
    // Types".
    const QString described = QStringLiteral(" (ID INTEGER PRIMARY KEY AUTOINCREMENT, Description VARCHAR(30), Notes TEXT, "
                                             "\"Date Created\" DATETIME, \"Created By\" VARCHAR(20), \"Last Updated\" DATETIME, "
                                             "\"Updated By\" VARCHAR(20))");
    // The order matters. The type row goes into an empty table and gets ID 1, which the orders
    // then use. Each case with a total above 0 gets one order, its payments are tied to that order
    // by case, and Paid is summed last over those ties. A case with a total of 200 and payments of
    // 50 and 30 ends as an order with Total 200 and Paid 80. Without payments COALESCE gives 0;
    // payments of a case without a total keep a Null "Order ID".
    tx({QStringLiteral("CREATE TABLE \"Restitution Types\"") + described,
        QStringLiteral("CREATE INDEX rt1 ON \"Restitution Types\" (Description, ID)"),
        QStringLiteral("CREATE TABLE \"Restitution Orders\" (ID INTEGER PRIMARY KEY AUTOINCREMENT, \"Client ID\" INTEGER, "
                       "\"Case ID\" INTEGER, \"Type ID\" INTEGER, Description VARCHAR(30), Total REAL, Paid REAL, Notes TEXT, "
                       "\"Date Created\" DATETIME, \"Created By\" VARCHAR(20), \"Last Updated\" DATETIME, \"Updated By\" "
                       "VARCHAR(20))"),
        QStringLiteral("CREATE INDEX ro1 ON \"Restitution Orders\" (\"Client ID\", ID)"),
        QStringLiteral("CREATE INDEX ro2 ON \"Restitution Orders\" (\"Case ID\", ID)"),
        QStringLiteral("CREATE INDEX ro3 ON \"Restitution Orders\" (\"Type ID\", ID)"),
        QStringLiteral("ALTER TABLE \"Restitution Received\" ADD COLUMN \"Order ID\" INTEGER"),
        QStringLiteral("CREATE INDEX rr1 ON \"Restitution Received\" (\"Order ID\", \"Date Received\" DESC, ID)"),
        QStringLiteral("INSERT INTO \"Restitution Types\" (Description, \"Created By\", \"Date Created\") VALUES "
                       "('Restitution, Miscellaneous', 'CORVANE', datetime('now'))"),
        QStringLiteral("INSERT INTO \"Restitution Orders\" (\"Client ID\", \"Case ID\", \"Type ID\", Paid, Total, \"Date "
                       "Created\", \"Created By\") SELECT \"People ID\", ID, 1, 0, \"Total Restitution\", datetime('now'), "
                       "'CORVANE' FROM Cases WHERE \"Total Restitution\" > 0 ORDER BY ID"),
        QStringLiteral("UPDATE \"Restitution Received\" SET \"Order ID\" = (SELECT o.ID FROM \"Restitution Orders\" o WHERE "
                       "o.\"Case ID\" = \"Restitution Received\".\"Case ID\") WHERE \"Case ID\" IN (SELECT \"Case ID\" FROM "
                       "\"Restitution Orders\")"),
        QStringLiteral("UPDATE \"Restitution Orders\" SET Paid = COALESCE((SELECT SUM(r.\"Amount Received\") FROM "
                       "\"Restitution Received\" r WHERE r.\"Order ID\" = \"Restitution Orders\".ID), 0)")});
    // One row for each distinct client type, Null included. SQLite sorts Null first, so with Null,
    // A and J present the IDs are 1, 2 and 3 in that order. A code other than A or J gets a Null
    // description, as the CASE has no ELSE.
    tx({QStringLiteral("CREATE TABLE \"Client Types\" (ID INTEGER PRIMARY KEY AUTOINCREMENT, Code VARCHAR(1), Description "
                       "VARCHAR(30), Notes TEXT, \"Date Created\" DATETIME, \"Created By\" VARCHAR(20), \"Last Updated\" "
                       "DATETIME, \"Updated By\" VARCHAR(20))"),
        QStringLiteral("CREATE INDEX ct1 ON \"Client Types\" (Description, ID)"),
        QStringLiteral("CREATE INDEX ct2 ON \"Client Types\" (Code, ID)"),
        QStringLiteral("INSERT INTO \"Client Types\" (Code, Description, \"Date Created\", \"Created By\") SELECT Type, CASE "
                       "WHEN Type IS NULL THEN 'Unknown (Null)' WHEN Type = 'A' THEN 'Adult' WHEN Type = 'J' THEN 'Juvenile' "
                       "END, datetime('now'), 'CV Update' FROM (SELECT DISTINCT Type FROM Clients ORDER BY Type)"),
        QStringLiteral("CREATE INDEX cl1 ON Clients (Type, ID)")});
    // SQLite adds a NOT NULL column to a table with rows only if it has a default that is not
    // Null. The rows thus start at 0, and row 1 is then set to 1.
    tx({QStringLiteral("ALTER TABLE Parameters ADD COLUMN \"Data Initialized\" BOOLEAN NOT NULL DEFAULT 0"),
        QStringLiteral("UPDATE Parameters SET \"Data Initialized\" = 1 WHERE ID = 1")});
    tx({QStringLiteral("ALTER TABLE Jurisdictions ADD COLUMN County VARCHAR(30)")});
    // A column without a default needs no row rewritten: SQLite changes the table's definition and
    // reads the missing values as Null.
    tx({QStringLiteral("ALTER TABLE Cases ADD COLUMN \"Next Scheduled Visit\" DATETIME")});
    tx({QStringLiteral("ALTER TABLE \"Mail Merge Notices\" ADD COLUMN \"Jurisdiction Address 1\" VARCHAR(30)"),
        QStringLiteral("ALTER TABLE \"Mail Merge Notices\" ADD COLUMN \"Jurisdiction Address 2\" VARCHAR(30)"),
        QStringLiteral("ALTER TABLE \"Mail Merge Notices\" ADD COLUMN \"Jurisdiction Address 3\" VARCHAR(30)"),
        QStringLiteral("ALTER TABLE \"Mail Merge Notices\" ADD COLUMN \"Next Scheduled Visit\" DATETIME")});
    // Each table is rebuilt in a transaction of its own. For Clients the index cl1, made above, is
    // among those read from the schema and made again.
    for (const char* table : {"Agencies", "Clients"}) {
        exec(db, QStringLiteral("BEGIN"));
        rawRebuild(db, QString::fromLatin1(table));
        exec(db, QStringLiteral("COMMIT"));
    }
    tx({QStringLiteral("CREATE INDEX ca1 ON Cases (\"Case Type\", ID)")});
    exec(db, QStringLiteral("BEGIN"));
    // Clients is copied a second time here, as a separate check, so the raw figure holds two full
    // rebuilds of that table.
    rawRebuild(db, QStringLiteral("Clients")); // Other Phone
    exec(db, QStringLiteral("COMMIT"));
    // Each switch is a transaction of its own: the column is added with 0, then turned on in row
    // 1. %1 stands for the column's name.
    for (const char* sw : {"Use Social Security Number", "Auto Assign Receipts", "Use File Number"})
        tx({QStringLiteral("ALTER TABLE Parameters ADD COLUMN \"%1\" BOOLEAN NOT NULL DEFAULT 0").arg(QLatin1String(sw)),
            QStringLiteral("UPDATE Parameters SET \"%1\" = 1 WHERE ID = 1").arg(QLatin1String(sw))});
    tx({QStringLiteral("ALTER TABLE Cases ADD COLUMN \"Sentencing Type ID\" INTEGER")});
    // The index ca2 needs the column added to Cases just before.
    tx({QStringLiteral("CREATE TABLE \"Sentencing Types\"") + described,
        QStringLiteral("CREATE INDEX st1 ON \"Sentencing Types\" (Description, ID)"),
        QStringLiteral("CREATE INDEX ca2 ON Cases (\"Sentencing Type ID\", ID)")});
    // Each fee payment with a receipt number above 0 becomes a receipt; a Null number fails the
    // comparison and is left out. "Restitution Payment ID" is 0, as these all come from fees. The
    // rows go in by receipt number, so the new IDs rise with it. The indexes exist already, and
    // keeping them up is part of the time.
    tx({QStringLiteral("CREATE TABLE Receipts (ID INTEGER PRIMARY KEY AUTOINCREMENT, \"Receipt Number\" INTEGER, \"Fee Payment "
                       "ID\" INTEGER, \"Restitution Payment ID\" INTEGER, Notes TEXT, \"Date Printed\" DATETIME, \"Date "
                       "Created\" DATETIME, \"Created By\" VARCHAR(20), \"Last Updated\" DATETIME, \"Updated By\" VARCHAR(20))"),
        QStringLiteral("CREATE INDEX re1 ON Receipts (\"Fee Payment ID\", ID)"),
        QStringLiteral("CREATE INDEX re2 ON Receipts (\"Receipt Number\", ID)"),
        QStringLiteral("CREATE INDEX re3 ON Receipts (\"Restitution Payment ID\", ID)"),
        QStringLiteral("INSERT INTO Receipts (\"Receipt Number\", \"Fee Payment ID\", \"Restitution Payment ID\", \"Date "
                       "Created\", \"Created By\") SELECT \"Receipt Number\", ID, 0, datetime('now'), 'CV Upgrade' FROM "
                       "\"Payments Received\" WHERE \"Receipt Number\" > 0 ORDER BY \"Receipt Number\", ID")});
    tx({QStringLiteral("CREATE INDEX cl2 ON Clients (\"Social Security Number\", ID)")});
    sqlite3_close(db);
}

// Counts through the layer on a connection of its own. It is called for the report, after the
// timed work.
qint64 rowCount(const QString& path, const char* sql)
{
    db::Connection c;
    c.Open(benchgen::sqliteConnectionString(path));
    return c.QueryValue(QString::fromUtf8(sql)).toLong();
}

} // namespace

int main(int argc, char** argv)
{
    // This must come before QApplication, which chooses its platform plugin as it is constructed.
    benchsupport::defaultToOffscreen();
    QApplication app(argc, argv);
    benchsupport::RunOptions options;
    // Set before the options are parsed, so that it stands unless --runs gives another number.
    options.runs = 5;
    if (!benchsupport::parseRunOptions(QCoreApplication::arguments().mid(1), options,
                                       "bench_upgradepath [--scale F] [--runs N] [--seed N]"))
        return 2;
    ui::setProgramTitle(QStringLiteral("CVUpdate"));
    platform::clock().setSpeedFactor(0);
    auto& boxes = platform::AppContext::instance().get<ui::MsgBoxScript>();
    boxes.activate([](const QString&) {}); // every box answered as it comes; listed at the end

    benchgen::GenerateOptions gen;
    gen.seed = options.seed;
    gen.scale = options.scale;
    // Progress goes to stderr, each report over the last by the carriage return, and stdout keeps
    // to the results.
    gen.progress = [](const QString& table, qint64 done, qint64 total) {
        std::fprintf(stderr, "\r%s %lld/%lld   ", qPrintable(table), done, total);
    };
    const QString office = benchgen::CachedOfficeFile(gen);
    std::fprintf(stderr, "\n");
    QTemporaryDir dir;
    // The slash at the end is needed: file names are appended to this text directly, here and
    // below.
    const QString folder = dir.path() + u'/';
    // Made once and never upgraded itself. Each run copies it twice, for the layer and for raw
    // sqlite3, so both start from the same file.
    const QString old = folder + QStringLiteral("old-template.db");
    makeOldFile(office, old);
    const QString main = folder + QStringLiteral("CV.MDB");
    core::Session& s = core::session();
    s.DataFolder = folder;
    s.MainDatabaseFile = main;
    s.MainConnectionString = benchgen::sqliteConnectionString(main);
    s.IsAccess = true;
    s.setDialect(true);

    // Times by operation name. The map sorts by name, so order keeps the sequence for the report:
    // backup and rebuild, then the steps as the plan first gives them.
    std::map<QString, std::vector<double>> times;
    QStringList order{QStringLiteral("backup"), QStringLiteral("rebuild")};
    std::vector<double> raw20;
    // Set anew by each run, so the report shows the outcome of the last one.
    updater::RunOutcome outcome = updater::RunOutcome::Stopped;
    for (int run = 0; run < options.runs; ++run) {
        // Both files may be left from the run before. An existing "Copy of CV.mdb" would bring up
        // the question whether to replace it.
        QFile::remove(folder + QStringLiteral("Old_CV.mdb"));
        QFile::remove(folder + QStringLiteral("Copy of CV.mdb"));
        // the file is replaced behind the layer's back: its idle connections
        // and what it knows of the tables go with the last run's file
        db::ForgetDatabaseCatalog(s.MainConnectionString);
        QFile::remove(main);
        QFile::copy(old, main);
        // The plan is taken fresh for each run because its functions are wrapped below; wrapping
        // the same plan again would time each step twice.
        updater::UpgradePlan plan = updater::StandardUpgradePlan();
        // Steps later than 2.2 are removed; 2.2 itself stays, as it is not less than itself.
        plan.steps.removeIf([](const updater::UpgradeStep& st) { return schema::Version{2, 2} < st.version; });
        for (updater::UpgradeStep& st : plan.steps) {
            const QString name = QStringLiteral("step ") + st.version.toString();
            if (!order.contains(name))
                order << name;
            // The capture copies the step's own function before st.run is replaced, so the wrapper
            // calls the real step and not itself. The step's result is passed on unchanged, since
            // the dispatch acts on it.
            st.run = [name, step = st.run, &times](updater::RunContext& ctx) {
                bool done = false;
                times[name].push_back(benchsupport::timed([&] { done = step(ctx); }));
                return done;
            };
        }
        plan.convertFiles = [convert = plan.convertFiles, &times](updater::RunContext& ctx) {
            times[QStringLiteral("rebuild")].push_back(benchsupport::timed([&] { convert(ctx); }));
        };
        {
            // The block ends the run context before the raw side is timed.
            updater::RunContext ctx;
            ctx.target = {2, 2, 0};
            // the run's one copy of the file, which the first change takes,
            // timed on its own so that the step's figure is its own work
            times[QStringLiteral("backup")].push_back(
                benchsupport::timed([&] { ctx.BackupDone = updater::BackupMainDatabase(ctx); }));
            // the stand-in for the person: texts with a phone number are split
            // at the first blank, the rest ignored
            ctx.askOfficer = [](const QString& text, updater::OfficerAnswer& a) {
                // "Smith 555-0100", a form makeOldFile gives some cases, has its blank at 5 and
                // yields the last name Smith and the phone 555-0100. The answer is cleared first,
                // so a text without a hyphen goes back with empty fields.
                const int blank = text.indexOf(u' ');
                a = {};
                if (blank > 0 && text.contains(u'-')) {
                    a.lastName = text.left(blank);
                    a.phone = text.mid(blank + 1);
                }
                return true;
            };
            outcome = updater::RunUpgradeSteps(ctx, plan);
        }
        // The copying is left out of the time; only the upgrade of the fresh copy is measured.
        const QString raw = folder + QStringLiteral("raw.db");
        QFile::remove(raw);
        QFile::copy(old, raw);
        raw20.push_back(benchsupport::timed([&] { rawUpgradeTo2_0(raw); }));
        std::fprintf(stderr, "run %d of %d\n", run + 1, options.runs);
    }
    const double mb = double(QFileInfo(old).size()) / (1024.0 * 1024.0);
    std::printf("bench_upgradepath: 1.x file from the office at scale %.2f, %.1f MB (%lld clients, %lld cases, %lld "
                "restitution payments, %lld fee payments), %d runs, %s, %d CPUs\n",
                options.scale, mb, rowCount(old, "SELECT COUNT(*) FROM Clients"), rowCount(old, "SELECT COUNT(*) FROM Cases"),
                rowCount(old, "SELECT COUNT(*) FROM [Restitution Received]"),
                rowCount(old, "SELECT COUNT(*) FROM [Payments Received]"), options.runs,
                qPrintable(QSysInfo::prettyProductName()), QThread::idealThreadCount());
    std::printf("run outcome: %s\n", outcome == updater::RunOutcome::AtTarget ? "at 2.2"
                                     : outcome == updater::RunOutcome::NotStamped
                                         ? "not stamped (a step is missing or incomplete)"
                                         : "stopped");
    std::printf("%-12s %12s %12s %8s\n", "operation", "median ms", "raw ms", "ratio");
    for (const QString& name : order) {
        const double a = benchsupport::median(times[name]);
        // Only the step to 2.0 has a raw counterpart, so the other operations show dashes. A ratio
        // of 2.00 means the layer took twice as long as raw sqlite3.
        if (name == QLatin1String("step 2.0")) {
            const double b = benchsupport::median(raw20);
            std::printf("%-12s %12.1f %12.1f %8.2f\n", qPrintable(name), a, b, b > 0 ? a / b : 0.0);
        } else {
            std::printf("%-12s %12.1f %12s %8s\n", qPrintable(name), a, "-", "-");
        }
    }
    std::printf("boxes shown (answered OK):\n");
    // Boxes are counted over all the runs by the first 90 characters of their text, so a box shown
    // once in each of five runs is listed as 5x. Texts that differ only after that count as one.
    std::map<QString, int> shown;
    for (const ui::ShownBox& box : boxes.shown())
        ++shown[box.prompt.left(90)];
    // The key is const, so a copy is changed: line breaks become slashes and each box keeps to one
    // line.
    for (const auto& [prompt, n] : shown)
        std::printf("  %dx %s\n", n, qPrintable(QString(prompt).replace(QStringLiteral("\r\n"), QStringLiteral(" / "))));
    // The context is reset while the QApplication still exists, not during the teardown after
    // main.
    platform::AppContext::instance().reset();
    return 0;
}
