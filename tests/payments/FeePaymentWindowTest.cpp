// The fee payment window on both engines: receipt numbers of new payments
// (also from two workstations at once), OK's checks and the row it writes,
// Cancel, a payment held elsewhere, a posted payment, and the unposting.
#include "PaymentsTest.h"
#include "support/QtPrinters.h"
#include "support/ScreenFit.h"
#include "support/StampsSeen.h"
#include "support/WindowInput.h"

#include "core/GeneralDate.h"
#include "payments/ReceiptNumbers.h"
#include "payments/frmPaymentMaint.h"
#include "platform/db/LayerSettings.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/SpareForms.h"

#include <QTest>
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <algorithm>
#include <set>
#include <utility>

namespace {

using namespace paytest;
using payments::frmPaymentMaint;

// The name under which loaded() asks for the window.
const QString kWindow = QStringLiteral("frmPaymentMaint");
// Used for both a posted payment and its daily receipt row, because the date is part of the key
// that ties them together.
const QDateTime kPaid(QDate(2026, 3, 2), QTime(0, 0));

// Each test opens the real window through openNew() or openPayment(), works its controls and
// button handlers, and then reads the result from the database with cell(), count() and locks().
// Boxes the window raises are answered by a ScriptedBoxes set up beforehand. A new payment has its
// row from the moment the window opens, so OK updates that row and Cancel deletes it.
class FeePaymentWindowTest : public PaymentsTest {
protected:
    void SetUp() override
    {
        // The base class goes first, since addCase() needs its database.
        PaymentsTest::SetUp();
        // The total of 75 is what the unposting tests count from: with a payment of 25 the balance
        // is 50.
        caseId = addCase({{"Docket Number", Value("CR-1")}, {"Total Fee", money("75")}, {"Fee Balance Due", money("75")}});
    }
    // An onCase of 0 means the fixture's own case. The result is null when the window did not
    // open, so callers assert on it before using it.
    frmPaymentMaint* openNew(int onCase = 0)
    {
        return open<frmPaymentMaint>(core::OpenRequest::newRecord().with(core::Parent::CaseID, onCase ? onCase : caseId));
    }
    frmPaymentMaint* openPayment(int id)
    {
        return open<frmPaymentMaint>(core::OpenRequest::record(id).with(core::Parent::CaseID, caseId));
    }
    // Takes the columns by value because it adds to them. Both inserts go to the front, so the row
    // is written as Case ID, Payment Amount and then the caller's columns. Returns the ID of the
    // new row.
    int addPayment(const char* amount, Columns more = {})
    {
        more.insert(more.begin(), {"Payment Amount", money(amount)});
        more.insert(more.begin(), {"Case ID", Value(caseId)});
        return insert(QStringLiteral("Payments Received"), more);
    }
    // A payment posted as posting does: in the daily receipt row of its key.
    int addPosted(const char* amount, const Value& createdBy, const char* daily, const Value& caseType = Value())
    {
        // The posting date is what makes the window treat the payment as posted. The case's
        // balance is not touched here, so a test that checks it sets it itself.
        const int id = addPayment(amount, {{"Payment Date", Value(kPaid)},
                                           {"Created By", createdBy},
                                           {"When Posted", Value(kNow)},
                                           {"Posted By", Value("ANN")}});
        // A null or empty creator is filed under "Unknown", and the unposting must look there too.
        // The daily amount is given separately from the payment's, so a payment of 25 can be part
        // of a day's 100.
        insert(QStringLiteral("Daily Receipts"), {{"Date", Value(kPaid)},
                                                  {"Payment Type", caseType},
                                                  {"User", createdBy.isNullOrEmpty() ? Value("Unknown") : createdBy},
                                                  {"Amount", money(daily)}});
        return id;
    }
    // Asks by name and not through the window's pointer, which must not be relied on once OK or
    // Cancel has closed the window.
    static bool loaded() { return ui::isLoaded(kWindow); }

    int caseId = 0;
};

// The number comes from the payments stored, so it is taken when the row is added and free again
// when the row is deleted.
TEST_P(FeePaymentWindowTest, NewPaymentTakesTheNextReceiptNumberAndCancelGivesItBack)
{
    setParameter("Auto Assign Receipts", Value(true));
    const int otherCase = addCase();
    // The 57 stands on another case, which shows that numbering runs across all cases: the next is
    // 57 + 1 = 58.
    insert(QStringLiteral("Payments Received"), {{"Case ID", Value(otherCase)}, {"Receipt Number", Value(57)}});

    // The counter only grows, so the cost of an opening is the difference between a reading before
    // it and one after.
    const quint64 trips = db::layerCounters().roundTrips;
    frmPaymentMaint* w = openNew();
    ASSERT_NE(w, nullptr);
    // Pins the number of round trips on the server engine. A query added to the opening fails here
    // even if the window still looks right.
    if (!isSqlite())
        EXPECT_EQ(db::layerCounters().roundTrips - trips, 6u)
            << "the setting read with the highest number, the lists "
               "with the new row's COMMIT, the case's client while the row is claimed";
    // Read while the window is open; the ID is needed after Cancel to show that the row is gone.
    const int id = w->DataID();
    EXPECT_EQ(cell("Payments Received", "Receipt Number", id).toInt(), 58) << "the highest of every case plus one";
    EXPECT_EQ(cell("Payments Received", "Type_ID", id).toInt(), 1);
    EXPECT_EQ(cell("Payments Received", "Payment Amount", id).toCurrency(), db::Currency());
    // Date and creator stay null until OK, although the row and its number already exist.
    EXPECT_TRUE(cell("Payments Received", "Payment Date", id).isNull());
    EXPECT_TRUE(cell("Payments Received", "Created By", id).isNull());
    EXPECT_EQ(w->Text1->text(), QStringLiteral("58"));
    EXPECT_EQ(w->dcmbTypes->currentText(), QStringLiteral("Cash"));
    EXPECT_EQ(w->DataCombo1->currentText(), QStringLiteral("CR-1"));
    EXPECT_FALSE(w->DataCombo1->isEnabled());
    EXPECT_FALSE(w->cmdUnpost->isEnabled());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("New Detail for Payment Received"));
    EXPECT_EQ(locks(), 1);

