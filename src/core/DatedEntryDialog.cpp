/*
 * Builds and fills a dialog whose differences come from spec_. makeDated lays out the controls and
 * binds them before a row is open; LoadRecord later opens the row and fills in what is not bound,
 * the date and the stamps. For saving, IsValid checks the date and writeUnbound puts it into the
 * recordset beside the bound fields.
 */
#include "core/DatedEntryDialog.h"

#include "core/DataControls.h"
#include "core/Session.h"
#include "core/TabOrder.h"
#include "core/WindowParts.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MousePointer.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace core {

// The base takes its name and table before spec is moved into spec_. list_ is made from spec_, so
// spec_ has to stay declared ahead of it.
DatedEntryDialog::DatedEntryDialog(DatedEntrySpec spec)
    : EntryDialog(spec.name, spec.table, kStamps), spec_(std::move(spec)), list_(spec_.listControl)
{
}

DatedEntryDialog::~DatedEntryDialog() = default;

void DatedEntryDialog::makeDated(const std::function<std::vector<PromptRow>()>& extraRows)
{
    setWindowTitle(spec_.title);
    makeIdBox();
    DataCombo1 = MakeDataCombo(this, QStringLiteral("DataCombo1"), spec_.listWidth);
    makeDateBox();
    const std::vector<PromptRow> extra = extraRows ? extraRows() : std::vector<PromptRow>{};
    QGroupBox* notes = makeNotesAndButtons(spec_.stampKey, true);

    QGridLayout* grid = startGrid(spec_.idPrompt);
    grid->addWidget(new QLabel(spec_.listPrompt, this), 1, 0);
    grid->addWidget(DataCombo1, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Date"), this), 2, 0);
    grid->addWidget(Text7, 2, 1);
    // Rows 1 and 2 hold the list and the date; two extra rows would take 3 and 4 and leave row 5
    // for finishGrid.
    int row = 3;
    std::vector<QWidget*> tabOrder{Text3, DataCombo1, Text7};
    for (const PromptRow& r : extra) {
        grid->addWidget(r.prompt, row, 0);
        grid->addWidget(r.control, row++, 1, Qt::AlignLeft);
        tabOrder.push_back(r.control);
    }
    finishGrid(grid, notes, row, Label1, QStringLiteral("Label1"), {0, 1, 2, 3});
    tabOrder.insert(tabOrder.end(), {Text2, OkButton, CancelButton});
    SetTabOrder(tabOrder);

    // The query names ID -1 to bring the columns without a row, which is enough to bind the boxes.
    setUpRecord(QStringLiteral("SELECT * FROM [%1] WHERE ID = -1").arg(spec_.table));
    SetupDataControl(list_, session().MainConnectionString,
                     QStringLiteral("SELECT ID, %1 FROM [%2] WHERE ID = -1").arg(spec_.listField, spec_.listTable),
                     ui::DataSource::adUseClient, 25);
    bindCommon({&list_});
    DataCombo1->setRowSource(&list_, spec_.listField, QStringLiteral("ID"));
    fields_.bind(DataCombo1, spec_.listColumn);
}

void DatedEntryDialog::LoadRecord()
{
    const auto defaults = [this](db::Recordset& rs) { rs[spec_.parentColumn] = db::Value(parentId(spec_.parent)); };
    // On false there is no open row to show, so nothing below may run.
    if (!openEntry(defaults))
        return;
    showDate(*edit_.recordset());
    showStamps(Label1);
    setWindowTitle(AddMode() ? spec_.newCaption : spec_.caption);
}

bool DatedEntryDialog::OpenRecord()
{
    ui::WaitCursor hourglass;
    RefreshDataControl(list_, QStringLiteral("SELECT ID, %1 FROM [%2] ORDER BY %1").arg(spec_.listField, spec_.listTable));
    return useAccess(
        edit_.open(DataID(), QStringLiteral("SELECT * FROM [%1] WHERE [ID] = ?").arg(spec_.table), spec_.claimField));
}

bool DatedEntryDialog::IsValid() { return CheckDateField(spec_.dateRequired); }

void DatedEntryDialog::writeUnbound(db::Recordset& rs) { writeDate(rs); }

} // namespace core
