// The combine window's lookups and refusals, a combine beside a row held
// elsewhere, and the transfer window over a laptop's client.
#include "clienttools/ClientToolWindows.h"
#include "clienttools/CombineLookup.h"
#include "clienttools/frmCombineClients.h"
#include "clienttools/frmTransferClient.h"

#include "ClientToolsTest.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include "clients/ClientHooks.h"
#include "core/GeneralDate.h"
#include "core/MenuTargets.h"
#include "platform/settings/Settings.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace clienttoolstest;
using clienttools::frmCombineClients;
using clienttools::frmTransferClient;

// Three clients that fill different parts of an address block: 1 has a city line, 12 a second
// address line, a birthdate and a Social Security number, 7 a name alone. The IDs 1 and 12 begin
// with the same digit, so typing 12 passes through a client that exists.
class ClientToolWindowsTest : public ClientToolsTest {
protected:
    void SetUp() override
    {
        ClientToolsTest::SetUp();
        insert(connectionString(), "Clients",
               {{"ID", 1},
                {"First Name", "Ann"},
                {"Last Name", "One"},
                {"City", "Salem"},
                {"State", "OR"},
                {"Postal Code", "97301"}});
        insert(connectionString(), "Clients",
               {{"ID", 12},
                {"First Name", "Cy"},
                {"Last Name", "Twelve"},
                {"Address Line 2", "Apt 3"},
                {"Birthdate", QDate(1990, 2, 3)},
                {"Social Security Number", "123456789"}});
        insert(connectionString(), "Clients", {{"ID", 7}, {"First Name", "Di"}, {"Last Name", "Seven"}});
    }
    void TearDown() override
    {
        for (ui::Form* f : ui::loadedForms())
            f->unload();
        ClientToolsTest::TearDown();
    }
    // Gathers the label texts in order, one entry for each label and blanks included, so a whole
    // block is compared at once. A stale text in a label that should be empty then fails the test
    // too.
    static QStringList lines(const QList<QLabel*>& labels)
    {
        QStringList out;
        for (QLabel* l : labels)
            out << l->text();
        return out;
    }
};
INSTANTIATE_ENGINE_TESTS(ClientToolWindowsTest);

TEST_P(ClientToolWindowsTest, TheCombineWindowShowsEachClientAsItsIdIsTyped)
{
    auto& w = ui::form<frmCombineClients>();
    w.show();
    w.activateWindow();
    // The window must be shown and active before a box can take the focus, and the lookups below
    // depend on keys and on the focus leaving the box.
    QApplication::processEvents();
    w.Text1[0]->setFocus();
    QTest::keyClicks(w.Text1[0], QStringLiteral("1"));
    EXPECT_EQ(lines(w.Label2), (QStringList{"Ann One", "Salem OR 97301", "", "", "", ""}));
    // Of these four characters the 2 gets through, which turns the 1 already in the box into 12.
    QTest::keyClicks(w.Text1[0], QStringLiteral("2-x "));
    EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("12")); // what is no digit does not appear
    EXPECT_EQ(lines(w.Label2),
              (QStringList{"Cy Twelve", "Apt 3", "", "", "DOB: " + core::ShortDateText(QDate(1990, 2, 3)), "SSN: 123-45-6789"}));
    QTest::keyClick(w.Text1[0], Qt::Key_Backspace);
    QTest::keyClick(w.Text1[0], Qt::Key_Backspace);
    // "1" looks up client 1, the empty box keeps it until the box loses the focus
    EXPECT_EQ(lines(w.Label2)[0], QStringLiteral("Ann One"));
    // Tab takes the focus out of the empty box, and that clears the six labels. A QStringList of
    // size 6 holds six empty strings.
    QTest::keyClick(w.Text1[0], Qt::Key_Tab);
    EXPECT_EQ(lines(w.Label2), QStringList(6));
    // An ID without a client puts the message in the first label and leaves the other five empty.
    QTest::keyClicks(w.Text1[1], QStringLiteral("55"));
    EXPECT_EQ(lines(w.Label3), (QStringList{"ID not on File", "", "", "", "", ""}));
}