    w->CancelButton_Click();
    EXPECT_FALSE(loaded());
    EXPECT_EQ(count(QStringLiteral("[Payments Received]"), QStringLiteral("WHERE ID = ?"), {Value(id)}), 0);
    EXPECT_EQ(locks(), 0);
    // The second opening gets 58 again because the cancelled row no longer counts towards the
    // highest number.
    w = openNew();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Text1->text(), QStringLiteral("58")) << "a cancelled payment gives its number back";
    w->CancelButton_Click();

    // With the setting off the number stays null in the row and the box is empty, rather than 0.
    setParameter("Auto Assign Receipts", Value(false));
    w = openNew();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(cell("Payments Received", "Receipt Number", w->DataID()).isNull());
    EXPECT_EQ(w->Text1->text(), QString());
    w->CancelButton_Click();
    // Only the payment numbered 57 is left; each cancelled one took its row with it.
    EXPECT_EQ(count(QStringLiteral("[Payments Received]")), 1);

    // no settings row: said, and no payment added
    exec(QStringLiteral("DELETE FROM [Parameters]"));
    {
        // The two boxes come in this order: first the missing settings, then the record that could
        // not be read back because none was added.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Could not find parameters record. This should never happen.");
        boxes.answer(ui::vbOK, "Internal Error: Unable to re-read record #");
        EXPECT_EQ(openNew(), nullptr);
    }
    EXPECT_FALSE(loaded());
    EXPECT_EQ(count(QStringLiteral("[Payments Received]")), 1);
    EXPECT_EQ(locks(), 0);
}

// What the window shows: each control's text, place, and whether it is shown
// and enabled (the ID box aside, whose row differs from one opening to the next).
std::vector<QString> shownOf(const frmPaymentMaint& w)
{
    // The first entry describes the window itself: title, size, least size and flags.
    std::vector<QString> out{w.windowTitle(), QStringLiteral("%1x%2 least %3x%4 flags %5")
                                                  .arg(w.width())
                                                  .arg(w.height())
                                                  .arg(w.minimumWidth())
                                                  .arg(w.minimumHeight())
                                                  .arg(int(w.windowFlags()))};
    // The search goes through nested children too and keeps their order, so two windows built
    // alike can be compared entry by entry.
    for (const QWidget* c : w.findChildren<QWidget*>()) {
        // Stays empty for kinds of control without a branch below, such as the notes box; those
        // are compared by place and state only.
        QString text;
        if (const auto* box = qobject_cast<const QLineEdit*>(c))
            text = box == w.Text3 ? QString() : box->text();
        else if (const auto* combo = qobject_cast<const QComboBox*>(c))
            text = combo->currentText();
        else if (const auto* label = qobject_cast<const QLabel*>(c))
            text = label->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(c))
            text = button->text();
        const QRect r = c->geometry();
        // Class, name and text are passed in one call so that a marker such as %2 inside one of
        // them is not filled with another. isVisibleTo() asks whether the control would show with
        // its window, whatever the state of the window itself.
        out.push_back(QStringLiteral("%1 %2 '%3' at %4,%5 %6x%7 shown %8 enabled %9")
                          .arg(QLatin1String(c->metaObject()->className()), c->objectName(), text)
                          .arg(r.x())
                          .arg(r.y())
                          .arg(r.width())
                          .arg(r.height())
                          .arg(c->isVisibleTo(&w))
                          .arg(c->isEnabled()));
    }
    return out;
}

