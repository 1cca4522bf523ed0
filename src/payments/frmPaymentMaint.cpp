/*
 * Edits one row of [Payments Received], and can also reverse its posting or issue its receipt.
 * LoadRecord obtains the row, through createRow for a new payment, and showRecord then fills the
 * boxes that are not bound to a field. Date, amount and receipt number go back through
 * writeUnbound, which compares each box's text with the stored or shown value, so an untouched box
 * leaves its field alone. Unpost and Receipt both work on the recordset held by edit_: Unpost does
 * its extra work inside the save, Receipt does its own after it.
 */
#include "payments/frmPaymentMaint.h"

#include "core/Connections.h"
#include "core/DataControls.h"
#include "core/DateEntry.h"
#include "core/RereadError.h"
#include "core/RetryRules.h"
#include "core/Session.h"
#include "core/TabOrder.h"
#include "core/TextBoxTools.h"
#include "core/TypingRules.h"
#include "core/WindowParts.h"
#include "payments/FeeUnposting.h"
#include "payments/PaymentBoxes.h"
#include "payments/ReceiptIssue.h"
#include "payments/ReceiptNumbers.h"
#include "platform/db/Connection.h"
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

const QString kPaymentRecordSql = QStringLiteral("SELECT * FROM [Payments Received] WHERE [ID] = ?");
// Used with the same parameter by createRow, which sends it ahead, and by OpenRecord, which fills
// the list from it. Keep both on this one text, as with kTypesListSql.
const QString kCaseListSql = QStringLiteral("SELECT ID, [Docket Number] FROM [Cases] WHERE [ID] = ?");
const QString kTypesListSql = QStringLiteral("SELECT ID, Description FROM Payment_Types ORDER BY Description");
// OpenRecord sends this along while claiming the row, and showRecord asks it again with the same
// parameter for the client to store.
const QString kCaseClientSql = QStringLiteral("SELECT [People ID] FROM Cases WHERE [ID] = ?");

// An unposting stopped before anything was kept (the transaction is rolled back).
struct UnpostStopped { };

} // namespace

frmPaymentMaint::frmPaymentMaint(ui::Making making)
    : PaymentEntryDialog(QStringLiteral("frmPaymentMaint"), QStringLiteral("Payments Received"))
{
    core::MakeWindow(*this, making, makingSteps());
}

void frmPaymentMaint::takeUp() { core::TakeUpWindow(makingSteps()); }

// The constructor and takeUp both go through this one list, so a window made directly and a spare
// taken later get the same steps in the same order: widgets first, then the session's data.
core::MakingSteps frmPaymentMaint::makingSteps()
{
    // the opening's reads go with the numbering's transaction and the row's
    // claim: nothing is sent ahead
    return {[] {}, [this] { makeWidgets(); }, [this] { useSession(); }};
}

// Nothing here reads the database, the settings or the session.
void frmPaymentMaint::makeWidgets()
{
    setWindowTitle(QStringLiteral("Payment Entry"));
    buildControls();
    bindCommon({});
    DataCombo1->setRowSource(&adoCases, QStringLiteral("Docket Number"), QStringLiteral("ID"));
    fields_.bind(DataCombo1, QStringLiteral("Case ID"));
    // The payment method gets a list but no field binding, because 0 in Type_ID stands for no
    // method. showRecord and writeUnbound do that translation.
    dcmbTypes->setRowSource(&adoTypes, QStringLiteral("Description"), QStringLiteral("ID"));
    fields_.bind(Text8, QStringLiteral("Description"));
    // IsValid fails silently while the cancel press is set, so it has to be cleared again or later
    // checks would keep failing without a message.
    EndCancelPressOnFocus(this, CancelButton, [this] { clearCancelPressed(); });
}

