// The posting window offscreen on both engines: year boxes and their
// settings, the close guard, a refusal and the menu's walk-through.
#include "PostingTest.h"

#include "posting/PostingWindows.h"
#include "posting/frmCVPost.h"
#include "mainwindow/MenuCommands.h"
#include "platform/base/Clock.h"
#include "platform/settings/Settings.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QUrl>

using namespace postingtest;
using posting::frmCVPost;

class PostingWindow : public PostingTest {
protected:
    void SetUp() override
    {
        PostingTest::SetUp();
        platform::clock().fixNow(QDateTime(QDate(2026, 3, 14), QTime(10, 0)));
        ui::setDesktopOpener([this](const QUrl& url) {
            opened_.push_back(url.toLocalFile());
            return true;
        });
    }
    void TearDown() override
    {
        ui::setDesktopOpener({});
        core::session().PostingInProgress = false;
        PostingTest::TearDown();
    }
    frmCVPost& open()
    {
        auto& w = ui::form<frmCVPost>();
        w.show();
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&w, &activate);
        return w;
    }
    static void type(QWidget* box, const QString& keys)
    {
        for (const QChar c : keys) {
            QKeyEvent press(QEvent::KeyPress, c.isDigit() ? Qt::Key_0 + (c.unicode() - u'0') : Qt::Key_A, Qt::NoModifier, QString(c));
            QApplication::sendEvent(box, &press);
        }
    }
    std::vector<QString> opened_;
};
INSTANTIATE_ENGINE_TESTS(PostingWindow);

TEST_P(PostingWindow, YearBoxesTakeFourDigitsAndRememberTheRun)
{
    {
        frmCVPost& w = open();
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Post Transactions "));
        EXPECT_EQ(w.txtStartYear->text(), QStringLiteral("2016"));
        EXPECT_EQ(w.txtEndYear->text(), QStringLiteral("2026"));
        EXPECT_TRUE(w.optLog2Screen->isChecked());
        w.txtStartYear->clear();
        type(w.txtStartYear, QStringLiteral("2a0x1-59"));
        EXPECT_EQ(w.txtStartYear->text(), QStringLiteral("2015"));
        w.txtEndYear->clear();
        // nothing chosen: the clean-up alone
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Posting is Complete.");
        w.cmdProceed->click();
        EXPECT_FALSE(ui::findForm<frmCVPost>());
    }
    EXPECT_EQ(settings::GetSetting(QStringLiteral("CV"), QStringLiteral("Control"), QStringLiteral("Posting Start Year")),
              QStringLiteral("2015"));
    EXPECT_EQ(settings::GetSetting(QStringLiteral("CV"), QStringLiteral("Control"), QStringLiteral("Posting End Year")), QString());
    frmCVPost& again = open();
    EXPECT_EQ(again.txtStartYear->text(), QStringLiteral("2015"));
    EXPECT_EQ(again.txtEndYear->text(), QString());
    again.cmdCancel->click();
}

TEST_P(PostingWindow, OnlyCancelOrTheEndOfARunClosesIt)
{
    frmCVPost& w = open();
    EXPECT_TRUE(core::session().PostingInProgress);
    w.close();
    EXPECT_TRUE(ui::findForm<frmCVPost>());
    w.cmdCancel->click();
    EXPECT_FALSE(ui::findForm<frmCVPost>());
    EXPECT_FALSE(core::session().PostingInProgress);
}

TEST_P(PostingWindow, RefusedThenCancelEndsTheLog)
{
    addPayment(addCase(addClient()), db::Value(money(5)));
    db::Connection other;
    other.Open(connectionString());
    if (!isSqlite()) {
        ASSERT_TRUE(other.TryClaim(QStringLiteral("Transaction Posting"), 0));
    }
    frmCVPost& w = open();
    w.chkPayments->setChecked(true);
    w.optLog2File->setChecked(true);
    {
        ScriptedBoxes boxes;
        if (isSqlite())
            boxes.answer(ui::vbOK, "Timeout error");
        boxes.answer(ui::vbOK, posting::kInUseMessage);
        w.cmdProceed->click();
    }
    EXPECT_TRUE(w.cmdProceed->isEnabled());
    EXPECT_TRUE(w.cmdCancel->isEnabled());
    const QWidget* options[] = {w.Frame1, w.Frame2, w.chkClear, w.chkDates, w.txtStartYear, w.txtEndYear};
    for (const QWidget* option : options)
        EXPECT_FALSE(option->isEnabled()) << option->objectName().toStdString();
    w.cmdCancel->click();
    const QStringList logs = QDir(core::session().DataFolder).entryList({QStringLiteral("Post Log *")});
    ASSERT_EQ(logs.size(), 1);
    QFile f(core::session().DataFolder + logs[0]);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().endsWith("Total of 0 error(s) reported.\r\n-----------------\r\n"));
}

TEST_P(PostingWindow, WalkThroughFromTheMenu)
{
    const qint64 client = addClient();
    const qint64 caseId = addCase(client, "A", db::Value(money(100)), db::Value(money(100)));
    addPayment(caseId, db::Value(money(10)));
    addPayment(caseId, db::Value(money(15)), db::Value(day(2020, 3, 15)));
    addSchedule(caseId, client, db::Value(addAgency()), db::Value(day(2020, 5, 1)), db::Value(), 3, 40);
    posting::RegisterPostingWindows();
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Posting requires that no one be using Corvane while it is processing.");
        mainwindow::ConfirmPosting();
    }
    frmCVPost* w = ui::findForm<frmCVPost>();
    ASSERT_TRUE(w);
    w->chkPayments->setChecked(true);
    w->chkSchedule->setChecked(true);
    w->optLog2File->setChecked(true);
    std::vector<int> progress;
    QObject::connect(w->pnlProgress, &QProgressBar::valueChanged, [&](int v) { progress.push_back(v); });
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Done with ProcessPayments").answer(ui::vbOK, "Posting is Complete.");
        w->cmdProceed->click();
    }
    EXPECT_FALSE(ui::findForm<frmCVPost>());
    EXPECT_FALSE(progress.empty());
    EXPECT_EQ(feeBalance(caseId), money(75));
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(Amount) FROM [Daily Receipts]")).toCurrency(), money(25));
    EXPECT_EQ(count(QStringLiteral("[Daily Receipts]")), 2);
    EXPECT_TRUE(opened_.empty());

    // a second run posts nothing
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Do you wish to proceed at this time?")
            .answer(ui::vbOK, "Done with ProcessPayments")
            .answer(ui::vbOK, "0 out of 0 fee payments posted.")
            .answer(ui::vbOK, "0 out of 0 work schedules posted.")
            .answer(ui::vbOK, "Posting is Complete.");
        mainwindow::ConfirmPosting();
        frmCVPost* second = ui::findForm<frmCVPost>();
        ASSERT_TRUE(second);
        second->chkPayments->setChecked(true);
        second->chkSchedule->setChecked(true);
        second->cmdProceed->click();
    }
    EXPECT_EQ(feeBalance(caseId), money(75));
    EXPECT_EQ(value(QStringLiteral("SELECT SUM(Amount) FROM [Daily Receipts]")).toCurrency(), money(25));
}
