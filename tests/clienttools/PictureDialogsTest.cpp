// The picture dialogs' files and windows: scans through the acquisition
// interface (SANE's test backend and a stand-in camera) with their trace
// log, the import of a picture file as a client's photo, and the viewer.
#include "PictureSourcesStandIn.h"

#include "clienttools/PhotoFiles.h"
#include "clienttools/ScanRun.h"
#include "clienttools/frmClientPicture.h"
#include "clienttools/frmGetPictureFile.h"
#include "clienttools/frmImportPhoto.h"
#include "core/Pictures.h"
#include "core/Session.h"
#include "platform/settings/Settings.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "support/LargePicture.h"
#include "support/ScreenFit.h"
#include "support/ScriptedBoxes.h"
#include "support/TestEnv.h"
#include "support/WindowInput.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using namespace clienttools;
using phototest::StandInCamera;

// These tests work on a temporary data folder with a Photos folder inside it. Scans are tested in
// two ways: RunScan is called directly with a source and a trace, or a dialog is opened and
// clicked. In both cases the outcome is checked in the files on disk, and the dialogs also report
// through the request's answer callback, which collects into a vector local to the test. Picture
// sources come from a replaceable function that has to be set before a dialog opens. Message boxes
// and modal windows block the click that raises them, so their answers are prepared beforehand.
class PictureDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        core::session().DataFolder = folder_.path() + u'/';
        photos_ = folder_.path() + QStringLiteral("/Photos/");
        QDir().mkpath(photos_);
        phototest::useSources([] { return PictureSourceList{}; });
    }
    void TearDown() override { ui::unloadAllForms(); }

    // A file that cannot be opened reads as empty, the same as an empty file, so tests compare
    // against known content or check existence separately.
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // ASSERT_TRUE needs a function returning void, and a failure leaves only this helper; the
    // calling test goes on.
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Reads the log afresh on each call and drops empty lines, so the final line break does not
    // count as an entry.
    QStringList traceLines() const
    {
        return QString::fromUtf8(read(ScanTracePath(core::session().DataFolder))).split(u'\n', Qt::SkipEmptyParts);
    }
    // A request for a client's photo: a bitmap named after the ID in the photo folder. The
    // callback keeps the bare pointer, so the vector must outlive every use of the request.
    core::PictureRequest clientRequest(const QString& id, std::vector<core::PictureAnswer>* answers) const
    {
        core::PictureRequest r;
        r.TemporaryFilepath = photos_;
        r.TemporaryFilename = id;
        r.ReturnJPG = false;
        r.answer = [answers](const core::PictureAnswer& a) { answers->push_back(a); };
        return r;
    }

    testenv::TestFolder folder_;
    // Ends with "/", so file names are appended to it directly.
    QString photos_;
};

TEST_F(PictureDialogsTest, ListsShowPicturesWhateverTheirLetterCaseAndNamesAreChecked)
{
    // The ending is compared whole and without regard to case: ".JPG" and ".Wmf" pass, ".jpgx" and
    // ".png" do not. The file named just ".jpg" is left out as hidden.
    for (const char* name : {"a.JPG", "b.bmp", "c.Wmf", "d.png", "e.jpgx", ".jpg"})
        write(folder_.file(QString::fromLatin1(name)), "x");
    EXPECT_EQ(PictureFilesIn(folder_.path()), (QStringList{"a.JPG", "b.bmp", "c.Wmf"})) << "hidden files are not listed";
    EXPECT_EQ(PhotoFilePath(QStringLiteral("/d/Photos/"), QStringLiteral("12")), QStringLiteral("/d/Photos/12.bmp"));
    // A name becomes a file name only if it stays inside the folder. Empty names, dots and either
    // kind of slash give an empty path rather than a corrected one.
    for (const char* bad : {"", ".", "..", "../12", "a/b", "a\\b"})
        EXPECT_TRUE(PhotoFilePath(QStringLiteral("/d/Photos/"), QString::fromLatin1(bad)).isEmpty()) << bad;
}

