/*
 * Joins a relative name to the build or source root fixed at compile time, tidying the text
 * without checking that the file exists.
 */
#include "support/BuildPaths.h"

#include <QDir>

namespace testenv {

QString buildPath(const char* relative)
{
    return QDir::cleanPath(QStringLiteral(CORVANE_BUILD_ROOT "/") + QString::fromUtf8(relative));
}

QString sourcePath(const char* relative)
{
    return QDir::cleanPath(QStringLiteral(CORVANE_SOURCE_ROOT "/") + QString::fromUtf8(relative));
}

} // namespace testenv
