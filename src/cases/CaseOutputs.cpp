/*
 * Connects the print and document buttons of the case window to functions registered as hooks.
 * Each output follows the same path: look up the hook, check and save the case through the host's
 * callbacks, then pass on the case ID; a missing hook or a failed save ends it without output. The
 * two work-schedule outputs share prepareSchedulePrint for the steps before the hook.
 */
#include "cases/CaseOutputs.h"

#include "cases/CaseHooks.h"
#include "cases/CasePhoto.h"
#include "cases/CaseTabGrids.h"
#include "core/ChildGrid.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace cases {

CaseOutputs::CaseOutputs(Parts parts, CaseTabGrids& grids) : host_(std::move(parts)), grids_(grids), c_(grids.controls())
{
    connect(host_.cmdPrint, &QPushButton::clicked, this, &CaseOutputs::PrintCaseDetail);
    grids.whenGridMade(CaseTabControls::WorkSchedules, [this] {
        connect(c_.cmdSchedule[3], &QPushButton::clicked, this, &CaseOutputs::PrintWorkScheduleLetter);
        connect(c_.cmdSchedule[4], &QPushButton::clicked, this, &CaseOutputs::PrintWorkScheduleSummary);
    });
    grids.whenGridMade(CaseTabControls::DocumentHistory, [this] {
        connect(c_.cmdDocHistory[0], &QPushButton::clicked, this, &CaseOutputs::GenerateCaseDocument);
        connect(c_.grdDocHistory, &ui::DataGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
            // The Insert key does not depend on the button being enabled, so editability is tested
            // here and a missing hook in GenerateCaseDocument.
            if (key == Qt::Key_Insert && host_.editable())
                GenerateCaseDocument();
        });
    });
    disableUnavailable();
}

// Only disables and never enables, so it has to run again after anything that turns these buttons
// back on.
void CaseOutputs::disableUnavailable()
{
    const CaseWindowHooks& hooks = caseWindowHooks();
    core::PageButtons& buttons = grids_.buttons();
    if (!hooks.generateCaseDocument)
        buttons.setEnabled(c_.cmdDocHistory[0], false);
    // caseDetailListAvailable is itself optional, so it is tested before it is called.
    if (!hooks.showCaseDetailReport || !hooks.caseDetailListAvailable || !hooks.caseDetailListAvailable())
        host_.cmdPrint->setEnabled(false);
    if (!hooks.createWorkScheduleLetter)
        buttons.setEnabled(c_.cmdSchedule[3], false);
    if (!hooks.printWorkScheduleReport)
        buttons.setEnabled(c_.cmdSchedule[4], false);
}

void CaseOutputs::GenerateCaseDocument()
{
    const auto& generate = caseWindowHooks().generateCaseDocument;
    if (!generate || !host_.saveBeforeOpening())
        return;
    ui::WaitCursor hourglass;
    generate(host_.caseId());
}

void CaseOutputs::PrintCaseDetail()
{
    const auto& show = caseWindowHooks().showCaseDetailReport;
    if (!show || !host_.validateCase())
        return;
    // what the boxes show before the save empties them
    const QString client = host_.clientName->text();
    const QString docket = host_.txtDocketNumber->text();
    if (!host_.saveCase())
        return;
    show(host_.caseId(), client, docket);
    host_.unload();
}

bool CaseOutputs::prepareSchedulePrint()
{
    core::ChildGrid* schedules = grids_.schedules();
    if (!schedules->hasRows()) {
        core::ShowNoRecordsMessage();
        return false;
    }
    // An agency cell holding only spaces counts as none.
    if (schedules->grid()->columnText(1).trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Cannot print the schedule without assigning an agency first."), ui::vbInformation);
        return false;
    }
    // Taken before the save, like the boxes in PrintCaseDetail, because the photo step needs the
    // client ID afterwards.
    const QString clientBox = host_.Text8->text();
    if (!host_.saveBeforeOpening())
        return false;
    host_.forgetFocus();
    // The result is not looked at: a client without a photo still gets the letter or summary.
    StoreClientPhotoInRecord(clientBox);
    return true;
}

void CaseOutputs::PrintWorkScheduleLetter()
{
    const auto& letter = caseWindowHooks().createWorkScheduleLetter;
    if (!letter)
        return;
    // Read before the save, so that the letter is for the schedule chosen at the click even if
    // saving changes the grid's current row.
    const int schedule = grids_.schedules()->currentId();
    if (prepareSchedulePrint())
        letter(schedule, host_.caseId());
}

void CaseOutputs::PrintWorkScheduleSummary()
{
    const auto& summary = caseWindowHooks().printWorkScheduleReport;
    if (summary && prepareSchedulePrint())
        summary(host_.caseId(), c_.Check1->isChecked());
}

} // namespace cases
