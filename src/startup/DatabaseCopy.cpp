/*
 * Copies a database file through the online backup and turns each failure into a question to the
 * person. The copy is tried in a loop that ends with an outcome, or starts over when OK is
 * pressed. The short overload only fills in the options and calls the full one.
 */
#include "startup/DatabaseCopy.h"

#include "platform/db/Error.h"
#include "platform/ui/MsgBox.h"
#include "startup/ConnectionStrings.h"
#include "startup/ProgramEnd.h"

namespace startup {

CopyOutcome CopyDatabaseOnline(const QString& source, const QString& target, const CopyOptions& options)
{
    for (;;) {
        try {
            if (!db::BackupDatabaseFile(AccessConnectionString(source), target, options.progress))
                return CopyOutcome::Cancelled;
            return CopyOutcome::Copied;
        } catch (const db::DbError& e) {
            // A busy file gets its own box only when the caller supplied a text; otherwise it goes
            // on to the general box below, where Cancel means Skipped and not Ended.
            if (!options.inUseMessage.isEmpty() && e.isBusy()) {
                const int answer = ui::MsgBox(options.inUseMessage, ui::vbOKCancel | ui::vbCritical);
                if (answer == ui::vbOK)
                    continue;
                if (options.endProgramWhenGivenUp)
                    EndProgram();
                // Ended is returned with or without the call to EndProgram, so the caller has to
                // stop its work in both cases.
                return CopyOutcome::Ended;
            }
            const int answer = ui::MsgBox(QStringLiteral("Copy failed with a code of ") + QString::number(e.number())
                                              + QStringLiteral(" (") + e.description() + QStringLiteral("). Press OK to try again."),
                                          ui::vbOKCancel | ui::vbInformation);
            if (answer != ui::vbOK)
                return CopyOutcome::Skipped;
        }
    }
}

CopyOutcome CopyDatabaseOnline(const QString& source, const QString& target, bool inUsePrompt)
{
    // Without the prompt the in-use text stays empty, so this overload then cannot answer Ended.
    CopyOptions options;
    if (inUsePrompt)
        options.inUseMessage = QStringLiteral("File cannot be copied because it is in use.\nMake sure everyone has exitted ")
                               + ui::programTitle() + QStringLiteral(" then press OK or press Cancel to exit.");
    return CopyDatabaseOnline(source, target, options);
}

} // namespace startup
