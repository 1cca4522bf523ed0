/*
 * Gives the payment entry windows their common handling of posting: the When Posted column is
 * registered with the edit as a checked column, and the posted values and stamps are copied from
 * the record into labels.
 */
#include "payments/PaymentEntryDialog.h"

#include "platform/db/Recordset.h"
#include "platform/ui/ValueText.h"

#include <QLabel>
#include <QPushButton>

namespace payments {

PaymentEntryDialog::PaymentEntryDialog(const QString& name, const QString& table) : core::EntryDialog(name, table, kStamps)
{
    edit_.setCheckedColumns({QStringLiteral("When Posted")});
}

PaymentEntryDialog::~PaymentEntryDialog() = default;

void PaymentEntryDialog::MakeReadOnly()
{
    // A claimed row hides the button; otherwise it stays visible but disabled.
    cmdUnpost->setVisible(!edit_.claimedElsewhere());
    cmdUnpost->setEnabled(false);
    core::EntryDialog::MakeReadOnly();
}

void PaymentEntryDialog::showPostedAndStamps(const db::Recordset& rs)
{
    Posted[0]->setText(ui::valueText(rs.value(u"When Posted"), db::ColumnType::DateTime));
    Posted[1]->setText(ui::valueText(rs.value(u"Posted By"), db::ColumnType::Text));
    showStamps(Label1);
}

} // namespace payments
