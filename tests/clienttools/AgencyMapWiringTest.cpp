// The agency window's map button through the picture acquisition dialog, on
// both engines: the scan goes to the private working file, never a client's
// photo, and the working file goes once the map is stored.
#include "PictureSourcesStandIn.h"
#include "agencies/AgenciesTest.h"

#include "agencies/frmAgencyMaint.h"
#include "clienttools/PhotoWindows.h"
#include "clienttools/ScanRun.h"
#include "clienttools/frmGetPictureFile.h"
#include "core/OpenRequest.h"
#include "platform/ui/FormRegistry.h"

#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

using agencies::frmAgencyMaint;

class AgencyMapWiring : public agencytest::AgenciesTest {
protected:
    void SetUp() override
    {
        AgenciesTest::SetUp();
        makeSystemDatabase();
        clienttools::RegisterPhotoWindows();
        // The sources are given as a function, which builds a new list with a new camera when it
        // is called, so a scan does not depend on a list used up earlier.
        phototest::useSources([] {
            clienttools::PictureSourceList l;
            l.push_back(std::make_unique<phototest::StandInCamera>(phototest::twoColours(40, 30)));
            return l;
        });
    }
    void TearDown() override
    {
        // The windows go first, while the base fixture they were opened under still stands.
        ui::unloadAllForms();
        AgenciesTest::TearDown();
    }
};

TEST_P(AgencyMapWiring, AScannedMapIsStoredAndItsWorkingFileRemoved)
{
    const int id = agency(QStringLiteral("Greene County Parks and Recreation Department"));
    auto& w = ui::form<frmAgencyMaint>();
    w.setOpenRequest(core::OpenRequest::record(id));
    w.Form_Activate();
    ASSERT_TRUE(w.editable());

    // a client's request left open first: the agency's replaces it whole
    core::PictureRequest client;
    // Were this folder and name kept, the scan would land in Photos/12.bmp, which is why that file
    // is looked for below.
    client.TemporaryFilepath = folder().path() + QStringLiteral("/Photos/");
    client.TemporaryFilename = QStringLiteral("12");
    clienttools::ShowGetPictureFile(client);
    QTest::mouseClick(w.controls().cmdMap[0], Qt::LeftButton);
    auto* dialog = ui::findForm<clienttools::frmGetPictureFile>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(dialog->request().TemporaryFilepath.isEmpty());
    EXPECT_TRUE(dialog->request().TemporaryFilename.isEmpty());
    EXPECT_FALSE(dialog->request().ReturnJPG);
    QTest::mouseClick(dialog->optPage, Qt::LeftButton);
    QTest::mouseClick(dialog->cmdScan, Qt::LeftButton);
    const QString working = clienttools::ScanWorkFolder() + QStringLiteral("scnffff.bmp");
    EXPECT_EQ(w.Photo(), working);
    EXPECT_FALSE(QFile::exists(folder().path() + QStringLiteral("/Photos/12.bmp")));

    // The scan has left the working file's path in Photo(). This call stands for the user coming
    // back to the agency window, so the Map column and the removal of the file are checked after
    // it.
    w.Form_Activate();
    const db::Value map = value(QStringLiteral("SELECT Map FROM Agencies WHERE ID = ?"), {db::Value(id)});
    ASSERT_FALSE(map.isNull());
    QImage stored;
    ASSERT_TRUE(stored.loadFromData(map.toBytes()));
    EXPECT_EQ(stored.size(), QSize(40, 30));
    EXPECT_FALSE(QFile::exists(working)) << "the dialog's own working file goes";
    EXPECT_EQ(w.controls().cmdMap[0]->text(), QStringLiteral("&Update Map"));
    w.CancelButton_Click();
}

INSTANTIATE_ENGINE_TESTS(AgencyMapWiring);

} // namespace
