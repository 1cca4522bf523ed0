/*
 * Edits one restitution order and shows the payments received against it. The constructor builds
 * the controls, then binds them to sources that start on placeholder queries; OpenRecord later
 * fills the lists and opens the row, and LoadRecord shows what the bindings do not cover. Total
 * Due is one such value: it is kept as text and written back through writeUnbound. The paid amount
 * is derived from the payments, so saving, removing a payment and cancelling each bring the stored
 * figure in line, while RecalcOrderPaid refreshes the figure on screen.
 */
#include "payments/frmRestitutionOrderMaint.h"

#include "core/Connections.h"
#include "core/DataControls.h"
#include "core/FocusEvents.h"
#include "core/Session.h"
#include "core/TabOrder.h"
#include "core/TextBoxTools.h"
#include "core/WindowParts.h"
#include "payments/PaymentBoxes.h"
#include "payments/RestitutionPaid.h"
#include "payments/frmRestitutionMaint.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace payments {

namespace {

const QString kRestitutionOrderRecordSql = QStringLiteral("SELECT * FROM [Restitution Orders] WHERE [ID] = ?");
// Puts the newest payment on top. Without NULLS LAST, a database that ranks nulls highest, as
// PostgreSQL does, would list undated payments first.
const QString kPaymentsSql =
    QStringLiteral("SELECT * FROM [Restitution Received] WHERE [Order ID] = ? ORDER BY [Date Received] DESC NULLS LAST");

} // namespace

frmRestitutionOrderMaint::frmRestitutionOrderMaint()
    : core::EntryDialog(QStringLiteral("frmRestitutionOrderMaint"), QStringLiteral("Restitution Orders"), kStamps)
{
    setWindowTitle(QStringLiteral("Restitution Order Detail"));
    // Has to come before the bindings below, because the control pointers are null until it has
    // run.
    buildControls();
    // The queries for ID -1 are placeholders that let the bindings be set up before an order is
    // known; OpenRecord asks for the real rows.
    setUpRecord(QStringLiteral("SELECT * FROM [Restitution Orders] WHERE [ID] = -1"));
    core::SetupListControl(adoTypes, core::ControlDatabase::Main,
                           QStringLiteral("SELECT ID, Description FROM [Restitution Types] WHERE [ID] = -1"), this);
    core::SetupListControl(adoPayments, core::ControlDatabase::Main,
                           QStringLiteral("SELECT * FROM [Restitution Received] WHERE ID = -1"), this);
    bindCommon({});
    // The combo shows the Description but its value is the ID, which is what the binding to Type
    // ID needs.
    DataCombo1->setRowSource(&adoTypes, QStringLiteral("Description"), QStringLiteral("ID"));
    fields_.bind(DataCombo1, QStringLiteral("Type ID"));
    fields_.bind(Text1, QStringLiteral("Description"));
    grdPayments->setDataSource(&adoPayments);
    grdPayments->setColumns({ui::GridColumn(QStringLiteral("ID"), QStringLiteral("ID"), 1),
                             ui::GridColumn(QStringLiteral("Date Received")),
                             ui::GridColumn(QStringLiteral("Amount Received")).asMoney(),
                             ui::GridColumn(QStringLiteral("Description")), ui::GridColumn(QStringLiteral("Notes")),
                             ui::GridColumn(QStringLiteral("Posted By")), ui::GridColumn(QStringLiteral("When Posted")),
                             ui::GridColumn(QStringLiteral("Date Created")), ui::GridColumn(QStringLiteral("Created By")),
                             ui::GridColumn(QStringLiteral("Last Updated")), ui::GridColumn(QStringLiteral("Updated By"))});
    payments_ = new core::ChildGrid(grdPayments, adoPayments, kPaymentsSql, {}, this);
    // the order goes along as the payment window opens: saved and let go, loaded again afterwards
    parentSteps_ = core::ChildGrid::SaveParentFirst(*this);
    // the paid amount is written with the order, as the sum of its payments
    alongside_ = [this](db::Connection& c) { WriteOrderPaid(c, DataID()); };
    EndCancelPressOnFocus(this, CancelButton, [this] { clearCancelPressed(); });
    fitFirstSize();
}

frmRestitutionOrderMaint::~frmRestitutionOrderMaint() = default;

