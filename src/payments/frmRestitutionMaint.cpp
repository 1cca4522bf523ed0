/*
 * Edits one row of [Restitution Received] and keeps the paid total of its restitution order in
 * step. LoadRecord creates the row when adding, opens it and fills the date and amount boxes,
 * which writeUnbound later copies back if their text changed. The alongside_ function updates the
 * order and leaves its result in orderFound_, which OkButton_Click reads once the window has
 * closed. Unposting first makes sure that the order can be read, then clears the posting stamps.
 */
#include "payments/frmRestitutionMaint.h"

#include "core/Connections.h"
#include "core/DataControls.h"
#include "core/DateEntry.h"
#include "core/SaveFailed.h"
#include "core/Session.h"
#include "core/TabOrder.h"
#include "core/TextBoxTools.h"
#include "core/WindowParts.h"
#include "payments/PaymentBoxes.h"
#include "payments/RestitutionPaid.h"
#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace payments {

namespace {

const QString kRestitutionRecordSql = QStringLiteral("SELECT * FROM [Restitution Received] WHERE [ID] = ?");

} // namespace

frmRestitutionMaint::frmRestitutionMaint()
    : PaymentEntryDialog(QStringLiteral("frmRestitutionMaint"), QStringLiteral("Restitution Received"))
{
    setWindowTitle(QStringLiteral("Restitution Received Entry"));
    buildControls();
    setUpRecord(QStringLiteral("SELECT * FROM [Restitution Received] WHERE ID = -1"));
    core::SetupListControl(adoOrders, core::ControlDatabase::Main,
                           QStringLiteral("SELECT ID, Description FROM [Restitution ORDERS] WHERE ID = -1"), this);
    bindCommon({});
    DataCombo1->setRowSource(&adoOrders, QStringLiteral("Description"), QStringLiteral("ID"));
    fields_.bind(DataCombo1, QStringLiteral("Order ID"));
    fields_.bind(Text8, QStringLiteral("Description"));
    // the order's paid amount is written with the payment: the others' sum and this one's amount
    alongside_ = [this](db::Connection& c) {
        // Taken from the recordset, so the typed amount must already have been written there by
        // writeUnbound. A null amount counts as zero.
        const db::Value amount = edit_.recordset()->value(u"Amount Received");
        // False when the order was not found. The payment's own ID goes along so that its amount
        // is set apart from the sum of the others.
        orderFound_ =
            WriteOrderPaid(c, OrderID(), PaymentChange{DataID(), amount.isNull() ? db::Currency() : amount.toCurrency()});
    };
    EndCancelPressOnFocus(this, CancelButton, [this] { clearCancelPressed(); });
    fitFirstSize();
}

frmRestitutionMaint::~frmRestitutionMaint() = default;

void frmRestitutionMaint::buildControls()
{
    makeIdBox();
    DataCombo1 = core::MakeDataCombo(this, QStringLiteral("DataCombo1"), 200);
    Text8 = MakeDescriptionBox(this, "Text8");
    Text7 = new QLineEdit(this);
    Text7->setObjectName(QStringLiteral("Text7"));
    SetUpPaymentDateBox(Text7);
    checkOnLeaving(Text7, [this] { ValidateDateReceived(); });
    txtAmount = new QLineEdit(this);
    txtAmount->setObjectName(QStringLiteral("txtAmount"));
    SetUpAmountBox(txtAmount);
    // This check includes the zero test, so a zero amount is refused on leaving the box as well as
    // on saving. A new payment starts at zero and therefore needs an amount before the user moves
    // on.
    checkOnLeaving(txtAmount, [this] { ValidateAmountReceived(); });
    QGroupBox* notes = makeNotesAndButtons(false, true);
    cmdUnpost = core::MakeButton(this, QStringLiteral("&Unpost"), QStringLiteral("cmdUnpost"));
    connect(cmdUnpost, &QPushButton::clicked, this, &frmRestitutionMaint::cmdUnpost_Click);

    QGridLayout* grid = startGrid(QStringLiteral("Database ID"));
    const int row = AddPromptedRows(grid, this, 1,
                                    {{"Order", DataCombo1}, {"Description", Text8}, {"Date Paid", Text7}, {"Amount", txtAmount}});
    grid->addWidget(cmdUnpost, 1, 3, 1, 2, Qt::AlignLeft);
    AddPostedLabels(grid, this, 2, 3, Posted, {"lblPosted_0", "lblPosted_1"});
    finishGrid(grid, notes, row, Label1, QStringLiteral("Label1"), {1, 0, 3, 2});
    core::SetTabOrder({Text3, DataCombo1, Text8, Text7, txtAmount, Text2, OkButton, CancelButton, cmdUnpost});
}

