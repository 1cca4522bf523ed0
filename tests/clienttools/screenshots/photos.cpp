// Screenshots of the client photo windows, taken offscreen at 1280x800:
//   photo_screenshots <output folder>
// Writes picture-acquisition.png (a scan from SANE's test scanner in the
// preview), scan-setup.png (the set-up dialog with that scanner chosen),
// photo-import.png, client-picture.png and photo-usage.png.
#include "../PictureSourcesStandIn.h"
#include "clienttools/PhotoUsage.h"
#include "clienttools/ScanRun.h"
#include "clienttools/frmClientPicture.h"
#include "clienttools/frmGetPictureFile.h"
#include "clienttools/frmImportPhoto.h"
#include "clienttools/frmPhotoUsage.h"
#include "clienttools/frmScanSetup.h"
#include "core/Pictures.h"
#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/base/Process.h"
#include "platform/db/Connection.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBoxScript.h"
#include "support/Screenshots.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileSystemModel>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

namespace {

// The folder tree from the sample folder down, not the machine's own folders.
void showOnlyBelow(QTreeView& tree, const QString& folder)
{
    // A tree with another kind of model, or none, gives a null cast and is left as it is.
    if (auto* model = qobject_cast<QFileSystemModel*>(tree.model()))
        tree.setRootIndex(model->index(folder));
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::prepareProcess();
    QApplication app(argc, argv);
    const QString out = shots::outputFolder(argc, argv, "photo_screenshots");
    if (out.isEmpty())
        return 2;
    QTemporaryDir dir;
    qputenv("CORVANE_CONFIG_DIR", dir.filePath(QStringLiteral("config")).toUtf8());
    // Has to be constructed before SaneScanners() is called, since its constructor writes the
    // configuration files and sets SANE_CONFIG_DIR. It must also outlive the scan, because its
    // temporary folder is removed with it.
    phototest::SaneTestConfig sane;
    shots::useFileDatabases(dir.path(), {"Parameters", "Clients", "Cases", "CV_Lock_Queue"});
    platform::clock().fixNow(QDateTime(QDate(2026, 3, 16), QTime(10, 12)));
    auto& s = core::session();
    // The folder ends in a slash, and the photos path below is the same folder with "Photos/"
    // added.
    s.DataFolder = dir.path() + u'/';
    const QString photos = dir.path() + QStringLiteral("/Photos/");
    QDir().mkpath(photos);
    const QString pictures = dir.path() + QStringLiteral("/Pictures from the Xenia Municipal Court intake desk camera");
    QDir().mkpath(pictures);
    // The explicit "JPG" format overrides the suffix, so all four files hold JPEG data, including
    // those named .bmp and .wmf. The names are there to fill the file lists.
    for (const char* name : {"Featherstonehaugh-Wolfeschlegelstein, Maximiliana Bartholomew - intake 2026-03-16.jpg",
                             "Gonzalez Maria.JPG", "scan0001.bmp", "old map.wmf"})
        phototest::twoColours(240, 180).save(pictures + u'/' + QString::fromLatin1(name), "JPG");

    // the acquisition dialog with a scan of the test scanner in its preview
    {
        core::PictureRequest r;
        r.TemporaryFilepath = photos;
        r.TemporaryFilename = QStringLiteral("1");
        r.ReturnJPG = false;
        clienttools::ShowGetPictureFile(r);
        auto* w = ui::findForm<clienttools::frmGetPictureFile>();
        // 1240 x 720, which leaves a margin of 40 and 80 pixels inside a 1280x800 screen.
        w->resize(1280 - 40, 800 - 80);
        w->setFolder(pictures);
        showOnlyBelow(*w->Dir1, dir.path());
        // Row 0 can be chosen only after setFolder() has pointed the window at the folder with the
        // sample files.
        w->File1->setCurrentRow(0);
        QTest::mouseClick(w->optPage, Qt::LeftButton);
        w->chkTrace->setChecked(true);
        // the scan itself, kept open to be seen
        clienttools::PictureSourceList scanners = clienttools::SaneScanners();
        // With no scanner found, the window is still saved, but without a scan, and scan-setup.png
        // is not written.
        if (!scanners.empty()) {
            // The run works on a copy, so whatever it changes in the request does not reach the
            // window's own.
            core::PictureRequest copy = w->request();
            clienttools::ScanTrace trace(QString(), false);
            const auto scanned = clienttools::RunScan(copy, scanners[0].get(), QString(), trace);
            // A scan that yields no picture leaves the preview as it was. Otherwise the preview is
            // loaded first, and its pixmap is then reused for ImgEdit1.
            if (!scanned.photo.isEmpty()) {
                core::LoadPictureInto(scanned.photo, w->imgPreview);
                w->ImgEdit1->setPixmap(w->imgPreview->pixmap());
            }
        }
        shots::save(*w, out + QStringLiteral("/picture-acquisition.png"));
        if (!scanners.empty()) {
            // Index 0 is the scanner used for the scan above. The dialog is a local of this block,
            // so it is destroyed before w is unloaded.
            clienttools::frmScanSetup setup(scanners, 0, w);
            // findText() returns -1 when the scanner offers no such mode, and the selection then
            // stays as the dialog made it.
            setup.resize(420, 200);
            // the settings an office would pick for an ID card
            if (const int colour = setup.cboMode->findText(QStringLiteral("Color")); colour >= 0)
                setup.cboMode->setCurrentIndex(colour);
            // The resolution is looked up by the item's stored data, the number 150, and not by
            // its visible text.
            if (const int dpi = setup.cboResolution->findData(150); dpi >= 0)
                setup.cboResolution->setCurrentIndex(dpi);
            setup.show();
            // Lets the pending show and layout events run before the picture is taken.
            QApplication::processEvents();
            shots::save(setup, out + QStringLiteral("/scan-setup.png"));
        }
        w->unload();
    }
    {
        core::PictureRequest r;
        r.TemporaryFilename = QStringLiteral("1");
        clienttools::ShowImportPhoto(r);
        auto* w = ui::findForm<clienttools::frmImportPhoto>();
        w->setFolder(pictures);
        showOnlyBelow(*w->Dir1, dir.path());
        w->File1->setCurrentRow(0);
        // Choosing a row from code does not count as a click in Qt, so the handler is called by
        // hand.
        w->File1_Click();
        w->chkRemoveOriginal->setChecked(true);
        shots::save(*w, out + QStringLiteral("/photo-import.png"));
        w->unload();
    }
    {
        // The file is named after the ID passed to ShowClientPicture() and must be in place before
        // that window opens.
        phototest::twoColours(320, 240).save(photos + QStringLiteral("1.bmp"), "BMP");
        clienttools::ShowClientPicture(1);
        auto* w = ui::findForm<clienttools::frmClientPicture>();
        w->show();
        QApplication::processEvents();
        w->activateWindow();
        // A second round of events lets the window handle its activation before it is saved.
        QApplication::processEvents();
        shots::save(*w, out + QStringLiteral("/client-picture.png"));
        w->unload();
    }
    {
        clienttools::ShowPhotoUsage();
        auto* w = ui::findForm<clienttools::frmPhotoUsage>();
        for (QCheckBox* b : {w->chkArchive, w->chkDeceased, w->chkInactive, w->chkOrphans})
            b->setChecked(true);
        // The figures are made up, not counted from the database, and large enough to show how
        // wide numbers fit. Inactive and active add up to the total: 88410 + 15823 = 104233. Each
        // removable count stays below its group, such as 2877 of 3120 archived.
        clienttools::PhotoUsageCounts n;
        n.totalClients = 104233;
        n.archived = 3120;
        n.archivedRemovable = 2877;
        n.deceased = 212;
        n.deceasedRemovable = 150;
        n.inactive = 88410;
        n.inactiveRemovable = 40112;
        n.active = 15823;
        n.activeWithPhoto = 9120;
        n.withoutCases = 77;
        n.totalPhotos = 52301;
        n.orphaned = 14;
        clienttools::PhotoUsageOptions o;
        // These must match the four boxes ticked above by hand, because the text is built from n
        // and o and does not read the window.
        o.archived = o.deceased = o.inactive = o.orphans = true;
        w->lblStats->setText(clienttools::PhotoUsageResultsText(n, o));
        shots::save(*w, out + QStringLiteral("/photo-usage.png"));
        w->unload();
    }
    return 0;
}
