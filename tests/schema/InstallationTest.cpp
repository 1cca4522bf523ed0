// New installations on both engines: the main database on the engine under
// test, the users and select-and-sort databases as files in the data folder,
// the system database in its own folder.
#include "schema/Installation.h"
#include "platform/base/AppContext.h"
#include "platform/base/PasswordHash.h"
#include "platform/db/Create.h"
#include "schema/InstallationError.h"
#include "schema/InstallationState.h"
#include "schema/Schema.h"
#include "schema/SeedRows.h"
#include "schema/SystemDatabase.h"
#include "support/BuildPaths.h"
#include "support/DbTest.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/stat.h>

using schema::Database;
using schema::InstallationState;
using Status = schema::InstallationState::Status;

namespace {

// Returns void because ASSERT_TRUE needs that; on failure it leaves only this helper. Truncate
// lets a test replace a file that smallGeography wrote, and the text is flushed when f goes out of
// scope.
void writeFile(const QString& path, const char* text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text);
}

// A small system database: two countries, three states, two counties, three ZIP codes.
QString smallGeography(const QString& folder)
{
    QDir().mkpath(folder);
    // Puerto Rico has 0 for Independent Sovereignty so that a test can see a false value come
    // through as well as a true one.
    writeFile(folder + "/countries.csv",
              "ID,Name,Independent Sovereignty,Postal Code Verify Length,ISO Code\n"
              "1,United States,1,5,US\n2,Puerto Rico,0,5,PR\n");
    writeFile(folder + "/national_administrative_regions.csv",
              "ID,Country ID,Abbreviation,Name\n1,1,CA,California\n2,1,NY,New York\n3,1,PR,Puerto Rico\n");
    // Counties name their state by ID, so Suffolk with Region ID 2 belongs to New York. The IDs
    // must match those in the regions file above.
    writeFile(folder + "/local_administrative_regions.csv",
              "ID,Country ID,Region ID,Name,County Code\n1,1,1,Los Angeles,037\n2,1,2,Suffolk,103\n");
    // Postal codes name the state by abbreviation and the county by name, unlike the counties.
    // 00501 has leading zeros that would be lost if the code were read as a number.
    writeFile(folder + "/postal_codes.csv",
              "Country ID,Postal Code,City,State/Province,County\n"
              "1,00501,Holtsville,NY,Suffolk\n1,90210,Beverly Hills,CA,Los Angeles\n1,90211,Beverly Hills,CA,Los Angeles\n");
    return folder;
}

// Runs the sqlite3 command-line tool, which must be on the path, so the file is judged by a
// program other than the one that wrote it. A sound file gives "ok"; a tool that can't start or
// takes longer than 60 seconds gives a text that fails the comparison.
QString integrityCheck(const QString& file)
{
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {file, QStringLiteral("PRAGMA integrity_check")});
    if (!p.waitForFinished(60000))
        return QStringLiteral("sqlite3 did not run");
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

db::Value valueAt(db::Connection& c, const QString& sql, const db::Params& params = {})
{
    return c.QueryValue(sql, params);
}

} // namespace

// Tests follow one pattern: place() names the folders and databases, request() fills in a valid
// order for them, CreateInstallation carries it out and DetectInstallation tells what is there
// afterwards. Different names give places that don't touch each other within one test.
class InstallationTest : public testenv::EngineTest {
protected:
    // A place in its own sub-folder; on PostgreSQL the main database is a
    // fresh empty server database.
    schema::InstallationPlace place(const QString& name = QStringLiteral("office"))
    {
        schema::InstallationPlace p;
        // The folders are only named, not made. A test that needs one beforehand makes it itself;
        // otherwise CreateInstallation has to.
        p.dataFolder = folder().file(name + QStringLiteral("/data"));
        p.systemFolder = folder().file(name + QStringLiteral("/KX"));
        // On SQLite the server string stays empty, and the main database is a file in the data
        // folder.
        if (!isSqlite())
            p.serverConnectionString = newDatabase(name);
        return p;
    }

