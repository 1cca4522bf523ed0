/*
 * Creates an installation from a checked request, in a fixed order: folders, system database,
 * users database, query database and the main database last. Each users, query or main database
 * gets its tables, indexes and rows in one transaction, but nothing spans the databases, so a
 * failure leaves the earlier ones in place. DetectInstallation relies on that order and on the
 * late version stamp to recognise a half-made installation. Errors leave through
 * CreateInstallation, which turns database and runtime errors into InstallationError.
 */
#include "schema/Installation.h"

#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/base/PasswordHash.h"
#include "platform/base/Paths.h"
#include "platform/db/Connection.h"
#include "platform/db/Create.h"
#include "schema/CreateTables.h"
#include "schema/InstallationError.h"
#include "schema/InstallationState.h"
#include "schema/SeedRows.h"
#include "schema/SystemDatabase.h"

#include <QDir>
#include <QFileInfo>

#include <stdexcept>

namespace schema {

namespace {

struct InstallationHook {
    std::function<void(const char*)> hook;
};

void step(const char* name)
{
    // The hook lives in the application context; while none is set, a step does nothing.
    auto& h = platform::AppContext::instance().get<InstallationHook>();
    if (h.hook)
        h.hook(name);
}

using Values = QList<QPair<QString, db::Value>>;

// Runs before a folder or file is made, so a refused request leaves nothing behind. The first
// broken rule throws, and the later ones are not looked at.
void checkRequest(const NewInstallation& r)
{
    const QString workstation = r.workstationName.trimmed();
    if (workstation.isEmpty())
        throw InstallationError(QStringLiteral("Please enter the name of this workstation."));
    // The length is taken from the untrimmed text because that is what gets stored: 18 letters and
    // 3 trailing spaces make 21 and are refused, although the name looks short enough.
    if (r.workstationName.size() > 20)
        throw InstallationError(QStringLiteral("The workstation name should be 20 characters or less."));
    if (r.userName.trimmed().isEmpty())
        throw InstallationError(QStringLiteral("Please enter the user name of the first administrator."));
    if (r.userName.size() > 20)
        throw InstallationError(QStringLiteral("The user name should be 20 characters or less."));
    if (r.letterhead.name.trimmed().isEmpty())
        throw InstallationError(QStringLiteral("Please enter the name of your organization."));
    // the primary office location takes the name and the first two lines whole
    if (r.letterhead.name.size() > 40 || r.letterhead.address1.size() > 30 || r.letterhead.address2.size() > 30
        || r.letterhead.address3.size() > 30 || r.letterhead.phone.size() > 15)
        throw InstallationError(QStringLiteral("The organization's name should be 40 characters or less, each address "
                                               "line 30 and the phone number 15."));
    // A connection string cannot hold a ";" in a file name.
    for (const QString& folder : {r.place.dataFolder, r.place.systemFolder}) {
        if (folder.trimmed().isEmpty())
            throw InstallationError(QStringLiteral("Please choose the data folder and the system data folder."));
        if (folder.contains(u';'))
            throw InstallationError(QStringLiteral("The folder %1 cannot be used: its name contains \";\".").arg(folder));
    }
    // An engine other than PostgreSQL is refused here, since a filled-in server string makes the
    // rest of the code treat the main database as a server one.
    if (r.place.onServer() && db::ConnectionInfo::parse(r.place.serverConnectionString).engine != db::Engine::Postgres)
        throw InstallationError(QStringLiteral("The server connection does not name a server database."));
}

// A folder made for the installation, or an empty one it takes over (such
// as the default data folder, which the program makes as it starts), is for
// the owner and the group; one that holds other files keeps its mode.
void makeFolder(const QString& folder)
{
    const bool takenOver = !QFileInfo(folder).isDir() || QDir(folder).isEmpty();
    // mkpath also makes missing parent folders and succeeds when the folder is already there. Only
    // the folder itself has its mode set below; the parents keep theirs.
    if (!QDir().mkpath(folder))
        throw InstallationError(QStringLiteral("Cannot create the folder %1.").arg(folder));
    if (takenOver)
        keepToGroup(folder);
}

// A new database file holding every table and index of db and the given rows.
void createFileDatabase(const QString& path, Database db, const QList<SeedRow>& rows)
{
    db::CreateDatabaseFile(path);
    // The mode is set while the file holds no rows yet, so the user list is not written under a
    // wider one.
    keepToGroup(path);
    db::Connection c;
    c.Open(fileConnectionString(path));
    c.SetBatchMode(true);
    // Tables, indexes and rows are committed together. The file itself was made before the
    // transaction, so it remains after a failure, and a users or query file left this way makes
    // the place read as incomplete.
    c.BeginTransaction();
    createTables(c, db);
    createIndexes(c, db);
    insertRows(c, rows);
    c.CommitTransaction();
    c.Close();
}

QList<SeedRow> usersRows(const NewInstallation& r, const QDateTime& now)
{
    // An empty password is stored as null, not as the hash of an empty text.
    const db::Value password = r.password.isEmpty() ? db::Value() : db::Value(platform::hashPassword(r.password));
    return {
        SeedRow{QStringLiteral("Application User List"), Values{
            {"ID", 1},
            {"User Name", r.userName},
            {"Password", password},
            {"Allow Access", true},
            {"Administrator", true},
            {"Date Created", now},
            {"Created By", "System"},
        }},
        SeedRow{QStringLiteral("Application Workstation List"), Values{
            {"ID", 1},
            {"Workstation Name", r.workstationName},
            {"Allow Access", true},
            {"Active", true},
            {"Date Created", now},
            {"Created By", "System"},
        }},
    };
}

// Opens the main database for its tables: a new file in the data folder, or
// the server database (created when it does not exist yet).
void openMain(db::Connection& c, const InstallationPlace& place)
{
    // A file database is always created here; install has already made sure that the place is
    // empty.
    if (!place.onServer()) {
        const QString path = place.filePath(Database::Main);
        db::CreateDatabaseFile(path);
        keepToGroup(path);
        c.Open(fileConnectionString(path));
        return;
    }
    if (!db::ServerDatabaseExists(place.serverConnectionString)) {
        db::CreateServerDatabase(place.serverConnectionString);
        c.Open(place.serverConnectionString);
        return;
    }
    c.Open(place.serverConnectionString);
    // Only a server database that existed beforehand is prepared; one created just above is opened
    // and used directly.
    db::PrepareServerDatabase(c);
}

void createMain(const InstallationPlace& place, const QDateTime& now, const Letterhead& letterhead)
{
    db::Connection c;
    openMain(c, place);
    c.SetBatchMode(true);
    c.BeginTransaction();
    createTables(c, Database::Main);
    createIndexes(c, Database::Main);
    insertRows(c, seedRows(Database::Main, now, letterhead));
    c.CommitTransaction();
    step("seeded");

    // The stamp is a separate statement after the commit. A stop between the two leaves every
    // table but no version, which is the state readVersion reports as incomplete.
    const long long stamped = c.Execute(
        QStringLiteral("UPDATE [Parameters] SET [Major Version Number] = ?, [Minor Version Number] = ?, "
                       "[Revision Number] = ? WHERE [ID] = 1"),
        {db::Value(InstalledMajor), db::Value(InstalledMinor), db::Value(InstalledRevision)});
    // Exactly one [Parameters] row with ID 1 must come from the seed rows; with none, the update
    // changes 0 rows and the installation fails instead of ending unstamped.
    if (stamped != 1)
        throw InstallationError(QStringLiteral("The version could not be written into [Parameters]."));
    c.Close();
    step("stamped");
}

void install(const NewInstallation& r)
{
    checkRequest(r);
    const InstallationPlace& place = r.place;
    const QString dataFolder = platform::nativePath(place.dataFolder);
    const QString systemFolder = platform::nativePath(place.systemFolder);
    // Both folders are made before the check for existing data, so they exist even when the
    // installation is then refused.
    makeFolder(dataFolder);
    makeFolder(systemFolder);
    // An incomplete place is refused as well as a complete one: a half-made installation is not
    // continued from where it stopped.
    if (DetectInstallation(place).status != InstallationState::Status::Empty)
        throw InstallationError(place.onServer()
            ? QStringLiteral("The data folder or the server database already holds Corvane data.")
            : QStringLiteral("The data folder %1 already holds Corvane data.").arg(dataFolder));
    for (const char* sub : {"Logs", "Photos", "IDs"})
        makeFolder(QDir(dataFolder).filePath(QLatin1String(sub)));

    const QString systemPath = place.filePath(Database::System);
    // The system database may be shared with other installations, so an existing file is kept as
    // it is and the geography folder is not used.
    if (!QFileInfo::exists(systemPath)) {
        const QString geography = r.geographyFolder.isEmpty()
            ? platform::programDataFolder() + QStringLiteral("/geography") : r.geographyFolder;
        CreateSystemDatabase(systemPath, geography);
    }
    step("system");

    // The clock is read once, so the users rows and the main database's seed rows are given the
    // same time.
    const QDateTime now = platform::AppContext::instance().get<platform::Clock>().now();
    createFileDatabase(place.filePath(Database::Users), Database::Users, usersRows(r, now));
    step("users");
    createFileDatabase(place.filePath(Database::Query), Database::Query, {});
    step("query");
    // The main database comes last. If the work stops before it, the users or query file already
    // made is enough for DetectInstallation to answer Incomplete.
    createMain(place, now, r.letterhead);
}

} // namespace

void CreateInstallation(const NewInstallation& request)
{
    try {
        // An InstallationError passes both handlers unchanged, because it derives from
        // std::exception and not from std::runtime_error.
        install(request);
    } catch (const db::DbError& e) {
        // Keeps the database error's number with its text, so callers can tell it from a refusal
        // by the installer, which carries 0.
        throw InstallationError(e.description(), e.number());
    } catch (const std::runtime_error& e) {   // the password hash
        throw InstallationError(QString::fromUtf8(e.what()));
    }
}

void setInstallationStepHook(std::function<void(const char*)> hook)
{
    // Replaces the previous hook; passing an empty function switches the calls off.
    platform::AppContext::instance().get<InstallationHook>().hook = std::move(hook);
}

} // namespace schema