// A client's scan lands on the photo file itself (no lower-casing), traced
// from the click to the acceptance; the folder line only when "/" was added.
TEST_F(PictureDialogsTest, ScanWritesTheClientsPhotoAndTracesEveryStep)
{
    StandInCamera camera(phototest::twoColours(64, 48));
    std::vector<core::PictureAnswer> answers;
    core::PictureRequest r = clientRequest(QStringLiteral("42"), &answers);
    r.TemporaryFilepath.chop(1); // without the final "/"
    ScanTrace trace(ScanTracePath(core::session().DataFolder), true);
    const ScanOutcome out = RunScan(r, &camera, folder_.path() + QStringLiteral("/work/"), trace);
    EXPECT_EQ(out.photo, photos_ + QStringLiteral("42.bmp"));
    EXPECT_EQ(r.TemporaryFilepath, photos_) << "the request reads back the folder with its separator";
    EXPECT_TRUE(read(out.photo).startsWith("BM"));
    EXPECT_EQ(QImage(out.photo).size(), QSize(64, 48));
    const QStringList lines = traceLines();
    // Guards the indexing below, since a short log would otherwise be read past its end.
    ASSERT_GE(lines.size(), 3);
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("Clicked Scan option ")));
    EXPECT_EQ(lines[1], QStringLiteral("File path of '") + photos_ + QStringLiteral("' has been provided"));
    // The whole remaining log in its exact order. The "Removed" line comes before the scanner is
    // opened, yet a failed scan keeps the old files, so the order of the log is not the order of
    // the changes on disk.
    EXPECT_EQ(lines.mid(2), (QStringList{"File name of '" + photos_ + "42.bmp' has been provided",
                                         "Retrieved destination file name of '" + photos_ + "42.bmp'",
                                         "Removed any previously existing " + photos_ + "42.bmp and " + photos_ + "42.jpg files.",
                                         "Opening Scanner.", "Setting ScanTo property.", "Setting Image property.",
                                         "Setting DestImageControl property.", "Setting ShowSetupBeforeScan property.",
                                         "Calling StartScan", "Calling CloseScanner", "Saving Picture to " + photos_ + "42.bmp",
                                         "No JPG conversion requested", "Scanned image has been accepted"}));

    // again with the separator given: no folder line; tracing off leaves the log alone
    ScanTrace again(ScanTracePath(core::session().DataFolder), true);
    // The first run put the separator into the request, so nothing is added this time. The earlier
    // log held a folder line; its absence now also shows that a new trace starts the log over
    // instead of appending.
    RunScan(r, &camera, QString(), again);
    EXPECT_FALSE(traceLines().join(u'|').contains(QStringLiteral("File path of '")));
    const QByteArray before = read(ScanTracePath(core::session().DataFolder));
    ScanTrace off(ScanTracePath(core::session().DataFolder), false);
    RunScan(r, &camera, QString(), off);
    // Compared byte for byte: a trace that is off must neither append to the log nor clear it.
    EXPECT_EQ(read(ScanTracePath(core::session().DataFolder)), before);
}

