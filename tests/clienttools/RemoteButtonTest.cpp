// On a laptop, the client window's "&Remote" button saves the client, closes
// the window and opens the transfer window on that client.
#include "clienttools/ClientToolWindows.h"
#include "clienttools/frmTransferClient.h"

#include "clients/ClientWindowTest.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include "platform/settings/Settings.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace clienttest;

// Every test here works with two databases: the fixture's own, which plays the laptop's copy, and
// an office file reached through a setting. What a transfer did can then be checked by opening the
// second one directly.
class RemoteButtonTest : public ClientWindowTest {
protected:
    void SetUp() override
    {
        ClientWindowTest::SetUp();
        makeTables(schema::Database::Main, connectionString(), {"Case Notice Dates"});
        // the office's main database in a folder of its own
        QDir(folder().path()).mkpath(QStringLiteral("office"));
        // The returned value serves as a connection string: makeTables() fills the database
        // through it and the test later opens it to look for the client.
        office_ = newFileDatabase(QStringLiteral("office/CV.MDB"));
        makeTables(schema::Database::Main, office_,
                   {"Clients", "Cases", "Client Criminal History", "Clients/Skills Cross Reference", "Blacklist",
                    "Case Notice Dates", "Payments Received", "Restitution Orders", "Restitution Received", "Work Schedules",
                    "Work Schedule Line Items", "CV_Lock_Queue"});
        // The setting holds the folder alone, without CV.MDB.
        settings::SaveSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("Remote CV Data Path"),
                              folder().path() + QStringLiteral("/office"));
        // Set before any client window opens, because the test expects cmdRemote to be shown and
        // enabled.
        core::session().IsLaptopMode = true;
        clienttools::RegisterClientToolWindows();
    }
    void TearDown() override
    {
        // A failed ASSERT leaves its test early with windows still open, so they are unloaded
        // here, before the base fixture's own teardown.
        for (ui::Form* f : ui::loadedForms())
            f->unload();
        ClientWindowTest::TearDown();
    }
    QString office_;
};
INSTANTIATE_ENGINE_TESTS(RemoteButtonTest);

TEST_P(RemoteButtonTest, RemoteSavesTheClientAndAddSendsItToTheOffice)
{
    const int id = addClient("Field", "Worker");
    clients::frmClientMaint* w = open(id);
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->controls().cmdRemote->isHidden());
    ASSERT_TRUE(w->controls().cmdRemote->isEnabled());
    QTest::mouseClick(w->controls().cmdRemote, Qt::LeftButton);
    // The click has to close the client window and also release its lock, before the transfer
    // window is looked at.
    EXPECT_EQ(window(), nullptr);
    EXPECT_EQ(locks(), 0);
    auto* t = ui::findForm<clienttools::frmTransferClient>();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->DataID(), id);
    EXPECT_EQ(t->lblAddress[0]->text(), QStringLiteral("Field Worker"));
    EXPECT_EQ(t->lblAddress[4]->text(), QStringLiteral("Not on remote data base."));
    QTest::mouseClick(t->cmdProceed, Qt::LeftButton);
    EXPECT_EQ(ui::findForm<clienttools::frmTransferClient>(), nullptr);
    db::Connection c;
    c.Open(office_);
    // Exactly one row is wanted: 0 would mean that nothing reached the office, 2 that the client
    // was added twice.
    EXPECT_EQ(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Clients WHERE [Last Name] = 'Worker'")).toLong(), 1);
}
