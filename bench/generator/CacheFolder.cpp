/*
 * Picks the cache folder: CORVANE_BENCH_CACHE, or the compiled-in path when that is unset or
 * empty.
 */
#include "generator/Generator.h"

namespace benchgen {

QString defaultCacheFolder()
{
    const QString chosen = qEnvironmentVariable("CORVANE_BENCH_CACHE");
    return chosen.isEmpty() ? QStringLiteral(CORVANE_BENCH_CACHE_DIR) : chosen;
}

} // namespace benchgen
