#include "posting/PostingLog.h"

#include "core/GeneralDate.h"

namespace posting {

namespace {

const QString Rule = QStringLiteral("-----------------");

} // namespace

QString PostingLogPath(const QString& dataFolder, const QDateTime& started)
{
    return dataFolder + QStringLiteral("Post Log ") + core::FileNameDateText(started) + QStringLiteral(".log");
}

bool PostingLog::open(const QString& path, const PostingLogHeader& h)
{
    path_ = path;
    failure_.clear();
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        failure_ = file_.errorString();
        return false;
    }
    QStringList lines{QStringLiteral("Posting Log"),
                      QString(),
                      QStringLiteral("Started at ") + core::GeneralDateText(h.started),
                      QString(),
                      Rule,
                      QStringLiteral("Posting Options:"),
                      QStringLiteral("Check for years between ") + h.startYearText + QStringLiteral(" and ") + h.endYearText};
    if (h.clear)
        lines << QStringLiteral("Clear Posted Transactions First for Processed Entries");
    if (h.payments)
        lines << QStringLiteral("Process Payments Entries");
    if (h.restitution)
        lines << QStringLiteral("Process Restitution Entries");
    if (h.schedules)
        lines << QStringLiteral("Process Work Schedule Entries");
    if (h.checkDates)
        lines << QStringLiteral("Check Registration/Completion Case Dates");
    lines << Rule;
    if (writeLines(lines))
        return true;
    file_.close();
    return false;
}

bool PostingLog::writeEntry(const QString& text) { return writeLines({QString(), text}); }

bool PostingLog::close(const QDateTime& completed, long errorCount, long held)
{
    if (!file_.isOpen())
        return true;
    QStringList footer{QString(), Rule, QStringLiteral("Completed at ") + core::GeneralDateText(completed),
                       QStringLiteral("Total of ") + QString::number(errorCount) + QStringLiteral(" error(s) reported.")};
    if (held > 0)
        footer << QStringLiteral("Total of ") + QString::number(held)
                      + QStringLiteral(" record(s) open in a window elsewhere left for the next run.");
    footer << Rule;
    const bool written = writeLines(footer);
    file_.close();
    if (file_.error() != QFileDevice::NoError && failure_.isEmpty())
        failure_ = file_.errorString();
    return written && failure_.isEmpty();
}

bool PostingLog::writeLines(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toUtf8() + "\r\n";
    if (file_.write(bytes) != bytes.size() || !file_.flush()) {
        if (failure_.isEmpty())
            failure_ = file_.errorString();
        return false;
    }
    return true;
}

} // namespace posting