TEST_P(ClientToolWindowsTest, TheCombineWindowRefusesWhatWouldLoseAClient)
{
    struct Case {
        const char* source;
        const char* destination;
        const char* message;
        // Index in Text1 of the box that must have the focus after the refusal: 0 for the source,
        // 1 for the destination.
        int focus;
    };
    // The two rows with 55 expect the same message and differ in the focus, which shows which ID
    // was missing. 99999999999 is made of digits but does not fit a 32-bit ID, and "1 2" has a
    // blank inside.
    const Case cases[] = {
        {"", "7", "You must first provide a source ID.", 0},
        {"12", "", "You must first provide a destination ID.", 1},
        {"12", "12", "The client to move and the destination client are the same client.", 1},
        {"12", "55", "Client ID 55 is not on file.", 1},
        {"55", "12", "Client ID 55 is not on file.", 0},
        {"99999999999", "7", "\"99999999999\" is not a client ID.", 0},
        {"12", "1 2", "\"1 2\" is not a client ID.", 1},
    };
    auto& w = ui::form<frmCombineClients>();
    w.show();
    w.activateWindow();
    QApplication::processEvents();
    for (const Case& c : cases) {
        // a paste passes the key filter
        w.Text1[0]->setText(QString::fromLatin1(c.source));
        w.Text1[1]->setText(QString::fromLatin1(c.destination));
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, c.message);
        // The focus is put on the button and the button pressed by key, so a box that has the
        // focus afterwards got it from the refusal and did not merely keep it.
        w.cmdProceed->setFocus();
        QTest::keyClick(w.cmdProceed, Qt::Key_Space);
        EXPECT_EQ(QApplication::focusWidget(), w.Text1[c.focus]) << c.message;
        // The fixture's three clients are still there after each refusal.
        EXPECT_EQ(count(QStringLiteral("Clients")), 3) << c.message;
    }
}

TEST_P(ClientToolWindowsTest, ACombineSaysCompleteOnlyWhenItCombined)
{
    // Client 12 owns one row in each of two tables. The history row gets the fixed ID 41 so that
    // the probe can name it.
    insert(connectionString(), "Cases", {{"ID", 40}, {"People ID", 12}});
    insert(connectionString(), "Client Criminal History", {{"ID", 41}, {"Client ID", 12}});
    auto& w = ui::form<frmCombineClients>();
    w.show();
    w.Text1[0]->setText(QStringLiteral("12"));
    w.Text1[1]->setText(QStringLiteral("7"));
    {
        // a window elsewhere holds the client's history: waited for; given
        // up, nothing moved, nothing said complete, both IDs stay
        CoreProbe other(connectionString(), QStringLiteral("BOB"), QStringLiteral("WS2"));
        // The plus signs stand for the blanks in the table and column names. The answer is awaited
        // before the click, so the row is held by the time the combine starts.
        ASSERT_EQ(other.send(QStringLiteral("claim Client+Criminal+History 41 Client+ID")), QStringLiteral("ok 0"));
        ScriptedBoxes boxes;
        // The boxes are scripted in the order they come up: first the reminder about the held row,
        // then the notice that the combine was not finished.
        boxes.answer(ui::vbCancel, "workstations to make sure they exit their update.");
        boxes.answer(ui::vbOK, "Not all the client information transferred.");
        QTest::mouseClick(w.cmdProceed, Qt::LeftButton);
        EXPECT_EQ(w.Text1[0]->text(), QStringLiteral("12"));
        EXPECT_EQ(w.Text1[1]->text(), QStringLiteral("7"));
        EXPECT_EQ(count(QStringLiteral("Clients"), QStringLiteral("WHERE ID = 12")), 1);
        EXPECT_EQ(count(QStringLiteral("[Client Criminal History]"), QStringLiteral("WHERE [Client ID] = 12")), 1);
        // The case was held by nobody, yet it must still belong to client 12: one held row keeps
        // the others from moving as well.
        EXPECT_EQ(count(QStringLiteral("Cases"), QStringLiteral("WHERE [People ID] = 12")), 1);
        EXPECT_TRUE(w.cmdProceed->isEnabled());
    }
    // The probe ended with the block above, so the same click now meets no held row.
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Combine complete.");
    QTest::mouseClick(w.cmdProceed, Qt::LeftButton);
    // Client 12 is gone, and its case and history row now belong to client 7. The emptied boxes
    // and labels leave no old ID behind for another click.
    EXPECT_EQ(count(QStringLiteral("Clients"), QStringLiteral("WHERE ID = 12")), 0);
    EXPECT_EQ(count(QStringLiteral("Cases"), QStringLiteral("WHERE [People ID] = 7")), 1);
    EXPECT_EQ(count(QStringLiteral("[Client Criminal History]"), QStringLiteral("WHERE [Client ID] = 7")), 1);
    EXPECT_TRUE(w.Text1[0]->text().isEmpty());
    EXPECT_TRUE(w.Text1[1]->text().isEmpty());
    EXPECT_EQ(lines(w.Label2), QStringList(6));
    EXPECT_EQ(lines(w.Label3), QStringList(6));
}

