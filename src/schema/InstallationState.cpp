/*
 * Decides whether a place is empty, half-made or complete by looking at what is there, without
 * changing it. The main database is asked first: once it holds a table, its version stamp and
 * table list settle the answer. Otherwise the presence of the main, users or query file means a
 * stopped installation. The system database is not consulted, since it may be there before the
 * installation.
 */
#include "schema/InstallationState.h"

#include "platform/db/Connection.h"
#include "platform/db/Create.h"
#include "platform/db/NamedRow.h"
#include "schema/Schema.h"

#include <QFileInfo>

namespace schema {

namespace {

// The number of tables of the main database; -1 when it does not exist.
int mainTableCount(const InstallationPlace& place)
{
    // An existing server database without tables gives 0 and a missing one -1; neither counts as
    // data for DetectInstallation.
    if (place.onServer()) {
        if (!db::ServerDatabaseExists(place.serverConnectionString))
            return -1;
    } else if (!QFileInfo::exists(place.filePath(Database::Main))) {
        return -1;
    }
    db::Connection c;
    c.Open(place.connectionString(Database::Main));
    return int(c.catalog().tableNames().size());
}

InstallationState readVersion(const InstallationPlace& place)
{
    db::Connection c;
    c.Open(place.connectionString(Database::Main));
    InstallationState state;
    // Complete is the starting answer. An unstamped database that lacks even one table of the
    // current version keeps it; one that has them all becomes Incomplete.
    state.status = InstallationState::Status::Complete;
    const QString t = QStringLiteral("Parameters");
    // The columns are looked for first, because a query naming a missing one would fail.
    const bool hasVersion = c.FieldExists(t, QStringLiteral("Major Version Number"))
                            && c.FieldExists(t, QStringLiteral("Minor Version Number"))
                            && c.FieldExists(t, QStringLiteral("Revision Number"));
    bool stamped = false;
    if (hasVersion) {
        const db::ResultTable r = c.Query(QStringLiteral(
            "SELECT [Major Version Number], [Minor Version Number], [Revision Number] FROM [Parameters] WHERE [ID] = 1"));
        if (const auto row = db::FirstNamedRow(r)) {
            // A null major number alone means unstamped.
            stamped = !(*row)[u"Major Version Number"].isNull();
            state.major = (*row)[u"Major Version Number"].toInt();
            state.minor = (*row)[u"Minor Version Number"].toInt();
            state.revision = (*row)[u"Revision Number"].toInt();
        }
    }
    if (stamped)
        return state;
    // Unstamped: a new installation that stopped before its stamp has every table.
    for (const db::TableDef& table : databaseAt(Database::Main, Current))
        if (!c.TableExists(table.name))
            return state;
    return InstallationState{InstallationState::Status::Incomplete};
}

} // namespace

InstallationState DetectInstallation(const InstallationPlace& place)
{
    if (mainTableCount(place) > 0)
        return readVersion(place);
    // A main file without tables still counts as a trace of an installation, unlike an empty
    // server database, which may have been provided in advance.
    const bool mainFile = !place.onServer() && QFileInfo::exists(place.filePath(Database::Main));
    if (mainFile || QFileInfo::exists(place.filePath(Database::Users)) || QFileInfo::exists(place.filePath(Database::Query)))
        return InstallationState{InstallationState::Status::Incomplete};
    return InstallationState{};
}

} // namespace schema