// The window made ahead while the program is idle (a spare) and taken at the
// click shows what one made at the click shows, sends the same, and is never
// among the loaded windows before it is taken.
TEST_P(FeePaymentWindowTest, ASpareTakenAtTheOpeningShowsAndSendsWhatOneMadeAtTheClickDoes)
{
    setParameter("Auto Assign Receipts", Value(true));
    insert(QStringLiteral("Payments Received"), {{"Case ID", Value(addCase())}, {"Receipt Number", Value(57)}});
    ui::SpareForms& spares = ui::spareForms();
    // The kind has to be registered before makeNow() can make a spare of it.
    spares.addKind<frmPaymentMaint>();
    // Looked up anew at each call, because the spare is gone from here once it has been taken.
    const auto spare = [&] { return spares.spare(typeid(frmPaymentMaint)); };

    // Indexed by taken: 0 holds the window made at the click, 1 the spare.
    std::vector<QString> shown[2];
    quint64 sent[2] = {};
    // The ordinary opening runs first, while no spare exists, and gives the figures the spare is
    // measured against.
    for (const bool taken : {false, true}) {
        SCOPED_TRACE(taken ? "the spare taken" : "made at the click");
        const ui::Form* ahead = nullptr;
        if (taken) {
            // made with nothing of the session's database: it reads and sends nothing
            core::Session& s = core::session();
            // With the connection string empty, making the spare cannot lean on the session's
            // database. The string is put back before the opening, which needs it.
            const QString database = std::exchange(s.MainConnectionString, QString());
            const quint64 trips = db::layerCounters().roundTrips, sessions = db::layerCounters().sessionsOpened;
            spares.makeNow();
            s.MainConnectionString = database;
            EXPECT_EQ(db::layerCounters().roundTrips, trips);
            EXPECT_EQ(db::layerCounters().sessionsOpened, sessions);
            ahead = spare();
            ASSERT_NE(ahead, nullptr);
            EXPECT_FALSE(ahead->isLoaded());
            EXPECT_FALSE(ahead->isVisible());
            const std::vector<ui::Form*> forms = ui::loadedForms();
            // Code that walks the loaded windows must not come across a spare, so the list, the
            // typed lookup and the lookup by name are each checked.
            EXPECT_EQ(std::count(forms.begin(), forms.end(), ahead), 0);
            EXPECT_EQ(ui::findForm<frmPaymentMaint>(), nullptr);
            EXPECT_FALSE(loaded());
        }
        const quint64 trips = db::layerCounters().roundTrips;
        frmPaymentMaint* w = openNew();
        ASSERT_NE(w, nullptr);
        sent[taken] = db::layerCounters().roundTrips - trips;
        // In the first round ahead is null and w is not, so both sides are false. In the second
        // the window opened must be the very one made ahead.
        EXPECT_EQ(w == ahead, taken);
        EXPECT_EQ(spare(), nullptr);
        // shownOf() leaves the ID box out, so it is checked here against the window's own record.
        EXPECT_EQ(w->Text3->text(), QString::number(w->DataID()));
        EXPECT_EQ(w->Text1->text(), QStringLiteral("58"));
        EXPECT_EQ(cell("Payments Received", "Receipt Number", w->DataID()).toInt(), 58);
        EXPECT_EQ(locks(), 1);
        shown[taken] = shownOf(*w);
        // A real click, so the button's connection to its handler is tested on the spare as well.
        QTest::mouseClick(w->CancelButton, Qt::LeftButton);
        EXPECT_FALSE(loaded());
        EXPECT_EQ(locks(), 0);
    }
    EXPECT_EQ(sent[true], sent[false]);
    if (!isSqlite())
        EXPECT_EQ(sent[true], 6u);
    // Stops the test on different lengths, since the loop below uses one index for both lists.
    ASSERT_EQ(shown[true].size(), shown[false].size());
    for (size_t i = 0; i < shown[false].size(); ++i)
        EXPECT_EQ(shown[true][i], shown[false][i]);
    EXPECT_EQ(count(QStringLiteral("[Payments Received]")), 1);
}

// The row is refused at the start here, with no other payment in the table, so a count of 0 proves
// that nothing was left behind.
TEST_P(FeePaymentWindowTest, ANewPaymentThatCannotBeWrittenSaysSoAndOpensNothing)
{
    exec(QStringLiteral("DELETE FROM [Parameters]"));
    ScriptedBoxes boxes;
    // Parts of the messages are enough for a match; the longer wording is given in the test above.
    boxes.answer(ui::vbOK, "Could not find parameters record.");
    boxes.answer(ui::vbOK, "Unable to re-read record");
    EXPECT_EQ(openNew(), nullptr);
    EXPECT_FALSE(loaded());
    EXPECT_EQ(count(QStringLiteral("[Payments Received]")), 0);
    EXPECT_EQ(locks(), 0);
}

// Calls the numbering directly, without a window, to pin its start: no payments at all gives 1.
TEST_P(FeePaymentWindowTest, FirstReceiptNumberIsOne)
{
    setParameter("Auto Assign Receipts", Value(true));
    db::Connection c;
    c.Open(connectionString());
    EXPECT_EQ(payments::NextReceiptNumber(c), 1);
    insert(QStringLiteral("Payments Received"), {{"Case ID", Value(caseId)}}); // no number
    // A payment without a number does not count, so the next is still 1 and not 2.
    EXPECT_EQ(payments::NextReceiptNumber(c), 1);
    // The last argument asks for a number. The row takes 1, and from then on the next is 2.
    const payments::NewPayment added = payments::AddPaymentRow(c, caseId, true);
    EXPECT_EQ(added.receiptNumber, 1);
    EXPECT_EQ(payments::NextReceiptNumber(c), 2);
}

