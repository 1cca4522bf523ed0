#include "core/SpareMaking.h"

#include "core/SettingsReaders.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MousePointer.h"

#include <QWidget>

namespace core {

void MakeWindow(QWidget& window, ui::Making making, const MakingSteps& steps)
{
    if (making == ui::Making::Spare) {
        // made while the user waits for nothing: no hourglass
        steps.makeWidgets();
        window.adjustSize(); // the layouts' sizes worked out ahead; the taking sizes it again
        // the grids made with the window (those of the pages it opens on; the
        // others come with their pages) put on their models, as its first
        // show would: the costliest part of the show
        for (const ui::DataGrid* grid : window.findChildren<ui::DataGrid*>())
            grid->takeUpModel();
        return;
    }
    const ui::WaitCursor hourglass;
    const SettingsReadOnce settings;
    steps.sendReadsAhead();
    steps.makeWidgets();
    steps.useSession();
}

void TakeUpWindow(const MakingSteps& steps)
{
    const ui::WaitCursor hourglass;
    const SettingsReadOnce settings;
    steps.sendReadsAhead();
    steps.useSession();
}

} // namespace core
