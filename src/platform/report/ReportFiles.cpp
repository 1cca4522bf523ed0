/*
 * Turns a bare file name into a path under the reports folder; a blank name, "." and ".." give an
 * empty path too.
 */
#include "platform/report/ReportFiles.h"

#include "platform/base/Paths.h"

namespace report {

QString ReportsFolder() { return platform::programDataFolder() + QStringLiteral("/reports"); }

QString ReportFilePath(const QString& fileName)
{
    const QString name = fileName.trimmed();
    if (name.isEmpty() || name.contains(u'/') || name.contains(u'\\') || name == u"." || name == u"..")
        return QString();
    return platform::findFileNoCase(ReportsFolder() + u'/' + name);
}

} // namespace report