// The record and the lists on the session's database, the size (nothing
// shown depends on the session: a spare keeps its layout's least size).
void frmPaymentMaint::useSession()
{
    // The -1 conditions here and below only set things up. OpenRecord later replaces them with the
    // payment, its case and the full list of methods.
    setUpRecord(QStringLiteral("SELECT * FROM [Payments Received] WHERE ID = -1"));
    core::SetupListControl(adoCases, core::ControlDatabase::Main,
                           QStringLiteral("SELECT ID, [Docket Number] FROM Cases WHERE ID = -1"), this);
    core::SetupListControl(adoTypes, core::ControlDatabase::Main,
                           QStringLiteral("SELECT ID, Description FROM Payment_Types WHERE [ID] = -1"), this);
    fitFirstSize();
}

frmPaymentMaint::~frmPaymentMaint() = default;

void frmPaymentMaint::buildControls()
{
    makeIdBox();
    DataCombo1 = core::MakeDataCombo(this, QStringLiteral("DataCombo1"));
    dcmbTypes = core::MakeDataCombo(this, QStringLiteral("dcmbTypes"));
    Text8 = MakeDescriptionBox(this, "Text8");
    Text7 = new QLineEdit(this);
    Text7->setObjectName(QStringLiteral("Text7"));
    SetUpPaymentDateBox(Text7);
    checkOnLeaving(Text7, [this] { ValidatePaymentDate(); });
    txtAmount = new QLineEdit(this);
    txtAmount->setObjectName(QStringLiteral("txtAmount"));
    SetUpAmountBox(txtAmount);
    // An empty box becomes 0.00 before the check. Zero passes on leaving the box; refuseZeroAmount
    // turns it down when OK is pressed.
    checkOnLeaving(txtAmount, [this] {
        if (txtAmount->text().trimmed().isEmpty())
            txtAmount->setText(QStringLiteral("0.00"));
        ValidatePaymentAmount();
    });
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    SetUpAmountBox(Text1); // the same keys as the amount
    QGroupBox* notes = makeNotesAndButtons(false, true);
    cmdUnpost = core::MakeButton(this, QStringLiteral("&Unpost"), QStringLiteral("cmdUnpost"));
    cmdReceipt = core::MakeButton(this, QStringLiteral("&Receipt"), QStringLiteral("cmdReceipt"));
    connect(cmdUnpost, &QPushButton::clicked, this, &frmPaymentMaint::cmdUnpost_Click);
    connect(cmdReceipt, &QPushButton::clicked, this, &frmPaymentMaint::cmdReceipt_Click);

    QGridLayout* grid = startGrid(QStringLiteral("Database ID"));
    const int row = AddPromptedRows(grid, this, 1,
                                    {{"Case", DataCombo1}, {"Payment Method", dcmbTypes}, {"Description", Text8},
                                     {"Date Paid", Text7}, {"Amount", txtAmount}, {"Receipt #", Text1}});
    DataCombo1->setMinimumWidth(200);
    auto* more = new QHBoxLayout;
    more->addWidget(cmdUnpost);
    more->addWidget(cmdReceipt);
    grid->addLayout(more, 1, 3, 1, 2);
    AddPostedLabels(grid, this, 2, 3, Posted, {"Label5_1", "Label4_0"});
    finishGrid(grid, notes, row, Label1, QStringLiteral("Label1"), {1, 0, 3, 2});
    core::SetTabOrder(
        {Text3, DataCombo1, dcmbTypes, Text8, Text7, txtAmount, Text1, Text2, OkButton, CancelButton, cmdUnpost, cmdReceipt});
}

// showRecord dereferences the recordset without a test, so it may run only after the entry has
// opened.
void frmPaymentMaint::LoadRecord()
{
    if (!openOwnEntry([this] { return createRow(); }))
        return;
    showRecord();
}

