#pragma once
// The session's users, query and system databases as the files in an
// office's data folder, as starting up finds them there.
#include "core/Session.h"
#include "startup/ConnectionStrings.h"

namespace startuptest {

inline void useOfficeFiles(core::Session& s, const QString& data)
{
    s.UsersDatabaseFile = startup::FileInFolder(data, "CV_USERS.MDB");
    s.UsersConnectionString = startup::AccessConnectionString(s.UsersDatabaseFile);
    s.QueryDatabaseFile = startup::FileInFolder(data, "CV_SANDS.MDB");
    s.QueryConnectionString = startup::AccessConnectionString(s.QueryDatabaseFile);
    s.SystemDataFolder = data;
    s.SystemDatabasePath = startup::FileInFolder(data, "VTSYS.MDB");
    s.SystemConnectionString = startup::AccessConnectionString(s.SystemDatabasePath);
    s.SystemDatabaseFound = true;
}

} // namespace startuptest
