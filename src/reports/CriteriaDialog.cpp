/*
 * Builds the common frame of a criteria dialog and carries it from typing to report. The
 * constructor makes the date boxes and buttons, a derived constructor adds its own rows, and
 * finish() must come last because it fixes the Tab order and smallest size. Proceed runs the date
 * checks, sets proceeded_ and unloads; onUnload() then asks the derived class for its request and
 * opens the report window. Cancel sets cancelled_ instead, which also silences the checks.
 */
#include "reports/CriteriaDialog.h"

#include "core/DateEntry.h"
#include "core/FocusEvents.h"
#include "core/GeneralDate.h"
#include "core/TabOrder.h"
#include "core/TextBoxTools.h"
#include "core/WindowParts.h"
#include "platform/base/Clock.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "reports/frmCrystalXI.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports {

CriteriaDialog::CriteriaDialog(const QString& name, const QString& caption, const Shape& shape) : ui::Form(name), shape_(shape)
{
    setWindowTitle(caption);
    fields_ = new QGridLayout;
    fields_->setColumnStretch(1, 1);
    const auto dateBox = [this](const char* objectName, const QString& label) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(objectName));
        box->setMinimumWidth(120);
        box->setMaximumWidth(160);
        addField(label, box);
        core::OnFocusIn(box, [box] { core::SelectAllText(box); });
        core::KeepSelectionOnClick(box);
        return box;
    };
    if (shape.dates != Dates::None)
        txtStartDate = dateBox("txtStartDate", shape.startLabel);
    if (shape.dates == Dates::Range)
        txtEndDate = dateBox("txtEndDate", shape.endLabel);
    // Both boxes get the same day. With Fill::Yesterday on 1 March 2024 that is 29 February 2024,
    // since addDays() crosses months.
    QDate fill = platform::clock().now().date();
    if (shape.fill == Fill::Yesterday)
        fill = fill.addDays(-1);
    for (QLineEdit* box : {txtStartDate, txtEndDate})
        if (box && shape.fill != Fill::Empty)
            box->setText(core::ShortDateText(fill));
    // The lambdas run after construction, so they reach a derived class's overrides of the checks
    // and of dateText().
    if (shape.checkOnLeave) {
        if (txtStartDate)
            core::OnLostFocus(txtStartDate, [this] { IsValidStartDate(); });
        if (txtEndDate)
            core::OnLostFocus(txtEndDate, [this] { IsValidEndDate(); });
    }

    makeProceedAndCancel(this);
    for (QPushButton* b : {cmdProceed, cmdCancel})
        b->setFocusPolicy(Qt::TabFocus);
    cancelWatch_ = new core::CancelPressWatch(cmdCancel);
    setDefaultButton(cmdProceed);
    setCancelButton(cmdCancel);
    connect(cmdProceed, &QPushButton::clicked, this, &CriteriaDialog::cmdProceed_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &CriteriaDialog::cmdCancel_Click);

    layout_ = new QVBoxLayout(this);
    layout_->addLayout(fields_);
}

CriteriaDialog::~CriteriaDialog() = default;

void CriteriaDialog::addField(const QString& prompt, QWidget* control)
{
    // Read once, before the label goes in: adding the label raises the count, and the control
    // would land one row lower.
    const int row = fields_->rowCount();
    auto* label = new QLabel(prompt, this);
    label->setObjectName(QStringLiteral("lblPrompts_%1").arg(row));
    label->setBuddy(control);
    fields_->addWidget(label, row, 0);
    fields_->addWidget(control, row, 1);
}

void CriteriaDialog::addRow(QWidget* control) { fields_->addWidget(control, fields_->rowCount(), 0, 1, 2); }

void CriteriaDialog::finish(const std::vector<QWidget*>& chain)
{
    auto* buttons = core::ButtonsAtRight({cmdProceed, cmdCancel});
    layout_->addStretch(1);
    layout_->addLayout(buttons);
    // A null pointer stands in the order for each date box the shape leaves out.
    std::vector<QWidget*> order{txtStartDate, txtEndDate};
    order.insert(order.end(), chain.begin(), chain.end());
    if (shape_.cancelBeforeProceed)
        order.insert(order.end(), {cmdCancel, cmdProceed});
    else
        order.insert(order.end(), {cmdProceed, cmdCancel});
    core::SetTabOrder(order);
    adjustSize();
    // A dialog that needs only 280 pixels still opens 340 wide, and cannot be shrunk below its
    // opening size.
    resize(qMax(width(), 340), height());
    setMinimumSize(size());
}

// cancelled_ is set only at the click; the watch covers the press before it.
bool CriteriaDialog::cancelling() const { return cancelled_ || cancelWatch_->pressed(); }

// Text that cannot be parsed becomes an invalid QDate, which callers test with isValid().
QDate CriteriaDialog::dateOf(const QString& boxText) const { return core::ParseDateEntry(dateText(boxText)).value_or(QDate()); }

DateEntry CriteriaDialog::startEntry() const
{
    return txtStartDate ? DateEntry{txtStartDate->text(), dateOf(txtStartDate->text())} : DateEntry{};
}

DateEntry CriteriaDialog::endEntry() const
{
    return txtEndDate ? DateEntry{txtEndDate->text(), dateOf(txtEndDate->text())} : DateEntry{};
}

bool CriteriaDialog::checkDate(QLineEdit* box)
{
    if (!core::ValidateDateEntry(dateText(box->text()), shape_.requiredDates)) {
        box->setFocus();
        return false;
    }
    return true;
}

bool CriteriaDialog::IsValidStartDate()
{
    if (cancelling())
        return false;
    return checkDate(txtStartDate);
}

// The order is compared only when both dates parse, so a bad or empty start is left to its own
// check. From 10 March to 5 March daysTo() gives -5 and fails; the same day gives 0 and passes.
// Needs both boxes, which Dates::Range creates.
bool CriteriaDialog::IsValidEndDate()
{
    if (cancelling())
        return false;
    if (!checkDate(txtEndDate))
        return false;
    const QDate start = dateOf(txtStartDate->text());
    const QDate end = dateOf(txtEndDate->text());
    if (!start.isValid() || !end.isValid())
        return true;
    if (start.daysTo(end) < 0) {
        sayStartAfterEnd();
        txtStartDate->setFocus();
        return false;
    }
    return true;
}

void CriteriaDialog::sayStartAfterEnd()
{
    ui::MsgBox(QStringLiteral("The start date must be on or before the end date. Please check."), ui::vbInformation);
}

bool CriteriaDialog::IsValid()
{
    if (cancelled_)
        return false;
    if (txtStartDate && !IsValidStartDate())
        return false;
    if (txtEndDate && !IsValidEndDate())
        return false;
    return true;
}

void CriteriaDialog::cmdProceed_Click()
{
    // A press still held by the watch would make cancelling() true, and the date checks would fail
    // without a message.
    cancelWatch_->reset();
    if (!IsValid())
        return;
    // Must be set before unload(), because onUnload() opens the report only when it finds this
    // flag.
    proceeded_ = true;
    unload();
}

void CriteriaDialog::cmdCancel_Click()
{
    cancelled_ = true;
    unload();
}

void CriteriaDialog::onUnload()
{
    if (!proceeded_)
        return;
    ui::WaitCursor hourglass;
    ShowReportWindow(request());
}

} // namespace reports