    // A request that would be accepted, so a test changes only the field it is about. Calling it
    // twice for one place gives equal requests, which the tests use to try a second installation.
    schema::NewInstallation request(const schema::InstallationPlace& p)
    {
        schema::NewInstallation r;
        r.place = p;
        r.workstationName = QStringLiteral("Front-Desk");
        r.userName = QStringLiteral("Admin");
        r.password = QStringLiteral("Secret1");
        r.geographyFolder = geography_;
        // The order is name, three address lines, phone. The third address line is left empty.
        r.letterhead = {QStringLiteral("Greene County Community Service"), QStringLiteral("41 N. Detroit Street"),
                        QStringLiteral("Xenia, OH 45385"), QString(), QStringLiteral("(937) 555-0142")};
        return r;
    }

    void SetUp() override
    {
        EngineTest::SetUp();
        // Must follow the base SetUp, which provides the folder, and come before the first call of
        // request(), which passes this path on.
        geography_ = smallGeography(folder().file(QStringLiteral("geography")));
    }

    // Every table, column and index of the description at the current version.
    static void expectDescription(const QString& connectionString, Database db)
    {
        db::Connection c;
        c.Open(connectionString);
        const QList<db::TableDef> tables = schema::databaseAt(db, schema::Current);
        // Comparing the number of tables catches additional ones, which the loop over the
        // description would not notice.
        EXPECT_EQ(c.catalog().tableNames().size(), tables.size()) << schema::fileName(db).toStdString();
        for (const db::TableDef& t : tables) {
            const std::string where = t.name.toStdString();
            ASSERT_TRUE(c.TableExists(t.name)) << where;
            const db::CatalogTable* made = c.catalog().table(t.name);
            // Stops before the loop on a difference, because both column lists are read with the
            // same index.
            ASSERT_EQ(made->columns.size(), t.columns.size()) << where;
            for (qsizetype i = 0; i < t.columns.size(); ++i) {
                const std::string col = where + "." + t.columns[i].name.toStdString();
                EXPECT_EQ(made->columns[i].name, t.columns[i].name) << col;
                EXPECT_EQ(made->columns[i].type, t.columns[i].type) << col;
                EXPECT_EQ(made->columns[i].width, t.columns[i].width) << col;
                EXPECT_EQ(made->columns[i].nullable, t.columns[i].nullable) << col;
            }
            QStringList got = c.IndexNames(t.name);
            got.sort();
            // Only the names read from the database are sorted; expectedIndexes gives its list
            // sorted already.
            EXPECT_EQ(got, schema::expectedIndexes(db, t.name)) << where;
        }
    }

    // Folder of the small CSV files, written anew for each test.
    QString geography_;
};
INSTANTIATE_ENGINE_TESTS(InstallationTest);

TEST_P(InstallationTest, NewInstallationHoldsEveryTableColumnAndIndex)
{
    const schema::InstallationPlace p = place();
    // Checked before anything is made, so the later Complete can only come from the installation
    // itself.
    EXPECT_EQ(schema::DetectInstallation(p).status, Status::Empty);
    schema::CreateInstallation(request(p));

    const InstallationState state = schema::DetectInstallation(p);
    EXPECT_EQ(state.status, Status::Complete);
    // Major and minor must be those of the current schema, and a new installation starts at
    // revision 0.
    EXPECT_EQ(QString("%1.%2.%3").arg(state.major).arg(state.minor).arg(state.revision),
              QString("%1.%2.0").arg(schema::Current.major).arg(schema::Current.minor));

    for (Database db : {Database::Main, Database::Users, Database::Query, Database::System})
        expectDescription(p.connectionString(db), db);
    for (const char* sub : {"Logs", "Photos", "IDs"})
        EXPECT_TRUE(QFileInfo(p.dataFolder + "/" + sub).isDir()) << sub;

    // The integrity check works on files, so the main database joins the list only on SQLite; on
    // PostgreSQL it lives in the server.
    QStringList files{p.filePath(Database::Users), p.filePath(Database::Query), p.filePath(Database::System)};
    if (isSqlite())
        files << p.filePath(Database::Main);
    for (const QString& f : files)
        EXPECT_EQ(integrityCheck(f), QString("ok")) << f.toStdString();
    // no work files left beside the system database
    for (const QString& f : QDir(p.systemFolder).entryList(QDir::Files))
        EXPECT_TRUE(f.startsWith("VTSYS.MDB") && !f.contains(".new-")) << f.toStdString();
}

