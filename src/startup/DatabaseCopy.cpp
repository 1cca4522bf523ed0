#include "startup/DatabaseCopy.h"

#include "platform/db/Error.h"
#include "platform/db/Maintenance.h"
#include "platform/ui/MsgBox.h"
#include "startup/ConnectionStrings.h"
#include "startup/ProgramEnd.h"

namespace startup {

CopyOutcome CopyDatabaseOnline(const QString& source, const QString& target, bool inUsePrompt)
{
    for (;;) {
        try {
            db::BackupDatabaseFile(AccessConnectionString(source), target);
            return CopyOutcome::Copied;
        } catch (const db::DbError& e) {
            if (inUsePrompt && e.isBusy()) {
                const int answer = ui::MsgBox(
                    QStringLiteral("File cannot be copied because it is in use.\nMake sure everyone has exitted ") + ui::programTitle()
                        + QStringLiteral(" then press OK or press Cancel to exit."),
                    ui::vbOKCancel | ui::vbCritical);
                if (answer == ui::vbOK)
                    continue;
                EndProgram();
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

} // namespace startup