// numbered as asked, and numbered as the window does (the setting read with the highest number)
TEST_P(FeePaymentWindowTest, TwoWorkstationsCreatingPaymentsAtOnceGetDistinctNumbers)
{
    setParameter("Auto Assign Receipts", Value(true));
    for (const char* command : {"create", "create-as-set"}) {
        SCOPED_TRACE(command);
        // Emptied for each command, so that both start again from 1.
        exec(QStringLiteral("DELETE FROM [Payments Received]"));
        // Each probe works over its own connection, as a second workstation would.
        Probe first(CORVANE_PAYMENTSPROBE, connectionString());
        Probe second(CORVANE_PAYMENTSPROBE, connectionString());
        // Both orders are sent before either answer is read, which lets the two runs overlap. Each
        // asks for 25 payments on the same case.
        first.post(QStringLiteral("%1 %2 25").arg(QLatin1String(command)).arg(caseId));
        second.post(QStringLiteral("%1 %2 25").arg(QLatin1String(command)).arg(caseId));
        std::set<int> numbers;
        for (Probe* p : {&first, &second}) {
            const QString answer = p->answer();
            ASSERT_TRUE(answer.startsWith(QLatin1String("ok "))) << answer.toStdString();
            // An answer looks like "ok 1,3,4": the first three characters are dropped and the rest
            // is split at the commas.
            for (const QString& n : answer.mid(3).split(u','))
                numbers.insert(n.toInt());
        }
        // A set keeps a number once, so 2 x 25 payments give 50 entries only if no number came
        // twice.
        EXPECT_EQ(numbers.size(), 50u) << "no number handed out twice";
        EXPECT_EQ(*numbers.begin(), 1);
        // Fifty different numbers from 1 to 50 also mean that none was skipped.
        EXPECT_EQ(*numbers.rbegin(), 50);
        EXPECT_EQ(count(QStringLiteral("[Payments Received]")), 50);
    }
}