TEST_P(InstallationTest, SeedRowsAdministratorAndWorkstation)
{
    const schema::InstallationPlace p = place();
    schema::CreateInstallation(request(p));

    db::Connection main;
    main.Open(p.connectionString(Database::Main));
    // The seed rows are computed again here and looked up by their fixed IDs, so each row must
    // have an ID value. The time passed is the test's own, later than the one the installation
    // used.
    for (const schema::SeedRow& row : schema::seedRows(Database::Main, QDateTime::currentDateTime(), request(p).letterhead)) {
        const db::ResultTable r = main.Query("SELECT * FROM [" + row.table + "] WHERE [ID] = ?", {*row.value(u"ID")});
        ASSERT_EQ(r.rows.size(), 1u) << row.table.toStdString();
        for (const auto& [column, value] : row.values) {
            // Dates are left out because the two calls of seedRows ran at different moments.
            if (value.kind() == db::Value::Kind::Date)
                continue;
            const db::Value got = r.rows[0][size_t(r.columnIndex(column))];
            EXPECT_EQ(got.toString(), value.toString()) << row.table.toStdString() << "." << column.toStdString();
            // Compared in addition to the text, since a Null and an empty string can read the same
            // as text.
            EXPECT_EQ(got.isNull(), value.isNull()) << row.table.toStdString() << "." << column.toStdString();
        }
    }
    const db::ResultTable version = main.Query(
        "SELECT [Major Version Number], [Minor Version Number], [Revision Number] FROM [Parameters] WHERE [ID] = 1");
    EXPECT_EQ(version.rows.at(0)[0].toInt(), schema::Current.major);
    EXPECT_EQ(version.rows.at(0)[1].toInt(), schema::Current.minor);
    EXPECT_EQ(version.rows.at(0)[2].toInt(), 0);
    // New rows continue after the fixed IDs.
    main.Execute("INSERT INTO Ethnicities (Description) VALUES (?)", {db::Value("Asian")});
    // The seed rows carry explicit IDs up to 6, so the next must be 7. On PostgreSQL an insert
    // with an explicit ID does not move the sequence on; without a separate step the first new row
    // would collide with a seed row.
    EXPECT_EQ(main.LastInsertId(), 7);
    main.Close();

    db::Connection users;
    users.Open(p.connectionString(Database::Users));
    // All three spellings must find the one row, so user names are looked up without regard to
    // letter case while the stored name keeps its case.
    for (const char* typed : {"Admin", "ADMIN", "admin"}) {
        const db::ResultTable r = users.Query("SELECT * FROM [Application User List] WHERE [User Name] = ?", {db::Value(typed)});
        ASSERT_EQ(r.rows.size(), 1u) << typed;
        const auto& row = r.rows[0];
        EXPECT_EQ(row[size_t(r.columnIndex(u"User Name"))].toString(), QString("Admin"));   // as typed
        EXPECT_TRUE(row[size_t(r.columnIndex(u"Allow Access"))].toBool());
        EXPECT_TRUE(row[size_t(r.columnIndex(u"Administrator"))].toBool());
        const QString stored = row[size_t(r.columnIndex(u"Password"))].toString();
        // Compared in upper case so that the password stored as plain text in whatever letter case
        // would be noticed.
        EXPECT_NE(stored.toUpper(), QString("SECRET1"));
        EXPECT_TRUE(platform::isPasswordHash(stored));
        // The request had "Secret1", so passwords verify without regard to letter case too; the
        // line below shows that a different last character still fails.
        EXPECT_TRUE(platform::verifyPassword("secret1", stored));
        EXPECT_FALSE(platform::verifyPassword("secret2", stored));
    }
    // Looked up in capitals and found as Front-Desk: workstation names follow the same rule as
    // user names.
    const db::ResultTable ws = users.Query("SELECT * FROM [Application Workstation List] WHERE [Workstation Name] = ?",
                                           {db::Value("FRONT-DESK")});
    ASSERT_EQ(ws.rows.size(), 1u);
    EXPECT_EQ(ws.rows[0][size_t(ws.columnIndex(u"Workstation Name"))].toString(), QString("Front-Desk"));
    EXPECT_TRUE(ws.rows[0][size_t(ws.columnIndex(u"Active"))].toBool());
    EXPECT_TRUE(ws.rows[0][size_t(ws.columnIndex(u"Allow Access"))].toBool());
    // Making an installation must not count as an access.
    EXPECT_EQ(valueAt(users, "SELECT count(*) FROM [Access Log]").toInt(), 0);

    db::Connection sys;
    sys.Open(p.connectionString(Database::System));
    // The postal code is bound as text, which is how the column keeps it.
    const db::ResultTable zip = sys.Query(
        "SELECT City, [State/Province] FROM [Postal Codes] WHERE [Country ID] = 1 AND [Postal Code] = ?", {db::Value("90210")});
    ASSERT_EQ(zip.rows.size(), 1u);
    EXPECT_EQ(zip.rows[0][0].toString(), QString("Beverly Hills"));
    EXPECT_EQ(zip.rows[0][1].toString(), QString("CA"));
    EXPECT_EQ(valueAt(sys, "SELECT Name FROM Countries WHERE ID = 1").toString(), QString("United States"));
    EXPECT_FALSE(valueAt(sys, "SELECT [Independent Sovereignty] FROM Countries WHERE ID = 2").toBool());
}

