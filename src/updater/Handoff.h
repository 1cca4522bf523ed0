#pragma once
// CVUpdate's start-up: the one argument, the hand-off file CV wrote, and the
// user who started the update.
#include "updater/RunContext.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace updater {

// The ten values of the hand-off file, in CV's order.
struct HandoffRecord {
    QString mainConnectionString;
    QString mainDatabaseFile;
    QString dataFolder;
    QString usersConnectionString;
    QString systemConnectionString;
    int userId = 0;
    bool isAccess = false; // line 7 is exactly "Access"
    TargetVersion target;
};

// The values of the file as they are read: each ends at the end of its line
// or at a comma; a value that begins with a double quote runs to the next
// one; blanks before a value are skipped.
QStringList ReadHandoffValues(const QByteArray& content);
// The record of the values; false when there are fewer than ten, or line 6
// or 8 to 10 is no number of its size (32 and 16 bits).
bool ParseHandoffRecord(const QStringList& values, HandoffRecord& record);

// The command line after the program's name, as one text.
QString CommandLineArgument(const QStringList& arguments);

struct StartupState {
    QString handoffFilePath; // the argument; once accepted, the path without its quotes
    bool pathAccepted = false; // the closing work deletes the file only then
    HandoffRecord record;
};

// The start-up of CVUpdate with its refusals (information boxes with the
// program's title): no argument, an argument that is not a path in double
// quotes, a file that is not there, a file that cannot be read or is not a
// hand-off file, a users database that cannot be opened, a user who is not
// there or may not log on. On acceptance the session holds the data
// location, the dialect and the user. True when accepted.
bool AcceptHandoff(const QString& argument, StartupState& state);

} // namespace updater