// Runs the insert through RetryWrite on a connection of its own, which is closed before any
// message is shown. There are three results: a row gives its ID, a finished write without a row
// means the parameters record was not found, and any other outcome is reported with the database's
// text if there is one.
int frmPaymentMaint::createRow()
{
    ui::WaitCursor hourglass;
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return 0;
    std::optional<NewPayment> added;
    std::optional<db::DbError> failure;
    const core::RetryOutcome outcome = core::RetryWrite(
        [&] {
            // the two lists the opening reads next go with the new row's COMMIT
            added = AddPaymentRowAsSet(c, CaseID(), {{kCaseListSql, {db::Value(CaseID())}}, {kTypesListSql, {}}});
        },
        false, failure);
    core::CloseConnection(c);
    if (outcome == core::RetryOutcome::Done && !added) {
        ui::MsgBox(QStringLiteral("Could not find parameters record. This should never happen."), ui::vbCritical);
        core::ShowRereadError(DataID());
        return 0;
    }
    if (outcome != core::RetryOutcome::Done) {
        QString text = QStringLiteral("Unable to create new payment entry.");
        if (failure)
            text += QStringLiteral("\n\n") + failure->description();
        ui::MsgBox(text, ui::vbCritical);
        return 0;
    }
    return added->id;
}

bool frmPaymentMaint::OpenRecord()
{
    ui::WaitCursor hourglass;
    // The list holds just the payment's own case, which is enough because showRecord disables the
    // box.
    core::RefreshDataControl(adoCases, kCaseListSql, {db::Value(CaseID())});
    core::RefreshDataControl(adoTypes, kTypesListSql);
    // the case's client (showRecord) is read while the row is claimed
    return useAccess(
        edit_.open(DataID(), kPaymentRecordSql, QStringLiteral("Description"), {{kCaseClientSql, {db::Value(CaseID())}}}));
}

void frmPaymentMaint::MakeReadOnly()
{
    // Receipt goes as Unpost does: only Cancel is shown for a row held elsewhere
    cmdReceipt->setVisible(!edit_.claimedElsewhere());
    // Disabled in every read-only case, even where the button stays visible.
    cmdReceipt->setEnabled(false);
    PaymentEntryDialog::MakeReadOnly();
}

void frmPaymentMaint::showRecord()
{
    db::Recordset& rs = *edit_.recordset();
    setWindowTitle(AddMode() ? QStringLiteral("New Detail for Payment Received") : QStringLiteral("Payment Detail for Case"));
    DataCombo1->setEnabled(false);
    const db::Value type = rs.value(u"Type_ID");
    // Null and 0 both show as an empty method. writeUnbound stores an empty method as 0, so a null
    // Type_ID becomes 0 at the next save.
    dcmbTypes->setBoundText(type.isNull() || type.toLong() == 0 ? db::Value() : type);
    Text7->setText(DateText(rs.value(u"Payment Date")));
    // The exact text shown is kept so that writeUnbound can tell whether the user changed the
    // amount.
    shownAmount_ = AmountText(rs.value(u"Payment Amount"));
    txtAmount->setText(shownAmount_);
    const db::Value number = rs.value(u"Receipt Number");
    Text1->setText(number.isNull() ? QString() : QString::number(number.toLong()));

    // A filled When Posted is what makes a payment posted. It locks the date, amount, receipt
    // number and method, while the description stays open to editing.
    const bool posted = !rs.value(u"When Posted").isNull();
    if (posted) {
        for (QWidget* w : {static_cast<QWidget*>(Text7), static_cast<QWidget*>(txtAmount), static_cast<QWidget*>(Text1),
                           static_cast<QWidget*>(dcmbTypes)})
            w->setEnabled(false);
    }
    cmdUnpost->setEnabled(posted && editable());

    if (editable()) {
        // the client of the case as it is now, written with the payment
        db::Connection c;
        if (core::OpenConnection(c, core::session().MainConnectionString)) {
            try {
                // Without a client on the case, or without a connection, the payment keeps the
                // Client ID it already had.
                const db::Value people = c.QueryValue(kCaseClientSql, {db::Value(CaseID())});
                if (!people.isNull())
                    rs[u"Client ID"] = people;
            } catch (const db::DbError& e) {
                record_.reportError(e);
            }
            core::CloseConnection(c);
        }
    }
    showPostedAndStamps(rs);
}