// Gives a new row its starting values; LoadRecord hands it to createRow. Client and case are
// copied from the order.
void frmRestitutionMaint::setNewPayment(db::Recordset& rs)
{
    rs[u"Order ID"] = db::Value(OrderID());
    // These zeros remain if there is no order ID, no connection or no matching order.
    rs[u"Client ID"] = db::Value(0);
    rs[u"Case ID"] = db::Value(0);
    if (OrderID() > 0) {
        db::Connection c;
        if (core::OpenConnection(c, core::session().MainConnectionString)) {
            const db::ResultTable order = c.Query(
                QStringLiteral("SELECT [Client ID], [Case ID] FROM [Restitution Orders] WHERE [ID] = ?"), {db::Value(OrderID())});
            core::CloseConnection(c);
            if (const auto row = db::FirstNamedRow(order)) {
                rs[u"Client ID"] = (*row)[u"Client ID"];
                rs[u"Case ID"] = (*row)[u"Case ID"];
            } else {
                // Only a message: the row is still created, with client and case 0.
                ui::MsgBox(QStringLiteral("Could not retrieve Order ID."), ui::vbCritical);
            }
        }
    }
    rs[u"Date Received"] = db::Value();
    // Zero rather than null, while the date and When Posted start as null, which makes the payment
    // unposted.
    rs[u"Amount Received"] = db::Value(db::Currency());
    rs[u"When Posted"] = db::Value();
}

void frmRestitutionMaint::LoadRecord()
{
    if (AddMode()) {
        bool added = false;
        const int id = edit_.createRow([this](db::Recordset& rs) { setNewPayment(rs); }, &added);
        if (!id) {
            // With no ID, added tells whether the row had already been written when things went
            // wrong, and so which message fits.
            ui::MsgBox(added ? QStringLiteral("Unable to finish creating new restitution entry.")
                             : QStringLiteral("Unable to create new restitution entry."),
                       ui::vbCritical);
            unload();
            return;
        }
        // OpenRecord looks the row up by DataID(), so the new ID has to be put into the request
        // before it is called. The rest of the request is kept.
        core::OpenRequest request = openRequest();
        request.dataId = id;
        setOpenRequest(request);
    }
    if (!OpenRecord()) {
        unload();
        return;
    }
    db::Recordset& rs = *edit_.recordset();
    showPostedAndStamps(rs);
    setWindowTitle(AddMode() ? QStringLiteral("New Detail for Restitution Payment Received")
                             : QStringLiteral("Restitution Payment for Case"));
    Text7->setText(DateText(rs.value(u"Date Received")));
    // Kept as the text to compare with in writeUnbound, so that an amount nobody touched is not
    // written again.
    shownAmount_ = AmountText(rs.value(u"Amount Received"));
    txtAmount->setText(shownAmount_);
    // Posting locks the date and amount; the description and the order are not disabled here.
    // Unpost needs a posted row that may also be edited.
    const bool posted = !rs.value(u"When Posted").isNull();
    if (posted) {
        Text7->setEnabled(false);
        txtAmount->setEnabled(false);
    }
    cmdUnpost->setEnabled(posted && editable());
}

bool frmRestitutionMaint::OpenRecord()
{
    ui::WaitCursor hourglass;
    // Without an order ID, that is 0 or less, all orders are offered by description. With one, the
    // list holds that order alone.
    if (OrderID() < 1)
        core::RefreshDataControl(adoOrders,
                                 QStringLiteral("SELECT ID, Description FROM [Restitution Orders] ORDER BY [Description]"));
    else
        core::RefreshDataControl(adoOrders, QStringLiteral("SELECT ID, Description FROM [Restitution Orders] WHERE [ID] = ?"),
                                 {db::Value(OrderID())});
    return useAccess(edit_.open(DataID(), kRestitutionRecordSql, QStringLiteral("Description")));
}

