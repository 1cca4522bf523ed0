#pragma once
// The upgrade run: the stored version read, the old files rebuilt, the
// version steps the database still needs called in version order, and the
// target version stamped only when every step completed. Steps plug in
// through the plan's list (tests replace it).
#include "schema/Version.h"

#include <QList>
#include <QString>

#include <functional>

namespace updater {

class RunContext;

// A version step: 2.N runs when the stored major version is below 2, or is
// 2 with a stored minor version of at most N - 1 (2.0: below 2). It answers
// whether it completed: an item left out (the backup refused, a write given
// up) leaves the step incomplete and the version unwritten. A failure that
// must stop the run is thrown as RunStopped (db::DbError escaping a step is
// shown as the fatal error and stops it too).
struct UpgradeStep {
    schema::Version version;
    std::function<bool(RunContext&)> run;
};

struct UpgradePlan {
    // In version order. The target is stamped only when the list has a step
    // for every version the database passes on its way (2.0 for a 1.x
    // database, then 2.1, 2.2 ... up to the target's minor version).
    QList<UpgradeStep> steps;
    // The rebuild of the three files of a database at 2.0 or older (file
    // data source only), before the steps.
    std::function<void(RunContext&)> convertFiles;
};

enum class RunOutcome {
    AtTarget, // the database is at the target version (stamped, or it was already)
    NotStamped, // the run ended without the target version: a step left something out or a write was given up
    Refused, // nothing was done: no [Parameters] row 1, or a server database below 2.5
    Stopped, // a failure or a wait given up ended the run
};

// True when step `step` runs for a database stored at major.minor.
bool StepRuns(const schema::Version& step, int storedMajor, int storedMinor);

// The oldest version the steps can start from on the server: the steps up to
// 2.5 work on the file data source only.
inline constexpr schema::Version kOldestServerVersion{2, 5};

// The run (on the session's data location and the run's target). Reads the
// version through a connection of its own; "Cannot find parameters. This
// should never happen." without row 1. Refused with one message before
// anything changes (updater/RunChecks.h): a database newer than the
// target, a server database below 2.5, a database file or folder that
// cannot be written. A damaged main file is repaired first, or named when
// it is no database or beyond repair (the run stops).
RunOutcome RunUpgradeSteps(RunContext& run, const UpgradePlan& plan);

} // namespace updater