// Remembers the accepted text together with its date, so writeUnbound can store the very date that
// was checked instead of reading the text a second time. An accepted entry that yields no date is
// remembered as null.
bool frmPaymentMaint::ValidatePaymentDate()
{
    std::optional<QDate> date;
    if (core::ValidateDateEntry(Text7->text().trimmed(), true, date)) {
        checkedDateText_ = Text7->text();
        checkedDate_ = date ? db::Value(*date) : db::Value();
        return true;
    }
    Text7->setFocus();
    return false;
}

bool frmPaymentMaint::ValidatePaymentAmount()
{
    if (AmountOf(txtAmount->text()))
        return true;
    ui::MsgBox(QStringLiteral("The payment amount must be a valid monetary amount."), ui::vbInformation);
    txtAmount->setFocus();
    return false;
}

// ReceiptNumberOf can give no result at all, which is refused here, or a result holding null,
// which passes. cmdReceipt_Click is stricter and refuses null and 0 too.
bool frmPaymentMaint::receiptNumberValid()
{
    if (ReceiptNumberOf(Text1->text()))
        return true;
    ui::MsgBox(QStringLiteral("The receipt number must be a whole number."), ui::vbInformation);
    Text1->setFocus();
    return false;
}

bool frmPaymentMaint::IsValid()
{
    if (cancelPressed())
        return false;
    // Stops at the first check that fails, so the user gets one message and the focus stays in the
    // box concerned.
    return ValidatePaymentDate() && ValidatePaymentAmount() && receiptNumberValid();
}

bool frmPaymentMaint::refuseZeroAmount()
{
    if (txtAmount->text().trimmed().isEmpty())
        txtAmount->setText(QStringLiteral("0.00"));
    const auto amount = AmountOf(txtAmount->text());
    if (!amount || !amount->isZero())
        return false;
    txtAmount->setFocus();
    ui::MsgBox(QStringLiteral("You must enter a non-zero payment amount."), ui::vbInformation);
    return true;
}

void frmPaymentMaint::OkButton_Click()
{
    // The zero test is skipped without a record, on a read-only one, or when Cancel was pressed,
    // since nothing typed would be kept then.
    if (edit_.recordset() && editable() && !cancelPressed() && refuseZeroAmount())
        return;
    core::EntryDialog::OkButton_Click();
}

void frmPaymentMaint::writeUnbound(db::Recordset& rs)
{
    const db::Value type = dcmbTypes->boundText();
    rs[u"Type_ID"] = type.isNull() ? db::Value(0) : db::Value(qint32(type.toLong()));
    // The checked date is used only if the text is still the one that was checked; otherwise the
    // text is converted here.
    if (Text7->text() != DateText(rs.value(u"Payment Date")))
        rs[u"Payment Date"] = Text7->text() == checkedDateText_ ? checkedDate_ : DateOf(Text7->text());
    // Compares texts, not numbers, so digits the display may leave out are not lost from an
    // untouched amount.
    if (txtAmount->text() != shownAmount_)
        if (const auto amount = AmountOf(txtAmount->text()))
            rs[u"Payment Amount"] = db::Value(*amount);
    const db::Value number = rs.value(u"Receipt Number");
    // A null number compares as an empty box. With 41 stored, "41" writes nothing and "42" writes
    // 42; text that is no number leaves the field as it was.
    if (Text1->text() != (number.isNull() ? QString() : QString::number(number.toLong())))
        if (const auto typed = ReceiptNumberOf(Text1->text()))
            rs[u"Receipt Number"] = *typed;
}