// The first OK on a new payment writes the created stamps, a later OK the updated ones, although
// in both cases the row already exists.
TEST_P(FeePaymentWindowTest, OkWritesThePaymentWithItsStampsAndClient)
{
    frmPaymentMaint* w = openNew();
    ASSERT_NE(w, nullptr);
    const int id = w->DataID();
    // The combo is set by its key, the value stored in Type_ID, and not by the text it shows.
    w->dcmbTypes->setBoundText(Value(check));
    w->Text8->setText(QStringLiteral("Fee For March"));
    w->Text7->setText(core::ShortDateText(QDate(2026, 3, 2)));
    w->txtAmount->setText(QStringLiteral("12.50"));
    w->Text1->setText(QStringLiteral("301"));
    w->Text2->setPlainText(QStringLiteral("paid at the desk"));
    w->OkButton_Click();
    EXPECT_FALSE(loaded());
    EXPECT_EQ(cell("Payments Received", "Payment Amount", id).toCurrency(), cur("12.50"));
    EXPECT_EQ(cell("Payments Received", "Payment Date", id).toDate(), QDate(2026, 3, 2));
    EXPECT_EQ(cell("Payments Received", "Receipt Number", id).toInt(), 301);
    EXPECT_EQ(cell("Payments Received", "Type_ID", id).toInt(), check);
    EXPECT_EQ(cell("Payments Received", "Description", id).toString(), QStringLiteral("Fee For March"));
    EXPECT_EQ(cell("Payments Received", "Notes", id).toString(), QStringLiteral("paid at the desk"));
    // The client is not entered in the window; OK takes it from the case.
    EXPECT_EQ(cell("Payments Received", "Client ID", id).toInt(), client);
    EXPECT_EQ(cell("Payments Received", "Created By", id).toString(), QString::fromLatin1(kUser));
    EXPECT_EQ(cell("Payments Received", "Date Created", id).toDateTime(), kNow);
    // The first save must not count as an update, so both update stamps stay empty.
    EXPECT_EQ(cell("Payments Received", "Updated By", id).toString(), QString());
    EXPECT_TRUE(cell("Payments Received", "Last Updated", id).isNull());
    EXPECT_EQ(locks(), 0);

    // a later save stamps the update; no method chosen stores 0
    w = openPayment(id);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->txtAmount->text(), QStringLiteral("$12.50"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Payment Detail for Case"));
    // Clears the choice of method. The row then holds 0, not null and not the earlier method.
    w->dcmbTypes->setBoundText(Value());
    w->OkButton_Click();
    EXPECT_FALSE(loaded());
    EXPECT_EQ(cell("Payments Received", "Type_ID", id).toInt(), 0);
    // The box showed "$12.50" when the payment was opened again, so the save has to read its own
    // formatted text back as 12.50.
    EXPECT_EQ(cell("Payments Received", "Payment Amount", id).toCurrency(), cur("12.50"));
    EXPECT_EQ(cell("Payments Received", "Updated By", id).toString(), QString::fromLatin1(kUser));
    EXPECT_EQ(cell("Payments Received", "Created By", id).toString(), QString::fromLatin1(kUser));
}

// One window goes through all the refusals, since a refused OK must leave it open and usable.
TEST_P(FeePaymentWindowTest, OkRefusesWhatIsNoPaymentAndSavesNothing)
{
    frmPaymentMaint* w = openNew();
    ASSERT_NE(w, nullptr);
    const int id = w->DataID();
    // A null date stands for the valid one, while "" is an empty box. amountAfter is the text
    // expected in the amount box after the refusal.
    struct Case {
        const char* date;
        const char* amount;
        const char* receipt;
        const char* message;
        const char* amountAfter;
    };
    const QString date = core::ShortDateText(QDate(2026, 3, 2));
    // Each row has one fault only, so one box is expected. An empty amount comes back as "0.00",
    // whereas "$0.00" and "12a" stay as typed.
    const Case cases[] = {
        {"", "12.50", "", "A date is required for this field.", "12.50"},
        {"2/30/2026", "12.50", "", "That is not a valid date. Please try again.", "12.50"},
        {nullptr, "", "", "You must enter a non-zero payment amount.", "0.00"},
        {nullptr, "0.00", "", "You must enter a non-zero payment amount.", "0.00"},
        {nullptr, "$0.00", "", "You must enter a non-zero payment amount.", "$0.00"},
        {nullptr, "12a", "", "The payment amount must be a valid monetary amount.", "12a"},
        {nullptr, "12.50", "12.5", "The receipt number must be a whole number.", "12.50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        w->Text7->setText(c.date ? QString::fromLatin1(c.date) : date);
        w->txtAmount->setText(QString::fromLatin1(c.amount));
        w->Text1->setText(QString::fromLatin1(c.receipt));
        // A new script for each row, so an answer cannot carry over to the next.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, c.message);
        w->OkButton_Click();
        EXPECT_TRUE(loaded());
        EXPECT_EQ(w->txtAmount->text(), QString::fromLatin1(c.amountAfter));
        // The row has been there since the opening, so counting rows would show nothing. The
        // created date is null until an OK has saved.
        EXPECT_TRUE(cell("Payments Received", "Date Created", id).isNull()) << "nothing written";
    }
    w->CancelButton_Click();
    EXPECT_EQ(locks(), 0);
}

// The date checked on an OK refused for another box is not kept for a date
// typed after it: the date stored is the one the box shows at the save.
TEST_P(FeePaymentWindowTest, ADateCheckedOnARefusedOkGivesWayToTheDateTypedAfter)
{
    frmPaymentMaint* w = openNew();
    ASSERT_NE(w, nullptr);
    const int id = w->DataID();
    w->Text7->setText(core::ShortDateText(QDate(2026, 3, 2)));
    // The date is valid and the amount is not, so this OK gets past the date check and stops at
    // the amount.
    w->txtAmount->setText(QStringLiteral("12a"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "The payment amount must be a valid monetary amount.");
        w->OkButton_Click();
    }
    ASSERT_TRUE(loaded());
    // Set without another check in between. If the window kept 2 March from the refused OK, the
    // last line would find it in place of 7 April.
    w->Text7->setText(core::ShortDateText(QDate(2026, 4, 7)));
    w->txtAmount->setText(QStringLiteral("12.50"));
    w->OkButton_Click();
    EXPECT_FALSE(loaded());
    EXPECT_EQ(cell("Payments Received", "Payment Date", id).toDate(), QDate(2026, 4, 7));
}

// The boxes filter keys as they are typed, which is a separate guard from the checks at OK.
TEST_P(FeePaymentWindowTest, AmountAndReceiptBoxesTakeDigitsAndPointOnly)
{
    frmPaymentMaint* w = openNew();
    ASSERT_NE(w, nullptr);
    for (QLineEdit* box : {w->txtAmount, w->Text1}) {
        box->clear();
        // Sent as key presses, because setText() would go round the filter. Of "1a-,$2.5" the 1,
        // 2, point and 5 remain, giving 12.5. The receipt box takes the point too; it is OK that
        // refuses 12.5 as a receipt number.
        testenv::type(box, QStringLiteral("1a-,$2.5"));
        EXPECT_EQ(box->text(), QStringLiteral("12.5"));
    }
    // the empty date box gets today's date on entry
    w->Text7->clear();
    // Today is the fixed kNow of the tests, so the expected text does not depend on the day they
    // run.
    testenv::enter(w->Text7);
    EXPECT_EQ(w->Text7->text(), core::ShortDateText(kNow.date()));
    w->CancelButton_Click();
}

// A key or press on Cancel sets a flag in the window. This checks that the flag does not outlast
// the focus on Cancel, so that the OK after it saves.
TEST_P(FeePaymentWindowTest, OkWorksAgainOnceTheFocusLeavesCancel)
{
    frmPaymentMaint* w = openNew();
    ASSERT_NE(w, nullptr);
    w->Text7->setText(core::ShortDateText(QDate(2026, 3, 2)));
    w->txtAmount->setText(QStringLiteral("5.00"));
    // Shift reaches the button as a key but does not click it, so the flag is set and the window
    // stays open.
    testenv::key(w->CancelButton, Qt::Key_Shift); // a key down on Cancel, the window stays
    EXPECT_TRUE(w->cancelPressed());
    testenv::enter(w->Text8);
    EXPECT_FALSE(w->cancelPressed());
    w->OkButton_Click();
    EXPECT_FALSE(loaded());
    // Finds the payment by its amount: one row of 5.00 proves that OK really saved and did not
    // merely close the window.
    EXPECT_EQ(count(QStringLiteral("[Payments Received]"), QStringLiteral("WHERE [Payment Amount] = ?"), {money("5")}), 1);
}

// Here another workstation has the payment locked, so the window opens to read only. The next test
// has the row itself busy, which shows differently.
TEST_P(FeePaymentWindowTest, PaymentOpenOnAnotherWorkstationIsReadOnly)
{
    const int id = addPayment("10", {{"Payment Date", Value(kPaid)}});
    Probe other(CORVANE_COREPROBE, connectionString());
    // The lock is taken before the window opens. The plus sign stands for the space in the table
    // name, as spaces separate the parts of the command.
    ASSERT_EQ(other.send(QStringLiteral("lock Payments+Received %1").arg(id)), QStringLiteral("ok 1"));
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "You will not be able to update it at this time.");
    frmPaymentMaint* w = openPayment(id);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->OkButton->isVisibleTo(w));
    EXPECT_FALSE(w->txtAmount->isEnabled());
    EXPECT_TRUE(w->cmdUnpost->isVisibleTo(w)) << "shown disabled when the lock was refused";
    EXPECT_FALSE(w->cmdUnpost->isEnabled());
    EXPECT_FALSE(w->cmdReceipt->isEnabled());
    w->CancelButton_Click();
    EXPECT_FALSE(loaded());
    // The one lock left belongs to the probe. The window got none, and its Cancel must not remove
    // one it does not own.
    EXPECT_EQ(locks(), 1) << "the other workstation's lock stays";
}

