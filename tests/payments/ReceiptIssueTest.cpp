// Receipt from the fee payment window on both engines: the checks before
// anything is saved, the register row of a first receipt and of a reprint,
// the figures read for the receipt, a failing printer and a PDF job.
#include "PaymentsTest.h"
#include "RecordedCanvas.h"

#include "core/GeneralDate.h"
#include "payments/ReceiptIssue.h"
#include "payments/frmPaymentMaint.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/Desktop.h"
#include "support/NoOpener.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

using namespace paytest;
using payments::frmPaymentMaint;

// Opens a fee payment in its window, clicks Receipt and checks what is refused, saved, drawn and
// entered in the Receipts table. SetUp installs a printer factory that hands out jobs on one
// shared recording canvas, so the drawn texts can be read after the job is gone. Tests of failing
// printers and of PDF files put their own factory in its place, and TearDown takes out whichever
// is set. Two tests leave the window aside and call the functions that read the receipt's figures
// directly.
const QString kReceiptWindow = QStringLiteral("frmPaymentMaint");

// A job on a recording canvas that the test keeps.
class RecordedJob : public payments::ReceiptJob {
public:
    // The job goes to its user as a unique_ptr and dies with it; sharing the canvas lets the
    // fixture keep what was drawn.
    explicit RecordedJob(std::shared_ptr<RecordedCanvas> canvas) : canvas_(std::move(canvas)) { }
    payments::ReceiptCanvas& canvas() override { return *canvas_; }
    bool end() override { return true; }
    // Emptying the texts makes a dropped job visible to a test: after a failure halfway through,
    // texts left on the canvas would mean abort() was not called.
    void abort() override { canvas_->texts.clear(); }

private:
    std::shared_ptr<RecordedCanvas> canvas_;
};

// Holds one case with a total fee of 100, referred by a court whose office name belongs on the
// receipt. The tests add the payments themselves, as amounts and dates decide the balance.
class ReceiptIssueTest : public PaymentsTest {
protected:
    void SetUp() override
    {
        PaymentsTest::SetUp();
        setParameter("Licensee", Value("County Services"));
        // The court has to exist before the case, which stores its ID in Referred By.
        court = insert(QStringLiteral("Jurisdictions"), {{"Office Name", Value("Municipal Court")}});
        caseId = addCase({{"Docket Number", Value("CR-1")}, {"Total Fee", money("100")}, {"Referred By", Value(court)}});
        canvas = std::make_shared<RecordedCanvas>();
        // jobs counts how often a printer was asked for, even if nothing is drawn afterwards. The
        // factories that some tests install instead do not count.
        payments::setReceiptPrinter([this]() -> std::unique_ptr<payments::ReceiptJob> {
            ++jobs;
            return std::make_unique<RecordedJob>(canvas);
        });
    }
    void TearDown() override
    {
        // The factory is kept outside the fixture and captures this, so it has to go before the
        // fixture does.
        payments::setReceiptPrinter({});
        PaymentsTest::TearDown();
    }
    // Writes no row to Receipts even when a number is given, since entering it there is the
    // Receipt button's work and what the tests look for.
    int addPayment(const char* amount, const QDateTime& date, Value number = Value())
    {
        return insert(QStringLiteral("Payments Received"), {{"Case ID", Value(caseId)},
                                                            {"Payment Amount", money(amount)},
                                                            {"Payment Date", Value(date)},
                                                            {"Receipt Number", number},
                                                            {"Type_ID", Value(cash)}});
    }
    frmPaymentMaint* openPayment(int id)
    {
        return open<frmPaymentMaint>(core::OpenRequest::record(id).with(core::Parent::CaseID, caseId));
    }
    // Opens the payment's window and clicks its Receipt button.
    void printReceiptOf(int id)
    {
        frmPaymentMaint* w = openPayment(id);
        // A failed ASSERT leaves just this helper, not the test that called it, and gtest allows
        // it only in functions returning void.
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w->cmdReceipt, Qt::LeftButton);
    }
    // Finds the register row by its payment, not by receipt number, so it still finds the row when
    // the number on the payment has changed.
    Value receiptCell(const char* column, int paymentId)
    {
        return value(QStringLiteral("SELECT [%1] FROM [Receipts] WHERE [Fee Payment ID] = ?").arg(QString::fromLatin1(column)),
                     {Value(paymentId)});
    }
    static bool loaded() { return ui::isLoaded(kReceiptWindow); }

    int court = 0, caseId = 0, jobs = 0;
    std::shared_ptr<RecordedCanvas> canvas;
};

