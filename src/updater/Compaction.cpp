/*
 * Rewrites a database file through the data layer, to compact it or to rebuild it after damage,
 * and turns a db::DbError into a message and a decision. Compacting can end the run itself through
 * the RunContext, while the repair has no run at hand and answers with a bool that says whether
 * opening the file again is worth trying. Both sort errors with the same small predicates and test
 * for a busy file first.
 */
#include "updater/Compaction.h"

#include "platform/base/Paths.h"
#include "platform/db/Error.h"
#include "platform/db/Maintenance.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "updater/RunContext.h"

#include <QFileInfo>

namespace updater {

namespace {

constexpr int kSqliteFull = 13;

// Only the low byte is compared, because SQLite keeps extended detail in the higher bits: 269 is
// 256 + 13 and would still count as 13, a full disk.
bool isFull(const db::DbError& e) { return (e.nativeError() & 0xff) == kSqliteFull; }
bool isTempNameFailure(const db::DbError& e)
{
    // The failure is known by the start of its English text alone, so rewording that text in the
    // data layer would send it on to the later branches.
    return e.description().startsWith(QLatin1String("Unable to get a temporary file name"));
}

void showTerminated(const db::DbError& e)
{
    ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral(".\n") + e.description()
                   + QStringLiteral("\nApplication terminated."),
               ui::vbCritical);
}

} // namespace

void CompactDAODatabase(RunContext& run, const QString& databasePath, const QString& prefix)
{
    Q_UNUSED(prefix); // the layer names its own unique temporary file
    // An open connection of the run itself could make the file busy, so it is let go before the
    // rewrite.
    if (run.holdsDatabase())
        run.releaseDatabase();
    ui::WaitCursor wait;
    try {
        db::CompactDatabaseFile(databasePath);
    } catch (const db::DbError& e) {
        if (e.isBusy()) {
            ui::MsgBox(QStringLiteral("Cannot compact at this time. Currently in use."), ui::vbInformation);
        } else if (isTempNameFailure(e)) {
            ui::MsgBox(QStringLiteral("Unable to get a temporary file name. Compression cancelled."), ui::vbOKCancel);
        } else if (isFull(e)) {
            ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral(".\n") + e.description()
                           + QStringLiteral("\nFree up space and try again."),
                       ui::vbInformation);
        } else {
            showTerminated(e);
            run.stop();
        }
        return;
    }
    ui::MsgBox(QStringLiteral("Compacting complete."), ui::vbInformation);
}

bool CompactRepairDatabase(const QString& databasePath)
{
    ui::WaitCursor wait;
    try {
        db::RepairDatabaseFile(databasePath);
    } catch (const db::DbError& e) {
        if (e.isBusy()) {
            ui::MsgBox(QStringLiteral("Cannot compact at this time. Currently in use."), ui::vbInformation);
            ui::MsgBox(QStringLiteral("Cannot repair at this time. Currently in use."), ui::vbInformation);
            // True although nothing was repaired: OpenDAODatabase then goes back to opening the
            // file, where its own wait for a busy database takes over.
            return true;
        }
        // without a copy nothing was repaired: opening the damaged file again would only meet it again
        if (isTempNameFailure(e)) {
            ui::MsgBox(QStringLiteral("Unable to get a temporary file name. Compression cancelled."), ui::vbOKCancel);
            showTerminated(e);
            return false;
        }
        ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral(".\n'")
                       + platform::nativePath(databasePath)
                       + QStringLiteral("' is not a database, or it is damaged beyond repair (") + e.description()
                       + QStringLiteral("). Nothing was changed.\n\nRestore the database from its copy ('Copy of CV.mdb' "
                                        "in the same folder, or your last backup) and start Corvane again.")
                       + QStringLiteral("\nApplication terminated."),
                   ui::vbCritical);
        return false;
    }
    ui::MsgBox(QStringLiteral("Compacting complete."), ui::vbInformation);
    ui::MsgBox(QStringLiteral("Repair complete."), ui::vbInformation);
    return true;
}

} // namespace updater
