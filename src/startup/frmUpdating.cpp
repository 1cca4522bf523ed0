/*
 * Waits for an updater that runs in a process of its own and then decides whether this program may
 * go on. The timer polls for the hand-off file and unloads the window once it is gone; onUnload
 * then checks the database version and opens the main window if it is accepted. The timer already
 * starts in the constructor, so the caller has to set FileName before the first tick.
 */
#include "startup/frmUpdating.h"

#include "core/Connections.h"
#include "core/FileTools.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Maintenance.h"
#include "platform/ui/MsgBox.h"
#include "startup/MainWindowHook.h"
#include "startup/Parameters.h"
#include "startup/ProgramEnd.h"
#include "startup/VersionCheck.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

namespace startup {

frmUpdating::frmUpdating()
    : ui::Form(QStringLiteral("frmUpdating"))
{
    setWindowTitle(QStringLiteral("Corvane Update"));
    Label1 = new QLabel(QStringLiteral("Database update in progress... Please wait..."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(Label1);
    resize(360, 90);
    setMinimumSize(sizeHint());
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(3000);
    connect(Timer1, &QTimer::timeout, this, &frmUpdating::Timer1_Timer);
    Timer1->start();
}

// An empty answer from FileExists is taken as the file being gone. A file removed 3100 ms after
// the start is thus noticed at the tick of about 6000 ms.
void frmUpdating::Timer1_Timer()
{
    if (core::FileExists(FileName).isEmpty()) {
        Timer1->stop();
        unload();
    }
}

void frmUpdating::onUnload()
{
    Timer1->stop();
    // When the program is already shutting down, neither a version message nor the main window
    // should appear.
    if (ProgramEnding())
        return;
    if (DatabaseAcceptedAfterUpdate())
        ShowMainWindow();
}

// Each refusal shows its reason here, so the caller only has to act on the result. A DbError while
// forgetting the catalog is ignored, because the version read below decides.
bool DatabaseAcceptedAfterUpdate()
{
    // the updater changed the tables in a process of its own
    try {
        db::ForgetDatabaseCatalog(core::session().MainConnectionString);
    } catch (const db::DbError&) {
    }
    const ProgramVersion& program = programVersion();
    DatabaseVersion version;
    // Stays false when the connection does not open, when the query throws and when no version is
    // found; all three end in the same message.
    bool read = false;
    db::Connection c;
    if (core::OpenConnection(c, core::session().MainConnectionString)) {
        try {
            read = ReadDatabaseVersion(c, version);
        } catch (const db::DbError&) {
        }
        core::CloseConnection(c);
    }
    if (!read) {
        ui::MsgBox(QStringLiteral("Cannot find parameters. This should never happen."), ui::vbCritical);
        return false;
    }
    // Update means the database is still behind, so it leaves the switch for the message that
    // names both versions. An outcome without a case of its own would end there too and be
    // refused.
    switch (CompareVersions(program, version)) {
    case VersionOutcome::Same:
    case VersionOutcome::StampRevision:
        return true;
    case VersionOutcome::ProgramOlder:
        ui::MsgBox(QStringLiteral("The version of the program you are running is out of date. Contact your System Administrator "
                                  "for an update."),
                   ui::vbCritical);
        return false;
    case VersionOutcome::Update:
        break;
    }
    ui::MsgBox(QStringLiteral("The database has not been updated to version ")
                   + VersionText(program.major, program.minor, program.revision) + QStringLiteral(" (it is at version ")
                   + VersionText(version.major, version.minor, version.revision)
                   + QStringLiteral("). Contact your System Administrator for an update."),
               ui::vbCritical);
    return false;
}

} // namespace startup