void frmPaymentMaint::cmdUnpost_Click()
{
    db::Recordset* rs = edit_.recordset();
    if (!rs || !editable() || rs->value(u"When Posted").isNull())
        return;
    // Taken from the record before writeUnbound runs, so the daily receipts are corrected by the
    // stored figures and not by newly typed ones.
    PaymentToUnpost payment{CaseID(), rs->value(u"Payment Date"), rs->value(u"Payment Amount").toCurrency(),
                            rs->value(u"Created By")};
    const db::Value whenPosted = rs->value(u"When Posted");
    const db::Value postedBy = rs->value(u"Posted By");
    // stop is the reason returned by TakeOutOfDailyReceipts; stage is passed to it as well and
    // survives an exception, when no reason is returned.
    UnpostStop stop = UnpostStop::None;
    UnpostStop stage = UnpostStop::None;
    bool done = false;
    try {
        // what was typed goes with it; the stamps stay as they are
        fields_.write();
        writeUnbound(*rs);
        (*rs)[u"When Posted"] = db::Value();
        (*rs)[u"Posted By"] = QString();
        done = edit_.save([&](db::Connection& c) {
            // Set back at the start of each call, so a mark left by an earlier call cannot end up
            // in the message.
            stage = UnpostStop::None;
            stop = TakeOutOfDailyReceipts(c, payment, stage);
            // Throwing is what makes the save give up; returning normally would let the payment be
            // written as unposted.
            if (stop != UnpostStop::None)
                throw UnpostStopped{};
            // From here the daily receipts are done, so a failure can only concern writing the
            // payment itself.
            stage = UnpostStop::PaymentNotWritten;
        });
    } catch (const UnpostStopped&) {
        done = false;
    } catch (const db::DbError& e) {
        record_.reportError(e);
        done = false;
    }
    if (done) {
        unload();
        return;
    }
    // nothing of it was kept: the window goes on as it was
    try {
        (*rs)[u"When Posted"] = whenPosted;
        (*rs)[u"Posted By"] = postedBy;
    } catch (const db::DbError&) {
    }
    // A returned reason goes first. If the daily receipts went through and the save then failed,
    // stop is None and stage gives PaymentNotWritten.
    const UnpostMessage message = UnpostStopMessage(stop != UnpostStop::None ? stop : stage);
    if (!message.text.isEmpty())
        ui::MsgBox(message.text, message.icon);
}

// Checks the entry, the number and the case before saving, so a refusal leaves the payment unsaved
// and the window open. After the save the window closes whatever happens to the receipt. The
// connection opened here serves both parts and must be closed on each way out.
void frmPaymentMaint::cmdReceipt_Click()
{
    db::Recordset* rs = edit_.recordset();
    if (!rs || !editable() || !IsValid())
        return;
    // Read from the box, not the record, because a number just typed is not in the record until
    // SaveRecord.
    const std::optional<db::Value> number = ReceiptNumberOf(Text1->text());
    if (!number || number->isNull() || number->toLong() == 0) {
        ui::MsgBox(QStringLiteral("You must assign a receipt number before generating a receipt."), ui::vbInformation);
        return;
    }
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return;
    try {
        if (c.QueryValue(QStringLiteral("SELECT ID FROM Cases WHERE [ID] = ?"), {rs->value(u"Case ID")}).isNull()) {
            ui::MsgBox(QStringLiteral("Cannot generate a receipt without a valid case ID."), ui::vbCritical);
            core::CloseConnection(c);
            CancelButton->setFocus();
            return;
        }
    } catch (const db::DbError& e) {
        record_.reportError(e);
        core::CloseConnection(c);
        return;
    }
    const db::Value typeId = dcmbTypes->boundText();
    if (!SaveRecord()) {
        core::CloseConnection(c); // nothing saved (told): the window stays with what was typed
        return;
    }
    // saved: from here the window closes, with or without a receipt
    try {
        // Must follow the save, since the figures are read from the database by the payment's ID.
        const ReceiptRead read = ReadReceiptFigures(c, DataID(), typeId);
        if (read.stop != ReceiptStop::None) {
            ui::MsgBox(ReceiptStopMessage(read.stop, typeId), ui::vbInformation);
        } else {
            ui::WaitCursor hourglass;
            RecordReceipt(c, read.figures);
        }
    } catch (const db::DbError& e) {
        // An error here costs only the receipt; the payment has already been saved.
        record_.reportError(e);
    }
    core::CloseConnection(c);
    unload();
}

} // namespace payments
