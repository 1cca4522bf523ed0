/*
 * Sends each entry to a message box or to the log file, and turns a failed log write into
 * RunStopped, which ends the run.
 */
#include "posting/PostingErrors.h"

#include "posting/PostingLog.h"
#include "platform/ui/MsgBox.h"

namespace posting {

void PostingErrors::report(const QString& entryText)
{
    // Counted first, so an entry whose write fails is still in the count.
    ++count_;
    if (destination_ == LogDestination::Screen || !log_) {
        ui::MsgBox(entryText, ui::vbOKOnly | ui::vbCritical);
        return;
    }
    if (!log_->writeEntry(entryText))
        throw RunStopped(QStringLiteral("Unable to write to the posting log ") + log_->path() + QStringLiteral(".\r\n\r\n")
                         + log_->failure());
}

void PostingErrors::note(const QString& entryText)
{
    if (destination_ != LogDestination::File || !log_)
        return;
    if (!log_->writeEntry(entryText))
        throw RunStopped(QStringLiteral("Unable to write to the posting log ") + log_->path() + QStringLiteral(".\r\n\r\n")
                         + log_->failure());
}

} // namespace posting