// A scan that produces nothing (a device that does not answer, a cancelled
// set-up) keeps the client's photo and its ".jpg".
TEST_F(PictureDialogsTest, AFailedScanKeepsThePhoto)
{
    write(photos_ + QStringLiteral("7.bmp"), "old photo");
    write(photos_ + QStringLiteral("7.jpg"), "old jpeg");
    // A null image with a reason stands for a device that fails. The reason becomes the second
    // line of the failure text, after the fixed first line.
    StandInCamera dead(QImage(), QStringLiteral("The camera did not answer."));
    std::vector<core::PictureAnswer> answers;
    core::PictureRequest r = clientRequest(QStringLiteral("7"), &answers);
    ScanTrace trace(ScanTracePath(core::session().DataFolder), true);
    const ScanOutcome out = RunScan(r, &dead, QString(), trace);
    EXPECT_TRUE(out.photo.isEmpty());
    EXPECT_EQ(out.failure, QStringLiteral("The scan produced no picture.\nThe camera did not answer."));
    EXPECT_EQ(read(photos_ + QStringLiteral("7.bmp")), "old photo");
    EXPECT_EQ(read(photos_ + QStringLiteral("7.jpg")), "old jpeg");
    // This line closes the trace even when no picture came, so it marks the end of the run and not
    // its success.
    EXPECT_EQ(traceLines().last(), QStringLiteral("Scanned image has been accepted"));

    ScanTrace cancelled(ScanTracePath(core::session().DataFolder), false);
    // No source at all, but a reason: that reason is passed on as the whole failure text, without
    // the "no picture" line.
    EXPECT_EQ(RunScan(r, nullptr, QString(), cancelled, QStringLiteral("The scan was cancelled.")).failure,
              QStringLiteral("The scan was cancelled."));
    EXPECT_EQ(read(photos_ + QStringLiteral("7.bmp")), "old photo");

    // a good scan replaces both
    StandInCamera camera(phototest::twoColours(8, 8));
    // The request asks for no JPEG, so the new bitmap replaces the old one and the old ".jpg" is
    // removed. Left behind, it would show a different picture from the bitmap.
    RunScan(r, &camera, QString(), cancelled);
    EXPECT_TRUE(read(photos_ + QStringLiteral("7.bmp")).startsWith("BM"));
    EXPECT_FALSE(QFile::exists(photos_ + QStringLiteral("7.jpg")));
}

// The request's defaults (an agency's scan): the working file in the
// private folder, handed over as JPEG, the bitmap deleted; a folder that
// cannot take the file gives the file-name failure, still traced to the end.
TEST_F(PictureDialogsTest, DefaultRequestScansToTheWorkingFileAsJpeg)
{
    StandInCamera camera(phototest::twoColours(32, 24));
    // Left with its defaults: it names no folder or file, so the result goes to the work folder
    // passed to RunScan.
    core::PictureRequest r;
    const QString work = folder_.path() + QStringLiteral("/work/");
    QDir().mkpath(work);
    ScanTrace trace(ScanTracePath(core::session().DataFolder), true);
    const ScanOutcome out = RunScan(r, &camera, work, trace);
    EXPECT_EQ(out.photo, work + QStringLiteral("scnffff.jpg"));
    EXPECT_EQ(QImageReader(out.photo).format(), "jpeg");
    EXPECT_FALSE(QFile::exists(work + QStringLiteral("scnffff.bmp")));
    EXPECT_TRUE(traceLines().contains(QStringLiteral("Retrieving temporary file path")));
    EXPECT_TRUE(traceLines().contains(QStringLiteral("Scan successfully saved. Delete original BMP file")));

    // The name alone does not make a working file: the same "scnffff.jpg" counts in the scan work
    // folder and not in this test's own folder.
    EXPECT_TRUE(IsScanWorkingFile(ScanWorkFolder() + QStringLiteral("scnffff.jpg")));
    EXPECT_FALSE(IsScanWorkingFile(work + QStringLiteral("scnffff.jpg")));
    EXPECT_FALSE(IsScanWorkingFile(photos_ + QStringLiteral("12.bmp")));

    core::PictureRequest nowhere;
    // The folder is never created, so no destination can be settled and the run ends before the
    // device is touched.
    nowhere.TemporaryFilepath = folder_.path() + QStringLiteral("/missing");
    ScanTrace t2(ScanTracePath(core::session().DataFolder), true);
    const ScanOutcome failed = RunScan(nowhere, &camera, work, t2);
    EXPECT_TRUE(failed.noFileName);
    // The count runs over the camera's lifetime: the 1 is from the successful scan above, and the
    // refused one adds nothing.
    EXPECT_EQ(camera.opened, 1) << "the device is not opened without a file name";
    EXPECT_EQ(traceLines().last(), QStringLiteral("Scanned image has been accepted"));
}

