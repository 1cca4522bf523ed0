// The client window's photo buttons and double-click through the picture
// dialogs, end to end on both engines: an import shown on returning to the
// client window, a scan replacing the photo, Remove clearing it, the viewer.
#include "PictureSourcesStandIn.h"
#include "clients/ClientWindowTest.h"

#include "clienttools/PhotoWindows.h"
#include "clienttools/frmClientPicture.h"
#include "clienttools/frmGetPictureFile.h"
#include "clienttools/frmImportPhoto.h"
#include "core/Pictures.h"

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using clients::frmClientMaint;

// One client with no photo yet, photo capture switched on and an empty Photos folder. The test is
// a single chain: each step starts from the photo the step before it left.
class ClientPhotoWiring : public clienttest::ClientWindowTest {
protected:
    void SetUp() override
    {
        ClientWindowTest::SetUp();
        clienttools::RegisterPhotoWindows();
        // The parameter is set before a client window opens, since the test expects the import
        // button enabled as soon as the window is there.
        setParameter("Capture_Photos", db::Value(true));
        QDir().mkpath(folder().path() + QStringLiteral("/Photos"));
        client = addClient("Maximiliana", "Featherstonehaugh-Wolfeschlegelstein", "A");
    }
    int client = 0;
};

TEST_P(ClientPhotoWiring, ImportScanRemoveAndView)
{
    frmClientMaint* w = open(client);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->controls().cmdPhotoImport->isEnabled());
    EXPECT_EQ(w->controls().cmdPhoto->text(), QStringLiteral("Add"));

    // import a ".jpg"; the client window shows it when activated again
    QDir().mkpath(folder().path() + QStringLiteral("/camera"));
    const QString source = folder().path() + QStringLiteral("/camera/p.jpg");
    // The pictures differ in size, 30 by 20 for the import and 50 by 40 for the scan, so the size
    // of the shown pixmap tells which of them the window holds.
    ASSERT_TRUE(phototest::twoColours(30, 20).save(source, "JPG"));
    QTest::mouseClick(w->controls().cmdPhotoImport, Qt::LeftButton);
    auto* import = ui::findForm<clienttools::frmImportPhoto>();
    ASSERT_NE(import, nullptr);
    import->setFolder(folder().path() + QStringLiteral("/camera"));
    import->File1->setCurrentRow(0);
    QTest::mouseClick(import->OkButton, Qt::LeftButton);
    EXPECT_FALSE(ui::findForm<clienttools::frmImportPhoto>());
    // The path is already the client's own photo file, but the button caption and the picture are
    // checked after the window is activated.
    EXPECT_EQ(w->Photo(), core::ClientPhotoPath(client));
    w->Form_Activate();
    EXPECT_EQ(w->controls().cmdPhoto->text(), QStringLiteral("Update"));
    EXPECT_EQ(w->controls().imgClient->pixmap().size(), QSize(30, 20));

    // scan with the stand-in camera: the new photo
    phototest::useSources([] {
        clienttools::PictureSourceList l;
        l.push_back(std::make_unique<phototest::StandInCamera>(phototest::twoColours(50, 40)));
        return l;
    });
    QTest::mouseClick(w->controls().cmdPhoto, Qt::LeftButton);
    auto* dialog = ui::findForm<clienttools::frmGetPictureFile>();
    ASSERT_NE(dialog, nullptr);
    // The client's ID serves as the file name of the request, so the scan replaces the photo that
    // the import stored.
    EXPECT_EQ(dialog->request().TemporaryFilename, QString::number(client));
    EXPECT_FALSE(dialog->request().ReturnJPG);
    QTest::mouseClick(dialog->optPage, Qt::LeftButton);
    QTest::mouseClick(dialog->cmdScan, Qt::LeftButton);
    // As after the import, the activation is called by hand in place of the user's return to the
    // window.
    w->Form_Activate();
    EXPECT_EQ(w->controls().imgClient->pixmap().size(), QSize(50, 40));

    // the viewer on a double-click
    QTest::mouseDClick(w->controls().imgClient, Qt::LeftButton);
    auto* viewer = ui::findForm<clienttools::frmClientPicture>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->DataID(), client);
    viewer->unload();

    // Remove clears it
    QTest::mouseClick(w->controls().cmdPhoto, Qt::LeftButton);
    // The dialog is looked up again and not reached through the pointer from the scan, which
    // belongs to an earlier opening.
    QTest::mouseClick(ui::findForm<clienttools::frmGetPictureFile>()->cmdRemove, Qt::LeftButton);
    w->Form_Activate();
    // Both sides are checked: the file is gone from the disk, and the caption is back to what it
    // was before the import.
    EXPECT_FALSE(QFile::exists(core::ClientPhotoPath(client)));
    EXPECT_EQ(w->controls().cmdPhoto->text(), QStringLiteral("Add"));
    w->CancelButton_Click();
}

INSTANTIATE_ENGINE_TESTS(ClientPhotoWiring);

} // namespace