// Held elsewhere (the row busy on another workstation): OK, Unpost and
// Receipt are hidden, only Cancel is left; its own lock goes at Cancel.
TEST_P(FeePaymentWindowTest, PaymentHeldElsewhereShowsOnlyCancel)
{
    const int id = addPayment("10", {{"Payment Date", Value(kPaid)}});
    Probe other(CORVANE_COREPROBE, connectionString());
    // Claims the row through its Description column and not through a lock entry, so the window
    // can still get its own lock but not the row.
    ASSERT_EQ(other.send(QStringLiteral("claim Payments+Received %1 Description").arg(id)), QStringLiteral("ok 0"));
    frmPaymentMaint* w = nullptr;
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "apparently being updated elsewhere");
        // SQLite brings a second box after the first, so its answer is added for that engine only.
        if (isSqlite())
            boxes.answer(ui::vbOK, "Current Computers In Use:");
        w = openPayment(id);
    }
    ASSERT_NE(w, nullptr);
    // Hidden and not merely disabled, unlike the refused lock above, where Unpost stays in sight.
    EXPECT_FALSE(w->OkButton->isVisibleTo(w));
    EXPECT_FALSE(w->cmdUnpost->isVisibleTo(w));
    EXPECT_FALSE(w->cmdReceipt->isVisibleTo(w));
    EXPECT_TRUE(w->CancelButton->isVisibleTo(w));
    w->CancelButton_Click();
    EXPECT_FALSE(loaded());
    // The claim is no lock entry, so 0 means that the window has removed its own.
    EXPECT_EQ(locks(), 0);
}

// Date, amount, receipt number and method are fixed once posted, because the daily receipt already
// includes them. The description can still be changed.
TEST_P(FeePaymentWindowTest, PostedPaymentKeepsItsFiguresAndSavesItsDescription)
{
    const int id = addPosted("25", Value("ANN"), "100");
    frmPaymentMaint* w = openPayment(id);
    ASSERT_NE(w, nullptr);
    // The casts give the list a single element type, as the boxes are of different classes.
    for (QWidget* box : {static_cast<QWidget*>(w->Text7), static_cast<QWidget*>(w->txtAmount), static_cast<QWidget*>(w->Text1),
                         static_cast<QWidget*>(w->dcmbTypes)})
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
    EXPECT_TRUE(w->Text8->isEnabled());
    EXPECT_TRUE(w->cmdUnpost->isEnabled());
    EXPECT_EQ(w->Posted[1]->text(), QStringLiteral("ANN"));
    w->Text8->setText(QStringLiteral("Corrected"));
    w->OkButton_Click();
    EXPECT_FALSE(loaded());
    EXPECT_EQ(cell("Payments Received", "Description", id).toString(), QStringLiteral("Corrected"));
    // Saving a description must not unpost the payment.
    EXPECT_FALSE(cell("Payments Received", "When Posted", id).isNull());
}

