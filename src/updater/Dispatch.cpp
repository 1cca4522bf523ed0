/*
 * Takes a database from its stored version to the run's target: repairs a damaged file, reads the
 * version, turns away what cannot be upgraded, runs the steps and writes the new version last. The
 * refusals stand before the file conversion and the steps, so no step has changed data when they
 * apply. The stored version is read once and decides which steps run, however far they have got.
 * Failures thrown by the steps are turned into a RunOutcome at the end.
 */
#include "updater/Dispatch.h"

#include "core/Connections.h"
#include "core/Session.h"
#include "core/WindowClosing.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Maintenance.h"
#include "platform/ui/MsgBox.h"
#include "startup/Parameters.h"
#include "updater/RunChecks.h"
#include "updater/RunContext.h"
#include "updater/VersionRecord.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace updater {

namespace {

// The first version from the stored one to the target that the plan has no
// step for; nothing when it has them all.
std::optional<schema::Version> firstMissingStep(const UpgradePlan& plan, int storedMajor, int storedMinor,
                                                const TargetVersion& target)
{
    if (target.major != 2 || storedMajor > 2)
        return std::nullopt;
    // A 1.x database has to pass 2.0 as well, so the search starts at 0; one at 2.2 starts at 2.3.
    // With a target of 2.5 and steps for 2.3 and 2.5 only, the answer is 2.4.
    const int first = storedMajor < 2 ? 0 : storedMinor + 1;
    for (int minor = first; minor <= target.minor; ++minor) {
        const schema::Version v{2, minor};
        const bool found =
            std::any_of(plan.steps.begin(), plan.steps.end(), [&](const UpgradeStep& s) { return s.version == v; });
        if (!found)
            return v;
    }
    return std::nullopt;
}

QString versionText(int major, int minor) { return QString::number(major) + u'.' + QString::number(minor); }

// A main database file that the quick check finds damaged is repaired
// before anything reads it (the toolkit's open keeps the damaged file beside
// it first); one that is no database at all, or beyond repair, stops the
// run with its message. False when the run must stop.
bool repairedWhenDamaged(RunContext& run)
{
    const QString path = core::session().MainDatabaseFile;
    // A server database or a file that is not there has nothing to check here; the open that
    // follows deals with it.
    if (!core::session().IsAccess || !QFileInfo(path).isFile())
        return true;
    QString found;
    try {
        found = db::CheckDatabaseFile(path);
    } catch (const db::DbError&) {
        return true; // busy: the open waits for it
    }
    if (found.isEmpty())
        return true;
    if (!MayWriteFiles({path}))
        return false;
    try {
        // Opening through the run is what does the repair; the hold is given up afterwards, and
        // the version is read through a separate connection.
        run.db();
    } catch (const RunStopped&) {
        return false;
    }
    run.releaseDatabase();
    return true;
}

} // namespace

bool StepRuns(const schema::Version& step, int storedMajor, int storedMinor)
{
    if (storedMajor < 2)
        return true;
    // A database at 2.3 skips step 2.3, as 3 <= 2 fails, and runs step 2.4, as 3 <= 3 holds.
    return step.major == 2 && storedMajor == 2 && storedMinor <= step.minor - 1;
}

RunOutcome RunUpgradeSteps(RunContext& run, const UpgradePlan& plan)
{
    if (!repairedWhenDamaged(run))
        return RunOutcome::Stopped;
    startup::DatabaseVersion stored;
    {
        db::Connection c;
        if (!core::OpenConnection(c, core::session().MainConnectionString))
            return RunOutcome::Stopped;
        bool found = false;
        try {
            found = startup::ReadDatabaseVersion(c, stored);
        } catch (const db::DbError& e) {
            core::CloseConnection(c);
            ShowFatalError(e);
            return RunOutcome::Stopped;
        }
        core::CloseConnection(c);
        if (!found) {
            ui::MsgBox(QStringLiteral("Cannot find parameters. This should never happen."), ui::vbCritical);
            return RunOutcome::Refused;
        }
    }
    const TargetVersion& target = run.target;
    if (target.major == stored.major && target.minor == stored.minor)
        return RunOutcome::AtTarget;
    if (RefuseNewerDatabase({stored.major, stored.minor}, target))
        return RunOutcome::Refused;
    const bool server = !core::session().IsAccess;
    const bool old = stored.major < 2 || (stored.major == 2 && stored.minor == 0);
    if (!server && !MayWriteFiles(FilesOfTheRun(old && plan.convertFiles)))
        return RunOutcome::Refused;
    if (server && schema::Version{stored.major, stored.minor} < kOldestServerVersion) {
        ui::MsgBox(QStringLiteral("The database is at version ") + versionText(stored.major, stored.minor)
                       + QStringLiteral(". A PostgreSQL database can be upgraded from version ") + kOldestServerVersion.toString()
                       + QStringLiteral(" on only: nothing was changed.\r\n\r\nContact your System Administrator."),
                   ui::vbCritical);
        return RunOutcome::Refused;
    }

    bool complete = true;
    try {
        if (target.major <= 2) {
            if (old && !server && plan.convertFiles)
                plan.convertFiles(run);
            // the steps run up to the first one this program lacks, and none
            // beyond its own version
            const std::optional<schema::Version> missing = firstMissingStep(plan, stored.major, stored.minor, target);
            // With 2.4 missing, last is 2.3, so a step for 2.5 is passed over rather than run
            // across the gap. With 2.0 missing, last has a minor version of -1, and no 2.x step
            // runs.
            const schema::Version last = missing ? schema::Version{2, missing->minor - 1} : schema::Version{2, target.minor};
            for (const UpgradeStep& step : plan.steps) {
                if (core::ProgramEnding())
                    return RunOutcome::Stopped;
                if (target.major == 2 && last < step.version)
                    continue;
                // A step that answers false does not hold back the later ones. It keeps the
                // version from being written, so the next run starts from the same stored version
                // and picks the same steps again.
                if (StepRuns(step.version, stored.major, stored.minor) && !step.run(run))
                    complete = false;
            }
            if (missing) {
                ui::MsgBox(QStringLiteral("This program cannot upgrade the database to version ") + missing->toString()
                               + QStringLiteral(": the database was left at version ") + versionText(stored.major, stored.minor)
                               + QStringLiteral(" with the changes up to version ") + last.toString()
                               + QStringLiteral(" made.\r\n\r\nContact your System Administrator."),
                           ui::vbCritical);
                complete = false;
            }
        }
        // Asked once more because the program may have begun to end during the last step, and the
        // version must not be written then.
        if (core::ProgramEnding())
            return RunOutcome::Stopped;
        // Two accounts must agree: the answers of the steps gathered here and the run's own
        // complete().
        if (!complete || !run.complete())
            return RunOutcome::NotStamped;
        if (!WriteDatabaseVersion(run))
            return RunOutcome::NotStamped;
        run.finished();
        return RunOutcome::AtTarget;
    } catch (const RunStopped&) {
        return RunOutcome::Stopped;
    } catch (const db::DbError& e) {
        ShowFatalError(e);
        return RunOutcome::Stopped;
    }
}

} // namespace updater