TEST_F(PictureDialogsTest, SaneTestScannerScansARealPicture)
{
    // Has to exist before the scanners are listed, and stays in force until the test ends.
    phototest::SaneTestConfig sane;
    PictureSourceList scanners = SaneScanners();
    // Stops the test here when the backend offers no device, because the lines below index the
    // list.
    ASSERT_EQ(scanners.size(), 1u);
    EXPECT_EQ(scanners[0]->name(), QStringLiteral("test:0"));
    EXPECT_TRUE(scanners[0]->modes().contains(QStringLiteral("Gray")));
    EXPECT_FALSE(scanners[0]->resolutions().empty());
    std::vector<core::PictureAnswer> answers;
    core::PictureRequest r = clientRequest(QStringLiteral("5"), &answers);
    ScanTrace trace(QString(), false);
    const ScanOutcome out = RunScan(r, scanners[0].get(), QString(), trace);
    ASSERT_FALSE(out.photo.isEmpty()) << out.failure.toStdString();
    const QImage scanned(out.photo);
    // 80 mm at 50 dpi is 80 / 25.4 * 50, about 157 pixels, so 100 leaves room for rounding by the
    // device.
    EXPECT_GT(scanned.width(), 100); // 80 mm at 50 dpi
    EXPECT_GT(scanned.width(), scanned.height());
    EXPECT_FALSE(scanned.allGray()) << "the colour pattern";

    // The choice stays with the source and applies to the next RunScan. Half the resolution gives
    // about 79 pixels across instead of 157. The second scan writes the same 5.bmp, which does no
    // harm because the first image is already in memory.
    scanners[0]->choose(QStringLiteral("Gray"), 25);
    const ScanOutcome gray = RunScan(r, scanners[0].get(), QString(), trace);
    EXPECT_TRUE(QImage(gray.photo).allGray());
    EXPECT_LT(QImage(gray.photo).width(), scanned.width());
}

// Without a source: Scan disabled, the scan display hidden, Select not the
// default button. With one: Enter presses Select.
TEST_F(PictureDialogsTest, AcquisitionDialogOffersScanningOnlyWithASource)
{
    {
        frmGetPictureFile& w = ui::form<frmGetPictureFile>();
        w.show();
        EXPECT_FALSE(w.cmdScan->isEnabled());
        EXPECT_FALSE(w.ImgEdit1->isVisibleTo(&w));
        EXPECT_EQ(w.defaultButton(), nullptr);
        // Unloaded so that the next dialog is built anew and sees the source set below; a form
        // still loaded would be found again as it is.
        w.unload();
    }
    phototest::useSources([] {
        PictureSourceList l;
        l.push_back(std::make_unique<StandInCamera>(phototest::twoColours(8, 8)));
        return l;
    });
    // Not a real JPEG: this dialog hands over the path of a chosen file without decoding it.
    write(folder_.file(QStringLiteral("map.JPG")), "x");
    std::vector<core::PictureAnswer> answers;
    ShowGetPictureFile(clientRequest(QStringLiteral("3"), &answers));
    frmGetPictureFile* w = ui::findForm<frmGetPictureFile>();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->cmdScan->isEnabled());
    EXPECT_TRUE(w->ImgEdit1->isVisibleTo(w));
    w->setFolder(folder_.path());
    ASSERT_EQ(w->File1->count(), 1);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Select a file name before clicking the Select button.");
        // Enter reaches Select as the default button even with the focus in the list. Nothing is
        // selected yet, so it only brings the message and the dialog stays open.
        testenv::key(w->File1, Qt::Key_Return);
    }
    ASSERT_TRUE(ui::findForm<frmGetPictureFile>());
    // A list widget takes mouse events on its viewport, and the item's rectangle is in viewport
    // coordinates.
    QTest::mouseClick(w->File1->viewport(), Qt::LeftButton, {}, w->File1->visualItemRect(w->File1->item(0)).center());
    ASSERT_EQ(answers.size(), 1u) << "a click hands the file over";
    EXPECT_EQ(answers[0].Photo, folder_.file(QStringLiteral("map.JPG")));
    // The click has answered once and left the dialog open; Enter now answers a second time with
    // the same selection and closes it, hence two answers.
    testenv::key(w->File1, Qt::Key_Return);
    EXPECT_FALSE(ui::findForm<frmGetPictureFile>());
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(PictureDialogsTest, PreviewKeepsTheProportionsOfTheScanSize)
{
    // Each scan size gives the preview its height-to-width ratio: 0.75 for the camera, 11 / 8.5 or
    // about 1.29 for a page, 55 / 87 or about 0.63 for a card. The tolerance of 0.01 allows for
    // whole pixels.
    frmGetPictureFile& w = ui::form<frmGetPictureFile>();
    w.show();
    EXPECT_TRUE(w.optCam->isChecked());
    EXPECT_TRUE(w.chkPreview->isChecked());
    const QSize cam = w.imgPreview->size();
    EXPECT_NEAR(double(cam.height()) / cam.width(), 0.75, 0.01);
    QTest::mouseClick(w.optPage, Qt::LeftButton);
    // Choosing the page size also clears "Preview", which other tests use to scan without the
    // set-up window.
    EXPECT_FALSE(w.chkPreview->isChecked());
    EXPECT_NEAR(double(w.imgPreview->height()) / w.imgPreview->width(), 11 / 8.5, 0.01);
    QTest::mouseClick(w.optCreditCard, Qt::LeftButton);
    EXPECT_NEAR(double(w.imgPreview->height()) / w.imgPreview->width(), 55 / 87.0, 0.01);
    EXPECT_EQ(w.Frame1->x(), w.imgPreview->x());
    // QRect::right() is the last column inside the rectangle, so 1 is added to reach the edge,
    // then a gap of 8. A list from 8 with a width of 100 has right() 107, which puts the preview
    // at 116.
    EXPECT_EQ(w.imgPreview->x(), w.File1->geometry().right() + 1 + 8);
}