TEST_P(InstallationTest, InterruptedInstallationIsIncomplete)
{
    // The installer stops after each step in turn; only a stamped one is complete.
    struct Case { const char* step; Status expected; };
    // Steps in the order the installation takes them. The state turns from Incomplete to Complete
    // only with the version stamp, although all seed rows are there one step earlier.
    const Case cases[] = {
        {"system", Status::Empty},       // the shared system database is no part of the data folder
        {"users", Status::Incomplete},
        {"query", Status::Incomplete},
        {"seeded", Status::Incomplete},  // every table and seed row, no version
        {"stamped", Status::Complete},
    };
    for (const Case& c : cases) {
        // A place for each step, named after it, so what one interrupted run leaves behind can't
        // affect the next.
        const schema::InstallationPlace p = place(QString::fromUtf8(c.step));
        // The hook is called with the name of each step and throws at the one under test. It
        // captures the loop variable by reference, so it must be cleared before the next round.
        schema::setInstallationStepHook([&](const char* step) {
            if (qstrcmp(step, c.step) == 0)
                throw std::runtime_error("stopped");
        });
        // The hook throws a runtime_error, but the caller sees an InstallationError: failures
        // inside a step are turned into the one type callers handle. Even the stamped case throws,
        // and yet its installation is complete.
        EXPECT_THROW(schema::CreateInstallation(request(p)), schema::InstallationError) << c.step;
        schema::setInstallationStepHook({});
        EXPECT_EQ(schema::DetectInstallation(p).status, c.expected) << c.step;
        if (c.expected == Status::Incomplete) {
            // never made again over what is there
            EXPECT_THROW(schema::CreateInstallation(request(p)), schema::InstallationError) << c.step;
        }
        // Shows what Incomplete rests on here: the eight payment types are in place and the
        // Parameters row exists, but its version is still Null.
        if (qstrcmp(c.step, "seeded") == 0) {
            db::Connection main;
            main.Open(p.connectionString(Database::Main));
            EXPECT_EQ(valueAt(main, "SELECT count(*) FROM Payment_Types").toInt(), 8);
            EXPECT_TRUE(valueAt(main, "SELECT [Major Version Number] FROM [Parameters] WHERE [ID] = 1").isNull());
        }
    }
}

