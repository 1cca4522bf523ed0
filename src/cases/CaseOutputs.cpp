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

CaseOutputs::CaseOutputs(Parts parts, CaseTabGrids& grids) : c_(std::move(parts)), grids_(grids)
{
    connect(c_.newDocument, &QPushButton::clicked, this, &CaseOutputs::GenerateCaseDocument);
    connect(c_.cmdPrint, &QPushButton::clicked, this, &CaseOutputs::PrintCaseDetail);
    connect(c_.printLetter, &QPushButton::clicked, this, &CaseOutputs::PrintWorkScheduleLetter);
    connect(c_.printSummary, &QPushButton::clicked, this, &CaseOutputs::PrintWorkScheduleSummary);
    connect(c_.grdDocHistory, &ui::DataGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Insert && c_.okButton->isVisibleTo(c_.window))
            GenerateCaseDocument();
    });
    disableUnavailable();
}

void CaseOutputs::disableUnavailable()
{
    const CaseWindowHooks& hooks = caseWindowHooks();
    if (!hooks.generateCaseDocument)
        c_.newDocument->setEnabled(false);
    if (!hooks.showCaseDetailReport || !hooks.caseDetailListAvailable || !hooks.caseDetailListAvailable())
        c_.cmdPrint->setEnabled(false);
    if (!hooks.createWorkScheduleLetter)
        c_.printLetter->setEnabled(false);
    if (!hooks.printWorkScheduleReport)
        c_.printSummary->setEnabled(false);
}

void CaseOutputs::GenerateCaseDocument()
{
    const auto& generate = caseWindowHooks().generateCaseDocument;
    if (!generate || !c_.saveBeforeOpening())
        return;
    ui::WaitCursor hourglass;
    generate(c_.caseId());
}

void CaseOutputs::PrintCaseDetail()
{
    const auto& show = caseWindowHooks().showCaseDetailReport;
    if (!show || !c_.validateCase())
        return;
    // what the boxes show before the save empties them
    const QString client = c_.clientName->text();
    const QString docket = c_.txtDocketNumber->text();
    if (!c_.saveCase())
        return;
    show(c_.caseId(), client, docket);
    c_.unload();
}

bool CaseOutputs::prepareSchedulePrint()
{
    core::ChildGrid* schedules = grids_.schedules();
    if (!schedules->hasRows()) {
        core::ShowNoRecordsMessage();
        return false;
    }
    if (c_.grdWorkSchedule->columnText(1).trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Cannot print the schedule without assigning an agency first."), ui::vbInformation);
        return false;
    }
    const QString clientBox = c_.Text8->text();
    if (!c_.saveBeforeOpening())
        return false;
    c_.forgetFocus();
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
        letter(schedule, c_.caseId());
}

void CaseOutputs::PrintWorkScheduleSummary()
{
    const auto& summary = caseWindowHooks().printWorkScheduleReport;
    if (summary && prepareSchedulePrint())
        summary(c_.caseId(), c_.Check1->isChecked());
}

} // namespace cases