// Scan in the dialog: the caller gets the photo, the dialog closes; Remove
// and Cancel answer as they say.
TEST_F(PictureDialogsTest, AcquisitionDialogScansRemovesAndCancels)
{
    phototest::useSources([] {
        PictureSourceList l;
        l.push_back(std::make_unique<StandInCamera>(phototest::twoColours(40, 30)));
        return l;
    });
    std::vector<core::PictureAnswer> answers;
    ShowGetPictureFile(clientRequest(QStringLiteral("9"), &answers));
    frmGetPictureFile* w = ui::findForm<frmGetPictureFile>();
    QTest::mouseClick(w->optPage, Qt::LeftButton); // no set-up window
    QTest::mouseClick(w->cmdScan, Qt::LeftButton);
    // The form is looked up again and w is not used, because a finished scan unloads the dialog.
    EXPECT_FALSE(ui::findForm<frmGetPictureFile>());
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].Photo, photos_ + QStringLiteral("9.bmp"));
    EXPECT_EQ(QImage(photos_ + QStringLiteral("9.bmp")).size(), QSize(40, 30));

    ShowGetPictureFile(clientRequest(QStringLiteral("9"), &answers));
    QTest::mouseClick(ui::findForm<frmGetPictureFile>()->cmdRemove, Qt::LeftButton);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_TRUE(answers[1].RemovePhoto);
    // The answer's Photo tells three cases apart: a path for a new photo, no value together with
    // RemovePhoto for removal, and an empty string for Cancel. A caller must not treat the last
    // two alike.
    EXPECT_FALSE(answers[1].Photo.has_value());
    ShowGetPictureFile(clientRequest(QStringLiteral("9"), &answers));
    testenv::key(ui::findForm<frmGetPictureFile>()->File1, Qt::Key_Escape);
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2].Photo, QString());
    EXPECT_FALSE(ui::findForm<frmGetPictureFile>());
}