void frmRestitutionOrderMaint::buildControls()
{
    makeIdBox();
    DataCombo1 = core::MakeDataCombo(this, QStringLiteral("DataCombo1"), 200);
    Text1 = MakeDescriptionBox(this, "Text1");
    txtTotalDue = new QLineEdit(this);
    txtTotalDue->setObjectName(QStringLiteral("txtTotalDue"));
    SetUpAmountBox(txtTotalDue);
    checkOnLeaving(txtTotalDue, [this] { ValidateTotalDue(); });
    txtPaidToDate = new QLineEdit(this);
    txtPaidToDate->setObjectName(QStringLiteral("txtPaidToDate"));
    // Display only: the figure is a sum of payments, so a typed value would have no place to be
    // stored.
    txtPaidToDate->setEnabled(false);
    QGroupBox* notes = makeNotesAndButtons(false, true);
    grdPayments = new ui::DataGrid(this);
    grdPayments->setObjectName(QStringLiteral("grdPayments"));

    QGridLayout* grid = startGrid(QStringLiteral("Database ID"));
    const int row = AddPromptedRows(grid, this, 1,
                                    {{"Type", DataCombo1}, {"Description", Text1}, {"Total Due", txtTotalDue},
                                     {"Paid to Date", txtPaidToDate}});
    finishGrid(grid, notes, row, Label4, QStringLiteral("Label4"), {1, 0, 3, 2});
    auto* caption = new QLabel(QStringLiteral("Restitution Received"), this);
    grid->addWidget(caption, row + 4, 0, 1, 5);
    grid->addWidget(grdPayments, row + 5, 0, 1, 5);
    grid->setRowStretch(row + 5, 3);
    grdPayments->setMinimumHeight(140);

    // Adding and removing payments is offered through these keys, so the grid must have the focus
    // for them to work.
    connect(grdPayments, &ui::DataGrid::keyDown, this, [this](int key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Insert)
            AddPayment();
        else if (key == Qt::Key_Delete)
            RemovePayment();
        else if (key == Qt::Key_Space)
            ShowPaymentDetail();
    });
    connect(grdPayments, &ui::DataGrid::dblClick, this, [this] { ShowPaymentDetail(); }); // on a row or not
    connect(grdPayments, &QAbstractItemView::clicked, grdPayments, [this] { grdPayments->setFocus(); });
    // Bold headings show that the grid has the focus and will take the keys above.
    core::OnFocusIn(grdPayments, [this] { grdPayments->setHeadingsBold(true); });
    core::OnLostFocus(grdPayments, [this] { grdPayments->setHeadingsBold(false); });
    core::SetTabOrder({Text3, DataCombo1, Text1, txtTotalDue, Text2, grdPayments, OkButton, CancelButton});
}

// Fills the starting values of a new order's row. A case ID of 7 is stored and used to find the
// client; a case ID below 1 is stored as 0 and ends the method there, leaving Client ID untouched.
void frmRestitutionOrderMaint::setNewOrder(db::Recordset& rs)
{
    const int caseId = CaseID();
    rs[u"Case ID"] = db::Value(caseId < 1 ? 0 : caseId);
    if (caseId < 1)
        return;
    db::Connection c;
    // Without a connection the row keeps its Case ID and simply gets no Client ID.
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return;
    // The LEFT JOIN still returns a row when the case has no matching client; its Null leads to
    // the message below.
    const db::Value client = c.QueryValue(
        QStringLiteral("SELECT [Clients].[ID] FROM [Cases] LEFT JOIN [Clients] ON [Cases].[People ID] = [Clients].[ID] "
                       "WHERE [Cases].[ID] = ?"),
        {db::Value(caseId)});
    // Closed before the message box, so the connection is not held while the user reads it.
    core::CloseConnection(c);
    if (client.isNull())
        ui::MsgBox(QStringLiteral("Unable to locate client for Restitution Order.\nThis should never occur."), ui::vbCritical);
    else
        rs[u"Client ID"] = client;
}

void frmRestitutionOrderMaint::LoadRecord()
{
    if (!openEntry([this](db::Recordset& rs) { setNewOrder(rs); }))
        return;
    db::Recordset& rs = *edit_.recordset();
    // Keeps the exact text put in the box, so that writeUnbound can tell an edited total from an
    // untouched one.
    shownTotal_ = AmountText(rs.value(u"Total"));
    txtTotalDue->setText(shownTotal_);
    showStamps(Label4);
    // The title is chosen after openEntry because it reads the description from the bound box.
    if (AddMode())
        setWindowTitle(QStringLiteral("New Restitution Order Detail"));
    else if (!Text1->text().isEmpty())
        setWindowTitle(QStringLiteral("Restitution Order for ") + Text1->text() + QStringLiteral(" Detail"));
    else
        setWindowTitle(QStringLiteral("Restitution Order Detail"));
}

// Runs with the order's ID already known. The type list is filled before the record opens, so the
// combo has its descriptions ready when the Type ID arrives.
bool frmRestitutionOrderMaint::OpenRecord()
{
    ui::WaitCursor hourglass;
    payments_->refresh(DataID());
    core::RefreshDataControl(adoTypes, QStringLiteral("SELECT ID, Description FROM [Restitution Types] ORDER BY Description"));
    return useAccess(edit_.open(DataID(), kRestitutionOrderRecordSql, QStringLiteral("Description")));
}

