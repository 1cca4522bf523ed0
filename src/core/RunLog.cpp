/*
 * Writes a run's log through one QFile that stays open from open() to close(). Head, entries and
 * foot all pass through writeLines, which keeps the first error in failure_, so close() can answer
 * for the whole log even if callers ignored a failed entry.
 */
#include "core/RunLog.h"

#include "core/GeneralDate.h"
#include "core/OutputFiles.h"
#include "platform/base/Paths.h"
#include "schema/InstallationPlace.h"

namespace core {

const QString RunLog::Rule = QStringLiteral("-----------------");

bool RunLog::open(const QString& path, bool tell, const QString& title, const QDateTime& started, const QStringList& more)
{
    path_ = path;
    failure_.clear();
    file_.setFileName(path);
    if (tell) {
        // CreateOutputFile has told the person already, so failure_ stays empty on this path.
        if (!CreateOutputFile(path, file_))
            return false;
    } else if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        failure_ = file_.errorString();
        return false;
    }
    // the installation's modes, as its database files have (a file opened
    // by its handle has no name of its own)
    schema::keepToGroup(file_.fileName().isEmpty() ? platform::nativePath(path) : file_.fileName());
    writeLines(QStringList{title, QString(), QStringLiteral("Started at ") + GeneralDateText(started), QString(), Rule} + more);
    return true;
}

bool RunLog::writeEntry(const QString& text) { return writeLines({QString(), text}); }

bool RunLog::close(const QDateTime& completed, long errors, const QStringList& more)
{
    // A log that never opened or is closed already has no foot to write and counts as success.
    if (!file_.isOpen())
        return true;
    const bool written =
        writeLines(QStringList{QString(), Rule, QStringLiteral("Completed at ") + GeneralDateText(completed),
                               QStringLiteral("Total of ") + QString::number(errors) + QStringLiteral(" error(s) reported.")}
                   + more + QStringList{Rule});
    file_.close();
    // Closing can fail too, so the error is read once more, without replacing an earlier one.
    if (file_.error() != QFileDevice::NoError && failure_.isEmpty())
        failure_ = file_.errorString();
    return written && failure_.isEmpty();
}

bool RunLog::writeLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    // A short write counts as failure. Flushing each time hands the lines to the system at once,
    // so they outlast a crash of the program.
    if (file_.write(bytes) != bytes.size() || !file_.flush()) {
        if (failure_.isEmpty())
            failure_ = file_.errorString();
        return false;
    }
    return true;
}

} // namespace core