// "Preview" opens the set-up window first; cancelling it is a scan that
// produced nothing: told, nothing handed over, the photo kept, the dialog
// closed. Its choice is remembered for the scans without "Preview".
TEST_F(PictureDialogsTest, ACancelledSetUpKeepsThePhoto)
{
    write(photos_ + QStringLiteral("4.bmp"), "old photo");
    phototest::useSources([] {
        PictureSourceList l;
        l.push_back(std::make_unique<StandInCamera>(phototest::twoColours(8, 8)));
        return l;
    });
    std::vector<core::PictureAnswer> answers;
    ShowGetPictureFile(clientRequest(QStringLiteral("4"), &answers));
    frmGetPictureFile* w = ui::findForm<frmGetPictureFile>();
    ASSERT_TRUE(w->chkPreview->isChecked());
    QString sourceShown;
    // Queued before the click, because the set-up window runs its own event loop inside it and the
    // test gets no control until that window closes. An assertion that fails in the lambda leaves
    // only the lambda.
    QTimer::singleShot(0, [&] {
        auto* setup = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(setup, nullptr);
        sourceShown = setup->findChild<QComboBox*>(QStringLiteral("cboSource"))->currentText();
        setup->reject();
    });
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "The scan was cancelled.");
        QTest::mouseClick(w->cmdScan, Qt::LeftButton);
    }
    EXPECT_EQ(sourceShown, QStringLiteral("Stand-in camera"));
    // A cancelled scan calls nothing back, unlike Cancel in the dialog, which answers with an
    // empty string.
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(read(photos_ + QStringLiteral("4.bmp")), "old photo");
    EXPECT_FALSE(ui::findForm<frmGetPictureFile>());

    ShowGetPictureFile(clientRequest(QStringLiteral("4"), &answers));
    // The first dialog has closed, so the pointer must be fetched again.
    w = ui::findForm<frmGetPictureFile>();
    QTimer::singleShot(0, [] {
        auto* setup = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(setup, nullptr);
        QTest::mouseClick(setup->findChild<QPushButton*>(QStringLiteral("cmdScan")), Qt::LeftButton);
    });
    QTest::mouseClick(w->cmdScan, Qt::LeftButton);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(read(photos_ + QStringLiteral("4.bmp")).startsWith("BM"));
    // Pressing Scan in the set-up window stores the source by its name.
    EXPECT_EQ(RememberedPictureSource(), QStringLiteral("Stand-in camera"));
}

// A ".jpg" import gives a real bitmap under the client's ID; the folder is
// remembered; the original goes when asked, never when it is the photo.
TEST_F(PictureDialogsTest, ImportWritesABitmapAndRemembersTheFolder)
{
    const QString source = folder_.file(QStringLiteral("camera/IMG_1.JPG"));
    QDir().mkpath(folder_.file(QStringLiteral("camera")));
    ASSERT_TRUE(phototest::twoColours(30, 20).save(source, "JPG"));
    // Three cases for the starting folder: the current directory when nothing is stored, the
    // stored folder while it exists, and the home directory once it is gone. The last two are
    // checked further down.
    EXPECT_EQ(ImportFolder(), QDir::currentPath()) << "nothing remembered yet";
    std::vector<core::PictureAnswer> answers;
    ShowImportPhoto(clientRequest(QStringLiteral("12"), &answers));
    frmImportPhoto* w = ui::findForm<frmImportPhoto>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->defaultButton(), nullptr);
    w->setFolder(folder_.file(QStringLiteral("camera")));
    QTest::mouseClick(w->File1->viewport(), Qt::LeftButton, {}, w->File1->visualItemRect(w->File1->item(0)).center());
    // The small picture is shown at its own 30 by 20 pixels, not enlarged to fill the preview.
    EXPECT_EQ(w->imgPreview->pixmap().size(), QSize(30, 20));
    w->chkRemoveOriginal->setChecked(true);
    QTest::mouseClick(w->OkButton, Qt::LeftButton);
    EXPECT_FALSE(ui::findForm<frmImportPhoto>());
    const QString photo = photos_ + QStringLiteral("12.bmp");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].Photo, photo);
    const QByteArray bytes = read(photo);
    ASSERT_GT(bytes.size(), 54);
    // The content must really be converted: a JPEG merely copied under a ".bmp" name would not
    // start with "BM".
    EXPECT_EQ(bytes.left(2), "BM");
    EXPECT_EQ(QImageReader(photo).format(), "bmp");
    EXPECT_EQ(QImage(photo).size(), QSize(30, 20));
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_EQ(ImportFolder(), folder_.file(QStringLiteral("camera")));

    // the photo itself as the source: written, kept
    ShowImportPhoto(clientRequest(QStringLiteral("12"), &answers));
    w = ui::findForm<frmImportPhoto>();
    EXPECT_EQ(w->folder(), folder_.file(QStringLiteral("camera")));
    // The only picture in this folder is 12.bmp, so source and destination are the same file.
    // Deleting the original as ticked would delete the client's photo, so the tick must be ignored
    // here.
    w->setFolder(photos_);
    w->File1->setCurrentRow(0);
    w->chkRemoveOriginal->setChecked(true);
    QTest::mouseClick(w->OkButton, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(photo));
    EXPECT_FALSE(ui::findForm<frmImportPhoto>());

    EXPECT_EQ(ImportFolder(), photos_);
    // Stored while the folder still exists and deleted afterwards, so it is the reading side that
    // has to notice the loss.
    SaveImportFolder(folder_.file(QStringLiteral("camera")));
    QDir(folder_.file(QStringLiteral("camera"))).removeRecursively();
    EXPECT_EQ(ImportFolder(), QDir::homePath()) << "a remembered folder that is gone";
}