TEST_P(ReceiptIssueTest, NoReceiptWithoutANumberAndNothingSaved)
{
    const int id = addPayment("25", QDateTime(QDate(2026, 3, 2), QTime(0, 0)));
    frmPaymentMaint* w = openPayment(id);
    ASSERT_NE(w, nullptr);
    // An empty number and a zero are both taken as no number.
    for (const char* number : {"", "0"}) {
        w->Text1->setText(QString::fromLatin1(number));
        // A changed description serves as a marker: if the window saved before checking the
        // number, the column would no longer be null.
        w->Text8->setText(QStringLiteral("Changed"));
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "You must assign a receipt number before generating a receipt.");
        QTest::mouseClick(w->cmdReceipt, Qt::LeftButton);
        EXPECT_TRUE(loaded());
        EXPECT_TRUE(cell("Payments Received", "Description", id).isNull());
    }
    // The refusal comes before a printer is even asked for.
    EXPECT_EQ(jobs, 0);
    // Cancel closes the window without saving and gives up its lock on the payment, which the
    // count of locks below confirms.
    w->CancelButton_Click();
    EXPECT_EQ(count(QStringLiteral("Receipts")), 0);
    EXPECT_EQ(locks(), 0);
}

TEST_P(ReceiptIssueTest, FirstReceiptRegistersItAndAReprintOnlyMovesTheDatePrinted)
{
    addPayment("30", QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
    const int id = addPayment("25", QDateTime(QDate(2026, 3, 2), QTime(0, 0)), Value(58));
    addPayment("40", QDateTime(QDate(2026, 3, 3), QTime(0, 0))); // after the receipted day: not paid yet
    frmPaymentMaint* w = openPayment(id);
    ASSERT_NE(w, nullptr);
    w->Text8->setText(QStringLiteral("March"));
    QTest::mouseClick(w->cmdReceipt, Qt::LeftButton);
    EXPECT_FALSE(loaded());
    EXPECT_EQ(jobs, 1);
    EXPECT_EQ(cell("Payments Received", "Description", id).toString(), QStringLiteral("March")) << "saved first";
    EXPECT_TRUE(cell("Payments Received", "When Posted", id).isNull()) << "not posted";
    EXPECT_EQ(locks(), 0);
    ASSERT_NE(canvas->find(QStringLiteral("Balance Remaining")), nullptr);
    // The fee of 100 less the 30 of 1 March and the 25 being receipted leaves 45. The 40 of 3
    // March is already on file but does not lower the balance of a receipt for 2 March.
    EXPECT_EQ(canvas->find(QStringLiteral("Balance Remaining"))->text, QStringLiteral("Balance Remaining: 45.00"));
    EXPECT_NE(canvas->find(QStringLiteral("Municipal Court")), nullptr);
    EXPECT_NE(canvas->find(QStringLiteral("Memo: March")), nullptr);
    EXPECT_NE(canvas->find(QStringLiteral("Amount Applied (Cash): 25.00")), nullptr);

    EXPECT_EQ(count(QStringLiteral("Receipts")), 1);
    EXPECT_EQ(receiptCell("Receipt Number", id).toInt(), 58);
    EXPECT_EQ(receiptCell("Restitution Payment ID", id).toInt(), 0);
    // The receipt bears the payment's date, 2 March, while the printed and created dates below are
    // the clock's, 15 March.
    EXPECT_EQ(receiptCell("Receipt_Date", id).toDate(), QDate(2026, 3, 2));
    EXPECT_EQ(receiptCell("Date Printed", id).toDateTime(), kNow);
    EXPECT_EQ(receiptCell("Date Created", id).toDateTime(), kNow);
    EXPECT_EQ(receiptCell("Created By", id).toString(), QStringLiteral("7")) << "the user's ID";

    // a reprint after the number changed
    const QDateTime later = kNow.addSecs(3600);
    // An hour passes on the fixed clock; without it a reprint that moved Date Created as well
    // would go unnoticed.
    platform::clock().fixNow(later);
    w = openPayment(id);
    ASSERT_NE(w, nullptr);
    w->Text1->setText(QStringLiteral("59"));
    QTest::mouseClick(w->cmdReceipt, Qt::LeftButton);
    EXPECT_FALSE(loaded());
    EXPECT_EQ(count(QStringLiteral("Receipts")), 1);
    // The register keeps 58, the number of the first print, although 59 was typed before the
    // reprint. The row is found by the payment, so no second one is added.
    EXPECT_EQ(receiptCell("Receipt Number", id).toInt(), 58);
    EXPECT_EQ(receiptCell("Date Printed", id).toDateTime(), later);
    EXPECT_EQ(receiptCell("Date Created", id).toDateTime(), kNow);
}

TEST_P(ReceiptIssueTest, TotalPaidCoversTheWholeDayOfThePayment)
{
    // 4 March and 3 April: the day and month of either read the other way round
    addPayment("10", QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    // The last second of 4 March still belongs to that day. A comparison with midnight at its
    // start would miss this payment and give 10 instead of 30.
    addPayment("20", QDateTime(QDate(2026, 3, 4), QTime(23, 59, 59)));
    addPayment("40", QDateTime(QDate(2026, 3, 5), QTime(0, 0)));
    addPayment("80", QDateTime(QDate(2026, 4, 3), QTime(0, 0)));
    db::Connection c;
    c.Open(connectionString());
    const struct {
        QDate date;
        // nullptr stands for a null total: before the first payment there are no rows to add up,
        // which is told apart from a sum of zero. The amounts 10, 20, 40 and 80 give a different
        // sum for each combination, so a wrong total shows which payments were taken. With day and
        // month swapped, 4 March would give 150.
        const char* total;
    } cases[] = {{QDate(2026, 3, 3), nullptr}, {QDate(2026, 3, 4), "30"}, {QDate(2026, 3, 5), "70"}, {QDate(2026, 4, 3), "150"}};
    for (const auto& k : cases) {
        const Value total = payments::TotalPaidThrough(c, caseId, k.date);
        if (!k.total)
            EXPECT_TRUE(total.isNull());
        else
            EXPECT_EQ(total.toCurrency(), cur(k.total)) << k.date.toString(Qt::ISODate).toStdString();
    }
}

TEST_P(ReceiptIssueTest, FiguresStopAtWhatIsMissing)
{
    const int id = addPayment("25", QDateTime(QDate(2026, 3, 2), QTime(0, 0)), Value(58));
    db::Connection c;
    c.Open(connectionString());
    payments::ReceiptRead read = payments::ReadReceiptFigures(c, id, Value(cash));
    EXPECT_EQ(read.stop, payments::ReceiptStop::None);
    EXPECT_EQ(read.figures.officeName.toString(), QStringLiteral("Municipal Court"));
    EXPECT_EQ(read.figures.method, QStringLiteral("Cash"));

    // A payment without a method stops the reading, unlike a missing office name further down,
    // which leaves stop at None.
    EXPECT_EQ(payments::ReadReceiptFigures(c, id, Value()).stop, payments::ReceiptStop::MethodMissing);
    // Empties the description of the check type alone, so the readings with cash below are not
    // affected.
    exec(QStringLiteral("UPDATE Payment_Types SET Description = '' WHERE ID = ?"), {Value(check)});
    EXPECT_EQ(payments::ReadReceiptFigures(c, id, Value(check)).stop, payments::ReceiptStop::MethodWithoutDescription);
    EXPECT_EQ(payments::ReceiptStopMessage(payments::ReceiptStop::MethodWithoutDescription, Value(check)),
              QStringLiteral("Payment type %1 has no description.").arg(check));

    // a referral source no longer on file: no office name, the receipt goes on
    exec(QStringLiteral("DELETE FROM Jurisdictions"));
    read = payments::ReadReceiptFigures(c, id, Value(cash));
    EXPECT_EQ(read.stop, payments::ReceiptStop::None);
    EXPECT_TRUE(read.figures.officeName.isNull());

    exec(QStringLiteral("DELETE FROM Clients"));
    // The rows are removed from the far end of the chain, client before case. Deleting the case
    // first would hide this result, because a missing case is reported ahead of a missing client.
    EXPECT_EQ(payments::ReadReceiptFigures(c, id, Value(cash)).stop, payments::ReceiptStop::ClientMissing);
    exec(QStringLiteral("DELETE FROM Cases"));
    EXPECT_EQ(payments::ReadReceiptFigures(c, id, Value(cash)).stop, payments::ReceiptStop::CaseMissing);
    // No payment has this ID. The case and the client are gone by now too, yet the payment is what
    // gets reported.
    EXPECT_EQ(payments::ReadReceiptFigures(c, id + 100, Value(cash)).stop, payments::ReceiptStop::PaymentMissing);
}

TEST_P(ReceiptIssueTest, FailingPrinterIsToldAndTheReceiptStillRegistered)
{
    const int id = addPayment("25", QDateTime(QDate(2026, 3, 2), QTime(0, 0)), Value(58));
    for (bool atStart : {true, false}) {
        SCOPED_TRACE(atStart ? "the job does not start" : "the driver fails while drawing");
        // Clears the register row of the round before, so that the single row counted at the end
        // was written in this one.
        exec(QStringLiteral("DELETE FROM Receipts"));
        canvas->texts.clear();
        // Makes the recording canvas fail partway through the drawing. In the first round it is
        // never reached, since the factory throws before there is a job.
        canvas->failAtText = 5;
        payments::setReceiptPrinter([&]() -> std::unique_ptr<payments::ReceiptJob> {
            if (atStart)
                throw payments::PrinterError{482, QStringLiteral("no printer")};
            return std::make_unique<RecordedJob>(canvas);
        });
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Error from printer driver makes this impossible to print.");
        printReceiptOf(id);
        EXPECT_FALSE(loaded());
        // Says something only for the second round, where texts had been drawn and abort() cleared
        // them; in the first the canvas was never touched.
        EXPECT_TRUE(canvas->texts.empty()) << "the half-drawn job is dropped";
        EXPECT_EQ(count(QStringLiteral("Receipts")), 1);
        EXPECT_EQ(locks(), 0);
    }
}

TEST_P(ReceiptIssueTest, ReceiptPrintsToPdf)
{
    const int id = addPayment("25", QDateTime(QDate(2026, 3, 2), QTime(0, 0)), Value(58));
    const QString pdf = folder().file(QStringLiteral("receipt.pdf"));
    // Puts a real PDF job in place of the recorded one, so the drawing goes through to a file.
    payments::setReceiptPrinter([&] { return payments::PdfJob(pdf); });
    printReceiptOf(id);
    EXPECT_FALSE(loaded());
    QFile file(pdf);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // A PDF file begins with %PDF, so the first bytes are enough to tell it from an empty or
    // foreign file.
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
    EXPECT_EQ(count(QStringLiteral("Receipts")), 1);
}

TEST_P(ReceiptIssueTest, WithoutAPrinterTheReceiptCanBeSavedAsAPdfAndOpened)
{
    const int id = addPayment("25", QDateTime(QDate(2026, 3, 2), QTime(0, 0)), Value(58));
    const QString receipts = folder().file(QStringLiteral("Documents"));
    // Sends the files into the test's own folder rather than the user's documents. The setting is
    // not part of the fixture and is put back on the last line.
    payments::setReceiptPdfFolder(receipts);
    payments::setReceiptPrinter([]() -> std::unique_ptr<payments::ReceiptJob> {
        // The third value sets this error apart from the one in the failing printer test: with it
        // the window offers a PDF, without it the driver error is shown.
        throw payments::PrinterError{482, QStringLiteral("No printer is set up."), true};
    });
    std::vector<QUrl> opened;
    ui::setDesktopOpener([&opened](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    const QString first = receipts + QStringLiteral("/Receipt 58.pdf");
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "No printer is set up on this workstation.");
        printReceiptOf(id);
        EXPECT_FALSE(loaded());
        EXPECT_NE(boxes.texts().at(0).find(receipts.toStdString()), std::string::npos) << "it says where";
    }
    QFile file(first);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.read(5).startsWith("%PDF"));
    // More than a bare header has to be there, so a file that was begun but not drawn would not
    // pass.
    EXPECT_GT(file.size(), 1000);
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions())
        << "a client's receipt is its owner's";
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(first));
    EXPECT_EQ(count(QStringLiteral("Receipts")), 1) << "registered as a printed one is";

    // a reprint goes beside it; one declined writes no file, and the register row is kept
    for (int answer : {ui::vbYes, ui::vbNo}) {
        // The Yes finds Receipt 58.pdf taken and writes Receipt 58 (2).pdf, leaving the first as
        // it was. The No adds neither a file nor a call to the opener, hence two of each below.
        ScriptedBoxes boxes;
        boxes.answer(answer, "No printer is set up on this workstation.");
        printReceiptOf(id);
        EXPECT_FALSE(loaded());
    }
    EXPECT_TRUE(QFileInfo::exists(receipts + QStringLiteral("/Receipt 58 (2).pdf")));
    EXPECT_EQ(QDir(receipts).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(opened.size(), 2u);
    EXPECT_EQ(count(QStringLiteral("Receipts")), 1);

    // nothing can show it: told which file and where it is
    ui::setDesktopOpener([](const QUrl&) { return false; });
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "No printer is set up on this workstation.");
        boxes.answer(ui::vbOK, "could not be opened: no PDF viewer could be started to show it. It is in the folder ");
        printReceiptOf(id);
        // The PDF is written before anyone tries to show it, so a failed opening still uses up the
        // name with (3).
        EXPECT_NE(boxes.texts().at(1).find("Receipt 58 (3).pdf"), std::string::npos);
        EXPECT_NE(boxes.texts().at(1).find(receipts.toStdString()), std::string::npos);
    }
    // the desktop's own opener starts and gives up afterwards: told all the same
    {
        testenv::NoOpener noOpener;
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "No printer is set up on this workstation.");
        boxes.answer(ui::vbOK, "could not be opened: no PDF viewer could be started to show it.");
        printReceiptOf(id);
        // Here the failure comes after the click has returned, so the event loop has to run until
        // the second box is shown.
        EXPECT_TRUE(QTest::qWaitFor([&] { return boxes.shown().size() == 2; }, 10000)) << "nothing was said";
        // An if rather than an ASSERT, which would leave the test before the PDF folder is set
        // back.
        if (boxes.shown().size() == 2)
            EXPECT_NE(boxes.texts().at(1).find("Receipt 58 (4).pdf"), std::string::npos);
    }
    payments::setReceiptPdfFolder({});
}

// Runs each of the tests above once for each engine.
INSTANTIATE_ENGINE_TESTS(ReceiptIssueTest);

} // namespace