// The unposting: the daily receipt row of the payment's key loses its
// amount, the case's balance stays its total fee less every payment.
TEST_P(FeePaymentWindowTest, UnpostingTakesThePaymentOutOfItsDailyReceipt)
{
    // createdBy and caseType make up the daily row's key together with the date; daily and
    // dailyAfter are its amount before and after a payment of 25 is taken out.
    struct Case {
        const char* name;
        Value createdBy;
        Value caseType;
        const char* daily;
        const char* dailyAfter;
    };
    insert(QStringLiteral("Case Types"), {{"Code", Value("F")}, {"Description", Value("Felony")}});
    // 100 - 25 leaves 75, 25 - 25 leaves 0 and 60 - 25 leaves 35. Null and empty creators both
    // lead to the "Unknown" row, a missing case type must match a daily row without one, and the
    // apostrophe must not upset the search.
    const Case cases[] = {
        {"a daily row of 100", Value("ANN"), Value("F"), "100", "75"},
        {"the row's only payment", Value("ANN"), Value("F"), "25", "0"},
        {"no creator", Value(), Value("F"), "100", "75"},
        {"an empty creator", Value(""), Value("F"), "100", "75"},
        {"no case type", Value("ANN"), Value(), "100", "75"},
        {"an apostrophe", Value("O'NEIL"), Value("F"), "60", "35"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With one daily row at a time, the amount can be read below without a condition.
        exec(QStringLiteral("DELETE FROM [Daily Receipts]"));
        exec(QStringLiteral("DELETE FROM [Payments Received]"));
        // The balance is set to 75 - 25 = 50, as it stands with this payment counted.
        exec(QStringLiteral("UPDATE Cases SET [Case Type] = ?, [Fee Balance Due] = ? WHERE ID = ?"),
             {c.caseType, money("50"), Value(caseId)});
        const int id = addPosted("25", c.createdBy, c.daily, c.caseType);
        frmPaymentMaint* w = openPayment(id);
        ASSERT_NE(w, nullptr);
        // Typed but not saved with OK; the unposting has to store the note along with its own
        // changes.
        w->Text2->setPlainText(QStringLiteral("unposted to correct it"));
        const quint64 trips = db::layerCounters().roundTrips;
        w->cmdUnpost_Click();
        // the case's type read with its daily row; a case without a type looks for its row after it
        if (!isSqlite())
            EXPECT_EQ(db::layerCounters().roundTrips - trips, c.caseType.isNull() ? 5u : 4u);
        EXPECT_FALSE(loaded());
        EXPECT_EQ(value(QStringLiteral("SELECT Amount FROM [Daily Receipts]")).toCurrency(), cur(c.dailyAfter));
        // A daily row that drops to 0 is kept, not deleted.
        EXPECT_EQ(count(QStringLiteral("[Daily Receipts]")), 1) << "the row stays";
        // The payment still exists after unposting, so the balance must not go back up to 75.
        EXPECT_EQ(cell("Cases", "Fee Balance Due", caseId).toCurrency(), cur("50")) << "75 less all payments, as before";
        EXPECT_TRUE(cell("Payments Received", "When Posted", id).isNull());
        EXPECT_EQ(cell("Payments Received", "Posted By", id).toString(), QString());
        EXPECT_EQ(cell("Payments Received", "Notes", id).toString(), QStringLiteral("unposted to correct it"));
        EXPECT_TRUE(cell("Payments Received", "Updated By", id).isNull()) << "no stamps";
        EXPECT_EQ(locks(), 0);
    }
}

// Two ways to fail, one before anything is written and one in the middle. Neither may leave the
// daily receipt and the payment out of step.
TEST_P(FeePaymentWindowTest, UnpostingThatStopsChangesNothing)
{
    insert(QStringLiteral("Case Types"), {{"Code", Value("F")}, {"Description", Value("Felony")}});
    exec(QStringLiteral("UPDATE Cases SET [Case Type] = 'F', [Fee Balance Due] = ? WHERE ID = ?"), {money("50"), Value(caseId)});
    // The daily row is filed under case type F, the type the case has at this point.
    const int id = addPosted("25", Value("ANN"), "100", Value("F"));

    // the case type changed since posting: no daily row of that key
    exec(QStringLiteral("UPDATE Cases SET [Case Type] = NULL WHERE ID = ?"), {Value(caseId)});
    frmPaymentMaint* w = openPayment(id);
    ASSERT_NE(w, nullptr);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Cannot find daily receipt entry for this payment. Unpost cancelled.\n"
                               "You should repost all your payments after clearing.");
        w->cmdUnpost_Click();
    }
    // The window stays open with OK in sight, so the user can go on working on the payment.
    EXPECT_TRUE(loaded());
    EXPECT_TRUE(w->OkButton->isVisibleTo(w));
    EXPECT_FALSE(cell("Payments Received", "When Posted", id).isNull());
    EXPECT_EQ(value(QStringLiteral("SELECT Amount FROM [Daily Receipts]")).toCurrency(), cur("100"));

    // the payment row changed elsewhere: its write fails, and the daily row is as before
    exec(QStringLiteral("UPDATE Cases SET [Case Type] = 'F' WHERE ID = ?"), {Value(caseId)});
    // Changed behind the open window, so the row no longer matches what the window read and its
    // write is refused.
    exec(QStringLiteral("UPDATE [Payments Received] SET [Posted By] = 'ZED' WHERE ID = ?"), {Value(id)});
    {
        ScriptedBoxes boxes;
        // Given without a text, so the wording of this box is not checked.
        boxes.answer(ui::vbOK);
        w->cmdUnpost_Click();
    }
    EXPECT_TRUE(loaded());
    // Still 100 and not 75: the amount taken from the daily row must be undone when the payment
    // cannot be written.
    EXPECT_EQ(value(QStringLiteral("SELECT Amount FROM [Daily Receipts]")).toCurrency(), cur("100"));
    EXPECT_FALSE(cell("Payments Received", "When Posted", id).isNull());
    EXPECT_EQ(cell("Cases", "Fee Balance Due", caseId).toCurrency(), cur("50"));

    // Cancel leaves it all as it was and lets the lock go
    w->CancelButton_Click();
    EXPECT_FALSE(loaded());
    EXPECT_EQ(value(QStringLiteral("SELECT Amount FROM [Daily Receipts]")).toCurrency(), cur("100"));
    // The window kept its lock through both failed attempts and lets it go only now.
    EXPECT_EQ(locks(), 0);
}

