/*
 * Removes the pending notices of one type and date through ClearPendingNotices and reports the
 * outcome. The constructor builds the controls and loads the types straight away, so activation
 * has only Proceed to enable. A click on Proceed needs a type first and then a valid date; if
 * either is lacking it ends with nothing removed.
 */
#include "notices/frmMMRemoveNotices.h"

#include "notices/PendingNotices.h"

#include "core/DateEntry.h"
#include "core/FocusEvents.h"
#include "core/WindowParts.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace notices {

frmMMRemoveNotices::frmMMRemoveNotices() : ui::Form(QStringLiteral("frmMMRemoveNotices"))
{
    setWindowTitle(QStringLiteral("Mail Merge - Remove Notices"));
    types.create(this, QStringLiteral("adoTypes"));
    txtTestDate = core::MakeDateBox(this, QStringLiteral("txtTestDate"));
    cmdProceed = core::MakeButton(this, QStringLiteral("&Proceed"), QStringLiteral("cmdProceed"));
    cmdClose = core::MakeButton(this, QStringLiteral("Cancel"), QStringLiteral("cmdClose"));

    auto* fields = new QGridLayout;
    auto* typeLabel = new QLabel(QStringLiteral("Notice Type"), this);
    typeLabel->setBuddy(types.combo);
    auto* dateLabel = new QLabel(QStringLiteral("Notice Date"), this);
    dateLabel->setBuddy(txtTestDate);
    fields->addWidget(typeLabel, 0, 0);
    fields->addWidget(types.combo, 0, 1, Qt::AlignLeft);
    fields->addWidget(dateLabel, 1, 0);
    fields->addWidget(txtTestDate, 1, 1, Qt::AlignLeft);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(cmdProceed);
    buttons->addWidget(cmdClose);
    buttons->addStretch(1);
    auto* all = new QHBoxLayout(this);
    all->addLayout(fields, 1);
    all->addLayout(buttons);

    setDefaultButton(cmdProceed);
    setCancelButton(cmdClose);
    // Created before the focus handler below is connected, because that handler reads it without a
    // null test.
    cancelWatch_ = new core::CancelPressWatch(cmdClose);
    // Leaving the box by pressing Cancel skips the check, so a bad date doesn't keep the user from
    // closing the window.
    core::OnLostFocus(txtTestDate, [this] {
        if (!cancelWatch_->pressed() && !core::ValidateDateEntry(txtTestDate->text(), true))
            txtTestDate->setFocus();
    });
    connect(cmdProceed, &QPushButton::clicked, this, &frmMMRemoveNotices::cmdProceed_Click);
    connect(cmdClose, &QPushButton::clicked, this, [this] { unload(ui::vbFormCode); });
    adjustSize();
    setMinimumSize(size());
    types.load();
}

void frmMMRemoveNotices::onActivate() { cmdProceed->setEnabled(true); }

void frmMMRemoveNotices::cmdProceed_Click()
{
    // A result of 0 means that there is no type to work with, and the date isn't looked at.
    const int typeId = types.chosenOrAsk();
    if (typeId == 0)
        return;
    // Tested again because the focus handler doesn't stop a click; the dereferenced date below
    // depends on this test.
    if (!core::ValidateDateEntry(txtTestDate->text(), true)) {
        txtTestDate->setFocus();
        return;
    }
    // Stays disabled until the closing message has been answered, so one click can't start a
    // second removal during the first.
    cmdProceed->setEnabled(false);
    ClearResult result;
    {
        // The block limits the wait pointer to the removal itself, so the message box opens with
        // the normal one.
        ui::WaitCursor hourglass;
        result = ClearPendingNotices(typeId, *core::ParseDateEntry(txtTestDate->text()));
    }
    // When nothing was cleared, the whole result goes to NothingRemovedMessage, which words the
    // reason from it.
    if (result.cleared)
        ui::MsgBox(QStringLiteral("Removal Complete. "), ui::vbInformation);
    else
        ui::MsgBox(NothingRemovedMessage(result), ui::vbExclamation);
    cmdProceed->setEnabled(true);
}

} // namespace notices
