#include "cases/CaseOutputs.h"

#include "cases/CaseHooks.h"
#include "cases/CasePhoto.h"
#include "cases/CaseTabGrids.h"
#include "cases/frmCaseMaint.h"
#include "core/ChildGrid.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace cases {

CaseOutputs::CaseOutputs(frmCaseMaint& w, CaseTabGrids& grids) : w_(w), grids_(grids)
{
    connect(w.cmdDocHistory[0], &QPushButton::clicked, this, &CaseOutputs::GenerateCaseDocument);
    connect(w.cmdPrint, &QPushButton::clicked, this, &CaseOutputs::PrintCaseDetail);
    connect(w.cmdSchedule[3], &QPushButton::clicked, this, &CaseOutputs::PrintWorkScheduleLetter);
    connect(w.cmdSchedule[4], &QPushButton::clicked, this, &CaseOutputs::PrintWorkScheduleSummary);
    connect(w.grdDocHistory, &ui::DataGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Insert && w_.okButton()->isVisibleTo(&w_))
            GenerateCaseDocument();
    });
    disableUnavailable();
}

void CaseOutputs::disableUnavailable()
{
    const CaseWindowHooks& hooks = caseWindowHooks();
    if (!hooks.generateCaseDocument)
        w_.cmdDocHistory[0]->setEnabled(false);
    if (!hooks.showCaseDetailReport || !hooks.caseDetailListAvailable || !hooks.caseDetailListAvailable())
        w_.cmdPrint->setEnabled(false);
    if (!hooks.createWorkScheduleLetter)
        w_.cmdSchedule[3]->setEnabled(false);
    if (!hooks.printWorkScheduleReport)
        w_.cmdSchedule[4]->setEnabled(false);
}

void CaseOutputs::GenerateCaseDocument()
{
    const auto& generate = caseWindowHooks().generateCaseDocument;
    if (!generate || !w_.SaveBeforeOpening())
        return;
    ui::WaitCursor hourglass;
    generate(w_.DataID());
}

void CaseOutputs::PrintCaseDetail()
{
    const auto& show = caseWindowHooks().showCaseDetailReport;
    if (!show || !w_.ValidateCase())
        return;
    // what the boxes show before the save empties them
    const QString client = w_.lblName[0]->text();
    const QString docket = w_.txtDocketNumber->text();
    if (!w_.SaveCase())
        return;
    show(w_.DataID(), client, docket);
    w_.unload();
}

bool CaseOutputs::prepareSchedulePrint()
{
    core::ChildGrid* schedules = grids_.schedules();
    if (!schedules->hasRows()) {
        core::ShowNoRecordsMessage();
        return false;
    }
    if (w_.grdWorkSchedule->columnText(1).trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Cannot print the schedule without assigning an agency first."), ui::vbInformation);
        return false;
    }
    const QString clientBox = w_.Text8->text();
    if (!w_.SaveBeforeOpening())
        return false;
    w_.LastFocusTabIndex = 0;
    StoreClientPhotoInRecord(clientBox);
    return true;
}

void CaseOutputs::PrintWorkScheduleLetter()
{
    const auto& letter = caseWindowHooks().createWorkScheduleLetter;
    if (!letter)
        return;
    const int schedule = grids_.schedules()->currentId();
    if (prepareSchedulePrint())
        letter(schedule, w_.DataID());
}

void CaseOutputs::PrintWorkScheduleSummary()
{
    const auto& summary = caseWindowHooks().printWorkScheduleReport;
    if (summary && prepareSchedulePrint())
        summary(w_.DataID(), w_.Check1->isChecked());
}

} // namespace cases