// A file that cannot be read (a metafile here) is refused with the loading
// message and the window stays open; so does one that is no picture.
TEST_F(PictureDialogsTest, ImportRefusesWhatItCannotRead)
{
    // The list offers ".wmf" files by their ending, so one that cannot be decoded is found only
    // when it is loaded.
    write(folder_.file(QStringLiteral("old.wmf")), "metafile");
    std::vector<core::PictureAnswer> answers;
    ShowImportPhoto(clientRequest(QStringLiteral("12"), &answers));
    frmImportPhoto* w = ui::findForm<frmImportPhoto>();
    w->setFolder(folder_.path());
    w->File1->setCurrentRow(0);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Could not load picture from file ");
        QTest::mouseClick(w->OkButton, Qt::LeftButton);
    }
    EXPECT_TRUE(ui::findForm<frmImportPhoto>());
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(QFile::exists(photos_ + QStringLiteral("12.bmp")));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Select a file name before clicking the Select button.");
        // Clearing the selection does not reset the list's current row, so the window has to go by
        // the selection to give this message.
        w->File1->clearSelection();
        QTest::mouseClick(w->OkButton, Qt::LeftButton);
    }
    // From here on a readable picture has nowhere to be written, which separates the write failure
    // from the loading failure above.
    QDir(photos_).removeRecursively(); // the photo folder is gone
    w->File1->setCurrentRow(0);
    write(folder_.file(QStringLiteral("ok.bmp")), QByteArray());
    ASSERT_TRUE(phototest::twoColours(4, 4).save(folder_.file(QStringLiteral("ok.bmp")), "BMP"));
    // Setting the folder again makes the list read it anew. "ok.bmp" sorts before "old.wmf"
    // because k comes before l, so it is row 0.
    w->setFolder(folder_.path());
    w->File1->setCurrentRow(0); // ok.bmp
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Unable to write the photo file ");
        QTest::mouseClick(w->OkButton, Qt::LeftButton);
    }
    EXPECT_TRUE(ui::findForm<frmImportPhoto>());
    // No answer goes out on any failure, so the caller does not record a photo that was never
    // written.
    EXPECT_TRUE(answers.empty());
}

// The viewer reads the photo once; made smaller it springs back.
TEST_F(PictureDialogsTest, ViewerShowsThePhotoOnceAndKeepsItsSize)
{
    ASSERT_TRUE(phototest::twoColours(60, 40).save(photos_ + QStringLiteral("8.bmp"), "BMP"));
    ShowClientPicture(8);
    frmClientPicture* w = ui::findForm<frmClientPicture>();
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    // The picture and sizes are checked only once the window is really active, as activation
    // arrives through the event loop.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Picture of Client"));
    EXPECT_EQ(w->imgPicture->pixmap().size(), QSize(60, 40));
    const QSize first = w->size();
    // Half the size is refused at once: the window is back at its first size when resize()
    // returns.
    w->resize(first.width() / 2, first.height() / 2);
    EXPECT_EQ(w->size(), first);
    // The picture keeps a margin of 8 on each side, so it is 16 smaller than the window both ways;
    // a window of 400 by 300 would hold 384 by 284.
    EXPECT_EQ(w->imgPicture->geometry(), QRect(8, 8, first.width() - 16, first.height() - 16));
    // With the file gone, and no photo for client 9 either, a second read could not give 60 by 40
    // again.
    QFile::remove(photos_ + QStringLiteral("8.bmp"));
    ShowClientPicture(9);
    // The open window is reused and takes the new ID, while the picture stays the one first read.
    EXPECT_EQ(w->DataID(), 9);
    EXPECT_EQ(w->imgPicture->pixmap().size(), QSize(60, 40)) << "not read again";
}