TEST_P(InstallationTest, OlderDatabasesReadAsComplete)
{
    // A database of the delivered initial version lacks the later tables:
    // without a version it reads as 0.0.0, which the start-up hands to the updater.
    struct Case { const char* name; db::Params version; int major, minor, revision; };
    // An empty list stands for no Parameters row, three Nulls for a row without a version. With 2,
    // 5 and Null the missing revision reads as 0, giving 2.5.0.
    const Case cases[] = {
        {"norow", {}, 0, 0, 0},
        {"null", {db::Value(), db::Value(), db::Value()}, 0, 0, 0},
        {"v2_5", {db::Value(2), db::Value(5), db::Value()}, 2, 5, 0},
    };
    for (const Case& c : cases) {
        schema::InstallationPlace p = place(QString::fromUtf8(c.name));
        // place() only names the data folder, and the database file below needs it to exist.
        QDir().mkpath(p.dataFolder);
        db::Connection main;
        // On PostgreSQL place() has already made an empty server database, so only SQLite needs a
        // file first.
        if (isSqlite())
            db::CreateDatabaseFile(p.filePath(Database::Main));
        main.Open(p.connectionString(Database::Main));
        // Only the main database is built, without users or query files, and that is enough to be
        // read as Complete.
        for (const db::TableDef& t : schema::databaseAt(Database::Main, schema::Base))
            main.CreateTable(t);
        if (!c.version.empty())
            main.Execute("INSERT INTO [Parameters] (ID, [Major Version Number], [Minor Version Number], [Revision Number]) "
                         "VALUES (1, ?, ?, ?)", c.version);
        main.Close();
        const InstallationState s = schema::DetectInstallation(p);
        EXPECT_EQ(s.status, Status::Complete) << c.name;
        EXPECT_EQ(s.major, c.major) << c.name;
        EXPECT_EQ(s.minor, c.minor) << c.name;
        EXPECT_EQ(s.revision, c.revision) << c.name;
        // An older database must never be installed over, even one that has no version at all.
        EXPECT_THROW(schema::CreateInstallation(request(p)), schema::InstallationError) << c.name;
    }
}

TEST_P(InstallationTest, RefusedRequestsCreateNothing)
{
    const schema::InstallationPlace p = place();
    // Each case starts from a valid request and changes one thing, so the refusal can only be due
    // to that change.
    struct Case { const char* what; std::function<void(schema::NewInstallation&)> change; };
    // The lengths are one above the longest allowed: 21 for workstation and user, 41 for the
    // organization, 31 for an address line, 16 for the phone. The test of the longest names uses
    // 20, 40, 30 and 15 and succeeds. Names made only of blanks count as missing.
    const Case cases[] = {
        {"workstation of 21", [](auto& r) { r.workstationName = QString(21, u'W'); }},
        {"no workstation", [](auto& r) { r.workstationName = QStringLiteral("  "); }},
        {"no user", [](auto& r) { r.userName.clear(); }},
        {"user of 21", [](auto& r) { r.userName = QString(21, u'U'); }},
        {"no organization", [](auto& r) { r.letterhead.name = QStringLiteral(" "); }},
        {"organization of 41", [](auto& r) { r.letterhead.name = QString(41, u'O'); }},
        {"address line of 31", [](auto& r) { r.letterhead.address3 = QString(31, u'A'); }},
        {"phone of 16", [](auto& r) { r.letterhead.phone = QString(16, u'9'); }},
        {"no data folder", [](auto& r) { r.place.dataFolder.clear(); }},
        {"\";\" in a folder", [](auto& r) { r.place.dataFolder += QStringLiteral(";x"); }},
        {"missing geography", [&](auto& r) { r.geographyFolder = folder().file("nowhere"); }},
    };
    for (const Case& c : cases) {
        schema::NewInstallation r = request(p);
        c.change(r);
        EXPECT_THROW(schema::CreateInstallation(r), schema::InstallationError) << c.what;
        EXPECT_EQ(schema::DetectInstallation(p).status, Status::Empty) << c.what;
    }
    // The system database is the first one an installation makes, so its absence shows that
    // requests are checked before the first step, the geography folder included.
    EXPECT_FALSE(QFileInfo::exists(p.filePath(Database::System)));
}