bool frmRestitutionMaint::ValidateDateReceived()
{
    if (core::ValidateDateEntry(Text7->text().trimmed(), true))
        return true;
    Text7->setFocus();
    return false;
}

bool frmRestitutionMaint::ValidateAmountReceived()
{
    const auto amount = AmountOf(txtAmount->text());
    if (!amount) {
        ui::MsgBox(QStringLiteral("The payment amount must be a valid monetary amount."), ui::vbInformation);
        txtAmount->setFocus();
        return false;
    }
    if (amount->isZero()) {
        ui::MsgBox(QStringLiteral("You need to enter a non-zero payment amount."), ui::vbInformation);
        txtAmount->setFocus();
        return false;
    }
    return true;
}

// Unlike a chain that stops at the first failure, both checks run here. If date and amount are
// both wrong, the amount check comes last and the focus ends in its box.
bool frmRestitutionMaint::IsValid()
{
    if (cancelPressed())
        return false;
    const bool date = ValidateDateReceived();
    const bool amount = ValidateAmountReceived(); // also when the date failed
    return date && amount;
}

void frmRestitutionMaint::writeUnbound(db::Recordset& rs)
{
    // Compares with the stored date as it would be shown, so a date is converted and written only
    // when its text was changed.
    if (Text7->text() != DateText(rs.value(u"Date Received")))
        rs[u"Date Received"] = DateOf(Text7->text());
    // Text that is no amount leaves the field as it was.
    if (txtAmount->text() != shownAmount_)
        if (const auto amount = AmountOf(txtAmount->text()))
            rs[u"Amount Received"] = db::Value(*amount);
}

void frmRestitutionMaint::OkButton_Click()
{
    // Starts as true so that an earlier attempt's result, or a save that never reaches the order,
    // does not bring up the message below.
    orderFound_ = true;
    core::EntryDialog::OkButton_Click();
    // Told only when the window has closed. While it is still open the user can go on with the
    // entry, and the order's total is not mentioned.
    if (!isLoaded() && !orderFound_)
        ui::MsgBox(QStringLiteral("Cannot update Restitution Orders total paid."), ui::vbInformation);
}

// Works only on a posted, editable row. The order is looked up on a short connection that is
// closed before the save begins.
void frmRestitutionMaint::cmdUnpost_Click()
{
    db::Recordset* rs = edit_.recordset();
    if (!rs || !editable() || rs->value(u"When Posted").isNull())
        return;
    bool orderThere = false;
    db::Connection c;
    if (core::OpenConnection(c, core::session().MainConnectionString)) {
        try {
            orderThere =
                !c.QueryValue(QStringLiteral("SELECT ID FROM [Restitution Orders] WHERE [ID] = ?"), {db::Value(OrderID())})
                     .isNull();
        } catch (const db::DbError& e) {
            record_.reportError(e);
            core::CloseConnection(c);
            return;
        }
        core::CloseConnection(c);
    }
    // A connection that could not be opened ends here too, since orderThere is still false; only a
    // failed query is reported as a database error.
    if (!orderThere) {
        ui::MsgBox(QStringLiteral("Cannot read order record for this restitution. Unpost cancelled.\n"
                                  "You should repost all your payments after clearing."),
                   ui::vbCritical);
        return;
    }
    // Kept from before the stamps are cleared, to be put back in the record if the save returns
    // false and the window stays open.
    const db::Value whenPosted = rs->value(u"When Posted");
    const db::Value postedBy = rs->value(u"Posted By");
    try {
        // what was typed goes with it; the stamps stay as they are
        fields_.write();
        writeUnbound(*rs);
        (*rs)[u"When Posted"] = db::Value();
        (*rs)[u"Posted By"] = QString();
        if (edit_.save()) {
            unload();
            return;
        }
        (*rs)[u"When Posted"] = whenPosted;
        (*rs)[u"Posted By"] = postedBy;
    } catch (const db::DbError& e) {
        record_.reportError(e);
    }
    // Reached both when the save returned false and after a database error; a successful save has
    // already returned above.
    core::ShowNothingSaved();
}

} // namespace payments
