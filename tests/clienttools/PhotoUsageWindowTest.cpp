// The photo usage window on both engines: the question before removing,
// the inputs locked during a run and given back after it, the results text,
// a cutoff date checked as typed, and a database that cannot be opened.
#include "clienttools/frmPhotoUsage.h"
#include "core/GeneralDate.h"
#include "core/Session.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "support/ScreenFit.h"
#include "support/ScriptedBoxes.h"
#include "support/SessionDbTest.h"
#include "support/WindowInput.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

using clienttools::frmPhotoUsage;
using db::Value;

// Each test starts with a temporary data folder, a fixed clock, one archived client and two photo
// files, then drives the window with real clicks. The results are read from the window's label and
// from the files left on disk. Since the label is checked straight after the click on cmdScan, a
// run has to finish inside that click. The session's folder and the clock must be set before
// open(), because the window takes its cutoff date from them when it is shown.
class PhotoUsageWindow : public testenv::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        makeTables(schema::Database::Main, connectionString(), {"Clients", "Cases", "CV_Lock_Queue"});
        // The photo folder is "Photos" directly below this one, so the final "/" belongs to the
        // value.
        core::session().DataFolder = folder().path() + u'/';
        QDir().mkpath(folder().path() + QStringLiteral("/Photos"));
        platform::clock().fixNow(QDateTime(QDate(2026, 3, 15), QTime(9, 0)));
        db::Connection c;
        c.Open(connectionString());
        // Archived with a case completed on 1 May 2020, well before the cutoff of 15 March 2024,
        // so this client's photo qualifies for removal.
        c.Execute(QStringLiteral("INSERT INTO Clients ([Last Name], Archived, Deceased) VALUES ('Old', 1, 0)"));
        old_ = int(c.LastInsertId());
        c.Execute(QStringLiteral("INSERT INTO Cases ([People ID], [Completion Code], [Date Completed]) VALUES (?, 2, ?)"),
                  {Value(old_), Value(QDate(2020, 5, 1))});
        // One file is named after the client's ID and the other, 777, matches no client row, which
        // makes it the orphan. Two bytes are enough because the run goes by file names and never
        // needs a picture that decodes.
        for (const QString& name : QStringList{QString::number(old_) + QStringLiteral(".bmp"), QStringLiteral("777.bmp")}) {
            QFile f(folder().path() + QStringLiteral("/Photos/") + name);
            f.open(QIODevice::WriteOnly);
            f.write("BM");
        }
    }
    void TearDown() override
    {
        // Windows go first, while the base fixture's set-up is still in place.
        ui::unloadAllForms();
        SessionDbTest::TearDown();
    }
    bool photo(const QString& name) { return QFile::exists(folder().path() + QStringLiteral("/Photos/") + name); }
    frmPhotoUsage* open()
    {
        clienttools::ShowPhotoUsage();
        return ui::findForm<frmPhotoUsage>();
    }
    // ID of the inserted client, which is also the base name of its photo file.
    int old_ = 0;
};