TEST_P(ClientToolWindowsTest, TheMenuOpensTheCombineWindowAndTheLinkCheck)
{
    // Registration comes first, because it makes the names below known as menu targets and sets
    // the hook tested at the end.
    clienttools::RegisterClientToolWindows();
    for (const char* name : {"frmCombineClients", "frmVerifyClientCaseLinks"}) {
        EXPECT_TRUE(core::openMenuTarget(QString::fromLatin1(name))) << name;
    }
    EXPECT_NE(ui::findForm<frmCombineClients>(), nullptr);
    // The transfer window is reached from the client window through this hook, so the test asks
    // that the hook is set.
    EXPECT_TRUE(bool(clients::clientWindowHooks().transferClient));
}

TEST_P(ClientToolWindowsTest, TheTransferWindowShowsBothClientsAndAddSendsTheOneShown)
{
    const QString file = makeOffice();
    // The office's client 1 has the laptop client's ID but another last name, so the labels show
    // which database a block came from.
    insert(office(), "Clients", {{"ID", 1}, {"First Name", "Ann"}, {"Last Name", "Office"}, {"Address Line 1", "9 Oak"}});
    // the office folder as typed, the file found without regard to case
    settings::SaveSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("Remote CV Data Path"),
                          folder().path() + QStringLiteral("/office"));
    clienttools::ShowTransferClient(1);
    auto* w = ui::findForm<frmTransferClient>();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->lblRemote->text(), file);
    EXPECT_EQ(w->lblAddress[0]->text(), QStringLiteral("Ann One"));
    EXPECT_EQ(w->lblAddress[1]->text(), QStringLiteral("Salem OR 97301"));
    // The address labels hold two blocks of four: 0 to 3 for the laptop's client, 4 to 7 for the
    // office's.
    EXPECT_EQ(w->lblAddress[4]->text(), QStringLiteral("Ann Office"));
    EXPECT_EQ(w->lblAddress[5]->text(), QStringLiteral("9 Oak"));
    EXPECT_EQ(w->lblPrompt[11]->text(), QStringLiteral("None on file."));
    // asked for another client while open: that client is shown
    clienttools::ShowTransferClient(12);
    EXPECT_EQ(w->lblAddress[0]->text(), QStringLiteral("Cy Twelve"));
    EXPECT_EQ(w->lblAddress[4]->text(), QStringLiteral("Not on remote data base."));
    EXPECT_TRUE(w->lblAddress[5]->text().isEmpty());
    // The window was opened for client 1 and then switched to 12. Proceed must send 12, which is
    // searched for by last name because the office gives it an ID of its own.
    QTest::mouseClick(w->cmdProceed, Qt::LeftButton);
    EXPECT_EQ(ui::findForm<frmTransferClient>(), nullptr);
    EXPECT_EQ(one(office(), QStringLiteral("SELECT COUNT(*) FROM Clients WHERE [Last Name] = 'Twelve'")).toLong(), 1);
}

TEST_P(ClientToolWindowsTest, AnOfficeFileThatCannotBeOpenedIsNamedAndNothingCanBeSent)
{
    settings::SaveSetting(QStringLiteral("CV"), QStringLiteral("Data"), QStringLiteral("Remote CV Data Path"),
                          folder().path() + QStringLiteral("/no;such folder"));
    ScriptedBoxes boxes;
    // The setting names a folder, and the expected text shows the file name CV.mdb added to it.
    boxes.answer(ui::vbOK, "no;such folder/CV.mdb");
    clienttools::ShowTransferClient(1);
    auto* w = ui::findForm<frmTransferClient>();
    ASSERT_NE(w, nullptr);
    // The window still opens, with both ways of sending switched off, and Escape closes it.
    EXPECT_FALSE(w->cmdProceed->isEnabled());
    EXPECT_FALSE(w->cmdReplace->isEnabled());
    QTest::keyClick(w, Qt::Key_Escape);
    EXPECT_EQ(ui::findForm<frmTransferClient>(), nullptr);
}

TEST(CombineLookupTest, IdsAndSocialSecurityNumbers)
{
    // 2147483647 is the largest 32-bit signed integer and still an ID; one more gives no value, as
    // do a negative number and an empty text.
    EXPECT_EQ(clienttools::ParseClientId(QStringLiteral("2147483647")), 2147483647);
    EXPECT_EQ(clienttools::ParseClientId(QStringLiteral("2147483648")), std::nullopt);
    EXPECT_EQ(clienttools::ParseClientId(QStringLiteral("-3")), std::nullopt);
    EXPECT_EQ(clienttools::ParseClientId(QStringLiteral("")), std::nullopt);
    EXPECT_EQ(clienttools::FormatSsn(QStringLiteral("123456789")), QStringLiteral("123-45-6789"));
    // A number that already has its dashes comes back unchanged.
    EXPECT_EQ(clienttools::FormatSsn(QStringLiteral("123-45-6789")), QStringLiteral("123-45-6789"));
}