// Coming back from the payment window may mean changed payments, so both the grid and the sum are
// read again. The Paid to Date box also gets its figure here, as LoadRecord does not set it.
void frmRestitutionOrderMaint::Activated()
{
    payments_->refresh(DataID());
    RecalcOrderPaid();
}

// Updates the box and does not itself store the sum. If the connection cannot be opened, the box
// keeps its previous text.
void frmRestitutionOrderMaint::RecalcOrderPaid()
{
    ui::WaitCursor hourglass;
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return;
    // A database error is caught here so that the connection is still closed afterwards.
    try {
        txtPaidToDate->setText(OrderPaidTotal(c, DataID()).toMoneyText());
    } catch (const db::DbError& e) {
        record_.reportError(e);
    }
    core::CloseConnection(c);
}

// Used both on leaving the box and from IsValid. An empty box passes, since an order may have no
// total; other text must read as an amount, or the focus goes back to the box.
bool frmRestitutionOrderMaint::ValidateTotalDue()
{
    const QString text = txtTotalDue->text().trimmed();
    if (text.isEmpty() || AmountOf(text))
        return true;
    ui::MsgBox(QStringLiteral("Total Due must be a valid amount."), ui::vbInformation);
    txtTotalDue->setFocus();
    return false;
}

bool frmRestitutionOrderMaint::IsValid() { return ValidateTotalDue(); }

void frmRestitutionOrderMaint::writeUnbound(db::Recordset& rs)
{
    // An untouched box leaves the stored Total alone, so a value is not replaced by its own
    // displayed form.
    if (txtTotalDue->text() == shownTotal_)
        return;
    const auto total = AmountOf(txtTotalDue->text());
    // Text that yields no amount, such as an emptied box, is stored as Null and not as zero.
    rs[u"Total"] = total ? db::Value(*total) : db::Value();
}

void frmRestitutionOrderMaint::CancelButton_Click()
{
    // Asked before cancel() undoes the edit, because the answer is needed afterwards.
    const bool created = edit_.createdRow();
    if (!edit_.cancel())
        return; // not undone (said so): stays open
    // A row created for this window is taken back by the cancel, so there is a Paid to bring in
    // line only for an order that existed before.
    if (!created)
        SyncOrderPaid(DataID()); // payments removed meanwhile stay removed
    unload();
}

void frmRestitutionOrderMaint::AddPayment()
{
    // The payment gets its order through the OrderID parent, and parentSteps_ has the order saved
    // before the window opens. The true asks for a new payment, where ShowPaymentDetail passes
    // false.
    payments_->open(core::windowRef<frmRestitutionMaint>(), true, core::OpenRequest{}.with(core::Parent::OrderID, DataID()),
                    &parentSteps_);
}

void frmRestitutionOrderMaint::ShowPaymentDetail()
{
    if (!payments_->hasRows()) {
        // the order is saved first, as for a payment that is there
        if (!parentSteps_.save())
            return;
        core::ShowNoRecordsMessage();
        // No payment window opens on this path, so the order that save() let go has to be loaded
        // again directly.
        parentSteps_.reactivate();
        return;
    }
    payments_->open(core::windowRef<frmRestitutionMaint>(), false, core::OpenRequest{}.with(core::Parent::OrderID, DataID()),
                    &parentSteps_);
}

void frmRestitutionOrderMaint::RemovePayment()
{
    ui::WaitCursor hourglass;
    core::RemoveSteps steps;
    steps.question = QStringLiteral("Are you sure you want to remove the Restitution Payment entry?");
    steps.rereadSql = QStringLiteral("SELECT * FROM [Restitution Received] WHERE [ID] = ?");
    // A row found by this query means the payment is posted, and the removal stops with the
    // message.
    steps.rowGuards = {{QStringLiteral("SELECT ID FROM [Restitution Received] WHERE [ID] = ? AND [When Posted] IS NOT NULL"),
                        QStringLiteral("That payment has been posted and cannot be removed."), ui::vbInformation}};
    // the paid amount loses the payment in the delete's own transaction
    const qint32 order = DataID();
    // The change names the payment with no amount, so it drops out of the sum: with payments of
    // 50.00 and 30.00, removing the second leaves a Paid of 50.00.
    steps.deleteDependents = {{[order](db::Connection& c, std::int32_t id) {
                                   WriteOrderPaid(c, order, PaymentChange{id, {}});
                               },
                               QString()}};
    if (payments_->remove(steps))
        RecalcOrderPaid();
}

} // namespace payments
