#pragma once
// The session of a window benchmark: user BENCH at workstation WS1 on the
// run's database and, for the windows that read one, a system database file.
#include "core/Session.h"
#include "support/BenchMain.h"
#include "support/RawQueries.h"

#include <QFileInfo>

#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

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

// The raw engine of the run's database (writable), for the figures' other side.
inline std::unique_ptr<Raw> rawEngineOf(const EngineDatabase& database)
{
    return rawEngine(database.file, database.connectionString, qEnvironmentVariable("CORVANE_BENCH_PG"), true);
}

// A window benchmark on each engine: the office of `options` on the engine's
// database, the session on it, then `measure`. A std::runtime_error thrown
// by `measure` ends that engine's run with "<program>: <what>" on stderr.
// 0 when every run went through.
inline int runOnEachEngine(const char* program, const QString& tag, const RunOptions& options, const QString& systemFile,
                           const std::function<void(const EngineDatabase&)>& measure)
{
    bool failed = false;
    const int rc = forEachEngine(program, tag, [&](const EngineDatabase& d) {
        prepareOffice(d, options.seed, options.scale);
        startBenchSession(d, systemFile);
        try {
            measure(d);
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "%s: %s\n", program, e.what());
            failed = true;
        }
    });
    return rc != 0 ? rc : failed ? 1 : 0;
}

} // namespace benchsupport