TEST_P(InstallationTest, LongestNamesNoPasswordAndAnExistingSystemDatabase)
{
    schema::InstallationPlace p = place();
    // The system folder already has its database (named in another letter case): it is kept.
    p.systemFolder = folder().file("shared");
    QDir().mkpath(p.systemFolder);
    // An empty database under the lower-case name, as a shared folder may already hold. Having no
    // tables, it shows below whether the installation wrote into it.
    db::CreateDatabaseFile(p.systemFolder + "/vtsys.mdb");
    schema::NewInstallation r = request(p);
    r.workstationName = QString(20, u'w');
    r.userName = QString(20, u'u');
    // An empty password is allowed and is stored as Null, as the query on the user list shows, not
    // as the hash of an empty text.
    r.password.clear();
    r.letterhead = {QString(40, u'n'), QString(30, u'1'), QString(30, u'2'), QString(30, u'3'), QString(15, u'9')};
    schema::CreateInstallation(r);
    EXPECT_EQ(schema::DetectInstallation(p).status, Status::Complete);
    // A second file under the capital name would mean that the existing one was overlooked because
    // of its letter case.
    EXPECT_FALSE(QFileInfo::exists(p.systemFolder + "/VTSYS.MDB"));
    {
        db::Connection sys;
        sys.Open(schema::fileConnectionString(p.systemFolder + "/vtsys.mdb"));
        // Still without tables: an existing system database is taken as it is and not filled.
        EXPECT_TRUE(sys.catalog().tableNames().isEmpty());
    }
    db::Connection users;
    users.Open(p.connectionString(Database::Users));
    // The user was entered as twenty small letters and is looked up in capitals, so the longest
    // name also follows the rule on letter case.
    EXPECT_TRUE(valueAt(users, "SELECT Password FROM [Application User List] WHERE [User Name] = ?",
                        {db::Value(QString(20, u'U'))}).isNull());
    EXPECT_EQ(valueAt(users, "SELECT [Workstation Name] FROM [Application Workstation List]").toString(), QString(20, u'w'));
    // Closed before the second attempt, so that an open connection plays no part in the refusal.
    users.Close();

    // A second installation over it is refused and leaves it as it was.
    EXPECT_THROW(schema::CreateInstallation(request(p)), schema::InstallationError);
    EXPECT_EQ(schema::DetectInstallation(p).status, Status::Complete);
}

TEST_P(InstallationTest, MissingFoldersAndServerDatabaseAreCreated)
{
    schema::InstallationPlace p;
    // Neither the data folder nor its parents exist yet, so the whole path has to be made.
    p.dataFolder = folder().file("new/nested/data");
    p.systemFolder = folder().file("new/KX");
    QString database;
    if (!isSqlite()) {
        // Here the server database does not exist beforehand, unlike the one place() provides.
        // Sixteen hex digits of a random UUID keep test runs that share a server from choosing the
        // same name.
        database = "t_inst_" + QUuid::createUuid().toString(QUuid::Id128).left(16);
        p.serverConnectionString = testenv::pgConnectionString(database);
    }
    schema::CreateInstallation(request(p));
    EXPECT_EQ(schema::DetectInstallation(p).status, Status::Complete);
    expectDescription(p.connectionString(Database::Main), Database::Main);
    // client data and password hashes are for the office's group only
    const auto mode = [](const QString& path) { return QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser); };
    // Read and write for owner and group, nothing for others: 0660 for files, and with the execute
    // bits below 0770 for folders. The lambda above drops the User bits because Qt adds them for
    // whoever runs the test, which would spoil an exact comparison.
    const auto group = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup;
    for (const QString& f : QStringList{p.dataFolder, p.systemFolder, p.dataFolder + "/Photos", p.dataFolder + "/Logs", p.dataFolder + "/IDs"})
        EXPECT_EQ(mode(f), group | QFile::ExeOwner | QFile::ExeGroup) << f.toStdString();
    QStringList files{p.filePath(Database::Users), p.filePath(Database::Query), p.filePath(Database::System)};
    if (isSqlite())
        files << p.filePath(Database::Main);
    for (const QString& f : files)
        EXPECT_EQ(mode(f), group) << f.toStdString();
    // The test made this server database under its own name and drops it itself. PostgreSQL
    // refuses to drop a database that still has connections, hence the reset first.
    if (!isSqlite()) {
        platform::AppContext::instance().reset();   // nobody stays connected
        db::DropServerDatabase(p.serverConnectionString);
    }
}

