/*
 * Runs the presence test of a step's item and asks for leave to change the database only when the
 * item is missing.
 */
#include "updater/steps/StepChecks.h"

#include "platform/ui/MousePointer.h"
#include "updater/RunContext.h"

namespace updater {

bool CheckNeedsChange(RunContext& run, const QString& checkText, const std::function<bool()>& present)
{
    run.status(checkText);
    ui::setMousePointer(ui::vbHourglass);
    const bool there = present();
    ui::setMousePointer(ui::vbDefault);
    // The order matters: mayChange is not asked about an item already there.
    return !there && run.mayChange();
}

QString fieldCheckText(const QString& table, const QString& column)
{
    return QStringLiteral("Checking for [") + table + u'.' + column + QStringLiteral("] field...");
}

} // namespace updater
