#pragma once
// The session of a window benchmark: user BENCH at workstation WS1 on the
// run's database and, for the windows that read one, a system database file.
#include "core/Session.h"
#include "support/BenchMain.h"

#include <QFileInfo>

namespace benchsupport {

inline void startBenchSession(const EngineDatabase& database, const QString& systemFile = QString())
{
    core::Session& s = core::session();
    s.MainConnectionString = database.connectionString;
    s.setDialect(database.isFile());
    s.CurrentUserName = QStringLiteral("BENCH");
    s.CurrentWorkstationName = QStringLiteral("WS1");
    if (!systemFile.isEmpty()) {
        s.SystemConnectionString = QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + systemFile;
        s.SystemDataFolder = QFileInfo(systemFile).absolutePath() + u'/';
        s.SystemDatabaseFound = true;
    }
}

} // namespace benchsupport