// The data folder that the program made empty before (the default one) is
// the installation's: 0770, a set-group-ID bit kept; a folder that holds
// other files keeps its mode.
TEST_P(InstallationTest, AnEmptyDataFolderMadeBeforeIsTheOfficesToo)
{
    // Uses stat because Qt's permission flags have no set-group-ID bit. The mask 07777 keeps that
    // bit and cuts off the file type. If stat fails, the zeroed struct gives 0, which matches none
    // of the expected modes.
    const auto modeOf = [](const QString& path) {
        struct stat st {};
        ::stat(QFile::encodeName(path).constData(), &st);
        return st.st_mode & 07777;
    };
    schema::InstallationPlace p = place();
    QDir().mkpath(p.dataFolder);
    ::chmod(QFile::encodeName(p.dataFolder).constData(), 0755);
    // Starts at 02755 so that the result 02770 shows both effects: the group gains write access
    // and others lose theirs, while the leading 2 stays.
    QDir().mkpath(p.systemFolder);
    ::chmod(QFile::encodeName(p.systemFolder).constData(), 02755);
    const QString other = folder().file("home");
    QDir().mkpath(other);
    // One file is enough to make the folder count as somebody else's.
    QFile(other + "/notes.txt").open(QIODevice::WriteOnly);
    ::chmod(QFile::encodeName(other).constData(), 0755);
    schema::CreateInstallation(request(p));
    EXPECT_EQ(modeOf(p.dataFolder), 0770u);
    EXPECT_EQ(modeOf(p.systemFolder), 02770u);

    // Only the data folder is exchanged; the system folder and, on PostgreSQL, the server database
    // are the second place's own, so the first installation doesn't get in the way.
    schema::InstallationPlace beside = place("second");
    beside.dataFolder = other;
    schema::CreateInstallation(request(beside));
    EXPECT_EQ(modeOf(other), 0755u) << "a folder with other files keeps its mode";
}

// Not tied to an engine, since the system database is a file in either case. It loads the full
// geography data, where the other tests use the small set.
TEST(SystemDatabase, FullGeographyData)
{
    testenv::TestFolder dir;
    const QString path = dir.file("VTSYS.MDB");
    schema::CreateSystemDatabase(path, testenv::buildPath(CORVANE_GEOGRAPHY_DIR));
    EXPECT_EQ(integrityCheck(path), QString("ok"));

    db::Connection c;
    c.Open(schema::fileConnectionString(path));
    // An exact count, so a row dropped while loading is noticed; it has to be updated whenever the
    // geography data changes.
    EXPECT_EQ(valueAt(c, "SELECT count(*) FROM [Postal Codes]").toInt(), 41636);
    const db::ResultTable us = c.Query("SELECT Name, [Independent Sovereignty], [Postal Code Verify Length] FROM Countries WHERE ID = 1");
    ASSERT_EQ(us.rows.size(), 1u);
    EXPECT_EQ(us.rows[0][0].toString(), QString("United States"));
    EXPECT_TRUE(us.rows[0][1].toBool());
    EXPECT_EQ(us.rows[0][2].toInt(), 5);
    const db::ResultTable zip = c.Query(
        "SELECT City, [State/Province] FROM [Postal Codes] WHERE [Country ID] = 1 AND [Postal Code] = ?", {db::Value("10001")});
    ASSERT_EQ(zip.rows.size(), 1u);
    EXPECT_EQ(zip.rows[0][0].toString(), QString("New York"));
    EXPECT_EQ(zip.rows[0][1].toString(), QString("NY"));
    // The ID of the region is looked up by its abbreviation, so the county count below doesn't
    // depend on how the data numbers its regions.
    const db::Value region = c.QueryValue("SELECT ID FROM [National Administrative Regions] WHERE [Country ID] = 1 AND Abbreviation = ?",
                                          {db::Value("CA")});
    EXPECT_GT(valueAt(c, "SELECT count(*) FROM [Local Administrative Regions] WHERE [Country ID] = 1 AND [Region ID] = ?",
                      {region}).toInt(), 50);
}

TEST(SystemDatabase, BadDataLeavesNoFileBehind)
{
    testenv::TestFolder dir;
    const QString geography = smallGeography(dir.file("geography"));
    writeFile(geography + "/postal_codes.csv", "Country ID,Postal Code,City,State/Province\n1,90210,Beverly Hills,CA\nUS,10001,New York,NY\n");
    QDir().mkpath(dir.file("KX"));
    // Catches the exception by hand, because the message has to name the file and line, which
    // EXPECT_THROW could not check.
    try {
        schema::CreateSystemDatabase(dir.file("KX/VTSYS.MDB"), geography);
        FAIL() << "no error";
    } catch (const schema::InstallationError& e) {
        EXPECT_TRUE(e.message().contains("postal_codes.csv, line 3")) << e.what();
    }
    // Neither the database nor a work file may remain, since a later installation keeps a system
    // database it finds in the folder.
    EXPECT_TRUE(QDir(dir.file("KX")).entryList(QDir::Files).isEmpty());
}
