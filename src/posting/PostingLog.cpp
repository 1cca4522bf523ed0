/*
 * Names the posting log and adds the run's own header and footer lines to the general log of
 * core::RunLog, which does the writing.
 */
#include "posting/PostingLog.h"

#include "core/GeneralDate.h"

namespace posting {

QString PostingLogPath(const QString& dataFolder, const QDateTime& started)
{
    // The folder and the name are joined as they are, so the folder must bring its own closing
    // slash.
    return dataFolder + QStringLiteral("Post Log ") + core::FileNameDateText(started) + QStringLiteral(".log");
}

bool PostingLog::open(const QString& path, const QDateTime& started, const PostingChoices& h)
{
    QStringList lines{QStringLiteral("Posting Options:"),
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
    if (!RunLog::open(path, false, QStringLiteral("Posting Log"), started, lines))
        return false;
    // The file can be open and yet have a failure recorded; it is then discarded, so that true
    // means a usable log with its header.
    if (failure().isEmpty())
        return true;
    discard();
    return false;
}

bool PostingLog::close(const QDateTime& completed, long errorCount, long held)
{
    QStringList more;
    // With nothing held, the footer gets no extra line.
    if (held > 0)
        more << QStringLiteral("Total of ") + QString::number(held)
                    + QStringLiteral(" record(s) open in a window elsewhere left for the next run.");
    return RunLog::close(completed, errorCount, more);
}

} // namespace posting
