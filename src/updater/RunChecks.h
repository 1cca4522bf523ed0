#pragma once
// What a run checks before its first step, so that a database it must not
// or cannot change is refused once, with a message that says why and what
// to do, and nothing is changed.
#include "schema/Version.h"
#include "updater/RunContext.h"

#include <QStringList>

namespace updater {

// A database newer than the program (its major and minor version beyond
// the target): "The version of the program you are running is out of
// date. ..." as CV says it. True when refused.
bool RefuseNewerDatabase(const schema::Version& stored, const TargetVersion& target);

// The files the run writes (those that exist) and their folders must be
// writable by this program: false after one box that names each file and
// folder that is not, and the rights the upgrade needs.
bool MayWriteFiles(const QStringList& files);

// The database files a run of the file data source writes: the main file,
// and the users and select-and-sort files when they are rebuilt too.
QStringList FilesOfTheRun(bool rebuilding);

} // namespace updater
