/*
 * Collects paths in one list held by the application context, whose destruction deletes the files.
 */
#include "cases/TemporaryFiles.h"

#include "platform/base/AppContext.h"

#include <QFile>

#include <vector>

namespace cases {

namespace {

// Not copyable, because a copy's destructor would delete the files while they are still needed.
struct TemporaryFiles {
    TemporaryFiles() = default;
    TemporaryFiles(const TemporaryFiles&) = delete;
    TemporaryFiles& operator=(const TemporaryFiles&) = delete;
    ~TemporaryFiles()
    {
        for (const QString& path : paths)
            QFile::remove(path);
    }
    std::vector<QString> paths;
};

} // namespace

void RemoveAtProgramEnd(const QString& path) { platform::AppContext::instance().get<TemporaryFiles>().paths.push_back(path); }

} // namespace cases