TEST_P(PhotoUsageWindow, AnalyzesThenRemovesAfterItsQuestion)
{
    frmPhotoUsage* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Photo Usage Analysis"));
    testenv::ExpectFitsWidth(*w, testenv::kWideScreen);
    testenv::ExpectAllInside(*w);
    // Two years before the fixed clock: 15 March 2026 gives 15 March 2024.
    EXPECT_EQ(w->txtCutoffDate->text(), core::ShortDateText(QDate(2024, 3, 15)));
    EXPECT_TRUE(w->optScanOnly->isChecked());
    QTest::mouseClick(w->chkArchive, Qt::LeftButton);
    QTest::mouseClick(w->chkOrphans, Qt::LeftButton);
    QTest::mouseClick(w->cmdScan, Qt::LeftButton);
    // Two files, of which 777 is the orphan, and one client who is archived and has a photo.
    // Scan-only mode must leave the files alone, hence the check on 777 afterwards.
    EXPECT_EQ(w->lblStats->text(), QStringLiteral("Analysis Results:\r\n\r\nArchived Clients: 1 (1 w/photos)\r\n"
                                                  "Total Photos: 2(1 orphaned)\r\n\r\nTotal Clients: 1"));
    EXPECT_TRUE(photo(QStringLiteral("777.bmp")));

    QTest::mouseClick(w->optRemove, Qt::LeftButton);
    {
        ScriptedBoxes boxes;
        // Answering No must leave both the files and the previous results untouched, so the label
        // still ends as the analysis left it.
        boxes.answer(ui::vbNo, "Are you sure you want to go ahead and remove photos? ");
        QTest::mouseClick(w->cmdScan, Qt::LeftButton);
    }
    EXPECT_TRUE(w->lblStats->text().endsWith(QStringLiteral("Total Clients: 1"))) << "the last results stay";
    EXPECT_TRUE(photo(QStringLiteral("777.bmp")));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to go ahead and remove photos? ");
        QTest::mouseClick(w->cmdScan, Qt::LeftButton);
    }
    // The removal count is added after the usual results: the client's photo and the orphan make
    // 2.
    EXPECT_TRUE(w->lblStats->text().endsWith(QStringLiteral("Total Clients: 1\r\n2 photos removed.")));
    EXPECT_FALSE(photo(QStringLiteral("777.bmp")));
    EXPECT_FALSE(photo(QString::number(old_) + QStringLiteral(".bmp")));
    for (QWidget* input : std::initializer_list<QWidget*>{w->cmdScan, w->cmdClose, w->chkArchive, w->txtCutoffDate, w->optRemove})
        EXPECT_TRUE(input->isEnabled());
    EXPECT_TRUE(w->optRemove->isChecked());
    testenv::key(w->cmdScan, Qt::Key_Escape);
    EXPECT_FALSE(ui::findForm<frmPhotoUsage>());
}

TEST_P(PhotoUsageWindow, RefusesABadDateAndReportsADatabaseItCannotOpen)
{
    frmPhotoUsage* w = open();
    // A real calendar date that fails only on its year, 1750 being below 1800. The empty label
    // then proves that the check comes before any work.
    w->txtCutoffDate->setText(QStringLiteral("3/15/1750"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Year cannot be less than 1800. Please try again.");
        QTest::mouseClick(w->cmdScan, Qt::LeftButton);
    }
    EXPECT_TRUE(w->lblStats->text().isEmpty()) << "no run";
    // The date is valid again, so the next message can only come from the run itself.
    w->txtCutoffDate->setText(QStringLiteral("3/15/2024"));
    QTest::mouseClick(w->chkInactive, Qt::LeftButton);
    // Changed after the window opened, and no such file exists in the folder, so the failure
    // arises when the run connects. The inputs must come back and the results must still be
    // written, with zero clients.
    core::session().MainConnectionString =
        QStringLiteral("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=") + folder().path() + QStringLiteral("/none.mdb;");
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Error ");
        QTest::mouseClick(w->cmdScan, Qt::LeftButton);
    }
    EXPECT_TRUE(w->cmdScan->isEnabled());
    EXPECT_TRUE(w->lblStats->text().endsWith(QStringLiteral("Total Clients: 0")));
}

TEST_P(PhotoUsageWindow, ClosingDuringARunStopsItAndTheWindowGoesAfterIt)
{
    frmPhotoUsage* w = open();
    QTest::mouseClick(w->chkArchive, Qt::LeftButton);
    QTest::mouseClick(w->chkOrphans, Qt::LeftButton);
    QTest::mouseClick(w->optRemove, Qt::LeftButton);
    bool refused = false;
    // The click below does not return until the run ends, so the close has to come from a timer
    // queued beforehand. It fires when the run lets events through; close() must then return false
    // and leave the window visible.
    QTimer::singleShot(0, w, [w, &refused] { refused = w->running() && !w->close() && w->isVisible(); });
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to go ahead and remove photos? ");
        QTest::mouseClick(w->cmdScan, Qt::LeftButton);
    }
    EXPECT_TRUE(refused) << "the close waits for the run";
    EXPECT_FALSE(ui::findForm<frmPhotoUsage>()) << "and comes when it ends";
    // Archived clients are handled before orphans, so a run stopped early leaves 777 in place.
    EXPECT_TRUE(photo(QStringLiteral("777.bmp"))) << "the run stopped before the orphaned photos";
}

// A TEST_P body runs only through an instantiation; this one supplies the engines.
INSTANTIATE_ENGINE_TESTS(PhotoUsageWindow);

} // namespace