TEST_P(FeePaymentWindowTest, UnpostingWithoutItsCaseSaysSo)
{
    const int id = addPosted("25", Value("ANN"), "100");
    // Deleted before the window opens. Opening must still work, and only the unposting needs the
    // case.
    exec(QStringLiteral("DELETE FROM Cases"));
    frmPaymentMaint* w = openPayment(id);
    ASSERT_NE(w, nullptr);
    // Set up after the opening, which is expected to raise no box of its own.
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Cannot read case record for this payment. Unpost cancelled.");
    w->cmdUnpost_Click();
    EXPECT_TRUE(loaded());
    // The stop comes before the daily receipt is touched, so the full amount is still there.
    EXPECT_EQ(value(QStringLiteral("SELECT Amount FROM [Daily Receipts]")).toCurrency(), cur("100"));
    w->CancelButton_Click();
    EXPECT_EQ(locks(), 0);
}

// Checked on a new payment with short texts; the next test repeats it with long ones.
TEST_P(FeePaymentWindowTest, TheWindowFitsAScreen1280PixelsWide)
{
    frmPaymentMaint* w = openNew();
    ASSERT_NE(w, nullptr);
    testenv::ExpectFitsWidth(*w, testenv::kWideScreen);
    w->CancelButton_Click();
}

TEST_P(FeePaymentWindowTest, TheStampsShowWholeWithLongTexts)
{
    // Two digits in month, day and hour make the stamp as long as it gets, with seconds and PM
    // shown as well.
    const QDateTime late(QDate(2026, 12, 28), QTime(22, 58, 58));
    // W is among the widest letters in a proportional font, so these user names need more room
    // than ordinary ones of the same length.
    const int id = addPayment("12345.67", {{"Description", Value("Restitution And Supervision Fee")},
                                           {"Created By", Value("MWWWWWWWWW")},
                                           {"Date Created", Value(late)},
                                           {"Updated By", Value("MWWWWWWWWW")},
                                           {"Last Updated", Value(late)},
                                           {"When Posted", Value(late)},
                                           {"Posted By", Value("MWWWWWWWWW")}});
    frmPaymentMaint* w = openPayment(id);
    ASSERT_NE(w, nullptr);
    testenv::ExpectFitsWidth(*w, testenv::kWideScreen);
    // Makes sure the label holds the full stamp in 12-hour form, 22:58:58 as 10:58:58 PM, before
    // its width is judged.
    EXPECT_EQ(w->Label1[1]->text(), QStringLiteral("12/28/2026 10:58:58 PM"));
    // The created and updated stamps are checked here and the posting stamps in the loop after it,
    // dates and users alike.
    for (const QLabel* stamp : w->Label1)
        testenv::ExpectShowsWhole(*stamp);
    for (const QLabel* stamp : w->Posted)
        testenv::ExpectShowsWhole(*stamp);
    w->Text8->setText(QStringLiteral("December Installment And Costs")); // as long as a description can be typed
    testenv::ExpectShowsWhole(*w->Text8);
    w->CancelButton_Click();
}

// The stamps beside the notes: each date beside its caption, its user under
// it.
TEST_P(FeePaymentWindowTest, TheStampsStandUnderTheirCaptions)
{
    // The two stamps differ in both year and user, so a date standing beside the wrong caption or
    // over the wrong user changes the text read below.
    const int id = addPayment("5.00", {{"Created By", Value("ANN")},
                                       {"Date Created", Value(QDateTime(QDate(2026, 3, 4), QTime(9, 0)))},
                                       {"Updated By", Value("BOB")},
                                       {"Last Updated", Value(QDateTime(QDate(2025, 5, 6), QTime(17, 0)))}});
    frmPaymentMaint* w = openPayment(id);
    ASSERT_NE(w, nullptr);
    // The text gives the year and user of the created stamp first, then those of the updated one.
    EXPECT_EQ(testenv::stampsRead(w), QStringLiteral("2026 ANN / 2025 BOB"));
}

// The tests above are parameterized and run only through this line, once for each engine.
INSTANTIATE_ENGINE_TESTS(FeePaymentWindowTest);

} // namespace