// A 48-megapixel phone photo imports with no word about a bad picture: the
// preview shows it, Select writes it whole as the client's photo with the
// installation's modes (0660, whatever the umask), and the viewer shows it.
TEST_F(PictureDialogsTest, ALargePhotoImportsAndShowsWithTheInstallationsModes)
{
    // A umask of 022 takes away group write, so a plain 0660 at creation would end as 0640. Only a
    // mode set explicitly passes the check below. The old umask is kept because it applies to the
    // whole process.
    const mode_t umask = ::umask(022);
    const QString camera = folder_.file(QStringLiteral("camera"));
    QDir().mkpath(camera);
    ASSERT_TRUE(testenv::writeLargeJpeg(camera + QStringLiteral("/IMG_4000.jpg")));
    std::vector<core::PictureAnswer> answers;
    ShowImportPhoto(clientRequest(QStringLiteral("12"), &answers));
    frmImportPhoto* w = ui::findForm<frmImportPhoto>();
    ASSERT_NE(w, nullptr);
    w->setFolder(camera);
    QTest::mouseClick(w->File1->viewport(), Qt::LeftButton, {}, w->File1->visualItemRect(w->File1->item(0)).center());
    EXPECT_FALSE(w->imgPreview->pixmap().isNull());
    QTest::mouseClick(w->OkButton, Qt::LeftButton);
    EXPECT_FALSE(ui::findForm<frmImportPhoto>());
    const QString photo = photos_ + QStringLiteral("12.bmp");
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].Photo, photo);
    // The reader gives the dimensions without a full decode, and they must equal the original's:
    // the import may not shrink the photo.
    EXPECT_EQ(QImageReader(photo).size(), testenv::kLargePhoto);
    // The word struct is needed because stat is also the name of the function called below.
    struct stat st { };
    ASSERT_EQ(::stat(QFile::encodeName(photo).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0660u);
    ::umask(umask);

    ShowClientPicture(12);
    frmClientPicture* v = ui::findForm<frmClientPicture>();
    ASSERT_NE(v, nullptr);
    v->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(v));
    EXPECT_FALSE(v->imgPicture->pixmap().isNull());
    // Only the proportions are compared, 4 to 3, so the viewer is free to scale a picture of this
    // size.
    EXPECT_NEAR(double(v->imgPicture->pixmap().width()) / v->imgPicture->pixmap().height(), 4.0 / 3.0, 0.01);
}

// Each window opens within a 1280x800 screen with every control inside it
// (the acquisition dialog with a tall page preview).
TEST_F(PictureDialogsTest, WindowsFitTheScreen)
{
    phototest::useSources([] {
        PictureSourceList l;
        l.push_back(std::make_unique<StandInCamera>(phototest::twoColours(8, 8)));
        return l;
    });
    frmGetPictureFile& get = ui::form<frmGetPictureFile>();
    // The page is the tallest of the preview shapes, about 1.29 times as high as wide, so it is
    // the hardest case for the height limit.
    QTest::mouseClick(get.optPage, Qt::LeftButton);
    // The casts give the list one element type; three different form pointers would not let the
    // loop deduce it.
    for (QWidget* w : {static_cast<QWidget*>(&get), static_cast<QWidget*>(&ui::form<frmImportPhoto>()),
                       static_cast<QWidget*>(&ui::form<frmClientPicture>())}) {
        testenv::ExpectFitsWidth(*w, testenv::kWideScreen);
        // The frame's height is used so that the title bar counts towards the 800 where the
        // platform draws one.
        EXPECT_LE(w->frameGeometry().height(), 800) << w->objectName().toStdString();
        testenv::ExpectAllInside(*w);
    }
}

} // namespace
