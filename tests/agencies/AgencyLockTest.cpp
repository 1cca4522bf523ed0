// The agency window against a second workstation (another process): an
// agency open or claimed there can be neither changed nor removed here, and
// the reverse; what either side did stays whole.
#include "agencies/AgencyHooks.h"
#include "agencies/AgencyMaintTabs.h"
#include "agencies/AgencyRemoval.h"
#include "agencies/frmAgencyMaint.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"

#include "AgenciesTest.h"
#include "AgencyProbe.h"

#include <QLineEdit>
#include <QPushButton>

namespace {

using agencies::frmAgencyMaint;

using agencytest::AgencyProbe;

// Each test starts with one agency that has one skill and one disqualification entry. The second
// workstation is an AgencyProbe, which takes a text command and answers with one line: "ok", the
// outcome and, after bars, the texts of the message boxes it met.
class AgencyLockTest : public agencytest::AgenciesTest {
protected:
    void SetUp() override
    {
        AgenciesTest::SetUp();
        // Made before any window or probe, because each probe is given this connection string
        // along with that of the main database.
        system_ = makeSystemDatabase();
        park_ = agency(QStringLiteral("Park"));
        agencySkill(park_, skill(QStringLiteral("Painting")));
        disqualification(park_, client(QStringLiteral("Abel")));
    }
    void TearDown() override
    {
        // A test that stopped early may leave its window open; it is closed here while the
        // databases are still there. After a normal end there is none, and findForm returns null.
        if (auto* w = ui::findForm<frmAgencyMaint>())
            w->unload();
        AgenciesTest::TearDown();
    }

    // Joins a verb and the agency's ID: command("open") gives "open 1" for agency 1.
    QString command(const char* verb) const { return QStringLiteral("%1 %2").arg(QString::fromLatin1(verb)).arg(park_); }
    // The window is looked up again after activation instead of returning w, so a window that
    // closed itself while loading comes back as null.
    frmAgencyMaint* open()
    {
        auto& w = ui::form<frmAgencyMaint>();
        w.setOpenRequest(core::OpenRequest::record(park_));
        w.Form_Activate();
        return ui::findForm<frmAgencyMaint>();
    }
    // The agency row, its skill entry and its disqualification entry.
    qint64 rows()
    {
        // Gives 3 while the agency is whole and 0 once it is removed. Anything between means that
        // a removal stopped halfway, so the tests compare with these two numbers.
        return count(QStringLiteral("Agencies"), QStringLiteral("WHERE ID = ?"), {park_})
               + count(QStringLiteral("[Agency/Skills Cross Reference]"), QStringLiteral("WHERE [Agency ID] = ?"), {park_})
               + count(QStringLiteral("Blacklist"), QStringLiteral("WHERE Agency_ID = ?"), {park_});
    }
    QString name() { return value(QStringLiteral("SELECT Name FROM Agencies WHERE ID = ?"), {park_}).toString(); }
    // Removes the agency here, Yes to the question; the wait for the row
    // open elsewhere is given up. False when it stayed.
    bool removeGivingUp()
    {
        // The boxes are answered in the order in which they come: the question, the wait for the
        // other workstation, and the notice that the removal was given up.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove agency entry?");
        boxes.answer(ui::vbCancel, "Check other");
        boxes.answer(ui::vbOK, "Could not remove agency. Remove cancelled.");
        return agencies::RemoveAgency(park_);
    }
    bool remove()
    {
        // Only the question is scripted, since no wait is expected when nobody else has the
        // agency.
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove agency entry?");
        return agencies::RemoveAgency(park_);
    }
    // The window here is read-only: its boxes closed to typing, no OK.
    static void expectReadOnly(frmAgencyMaint* w)
    {
        ASSERT_NE(w, nullptr);
        EXPECT_FALSE(w->editable());
        EXPECT_FALSE(w->controls().Text8->isEnabled());
        // isVisibleTo asks whether the button would show if the window did. Plain isVisible would
        // be false whenever the window itself is not on screen, and open() does not show it.
        EXPECT_FALSE(w->controls().OkButton->isVisibleTo(w));
    }

    QString system_;
    int park_ = 0;
};
INSTANTIATE_ENGINE_TESTS(AgencyLockTest);

TEST_P(AgencyLockTest, AnAgencyOpenOnAnotherWorkstationIsNeitherChangedNorRemovedHere)
{
    AgencyProbe other(connectionString(), system_);
    // The other side has to be first: whoever opens the record first gets it editable and holds
    // its lock.
    ASSERT_EQ(other.send(command("open")), "ok editable");

    frmAgencyMaint* w = nullptr;
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "BOB started updating this record at");
        w = open();
    }
    expectReadOnly(w);
    // A disabled box still accepts text from code, so OK is pressed with a changed name in the
    // window. The name read back below shows that nothing was written.
    w->controls().Text8->setText(QStringLiteral("Park Here"));
    w->OkButton_Click();
    w->CancelButton_Click();
    EXPECT_EQ(ui::findForm<frmAgencyMaint>(), nullptr);
    EXPECT_EQ(name(), u"Park");
    EXPECT_EQ(locks(), 1) << "BOB's lock stays";

    EXPECT_FALSE(removeGivingUp());
    EXPECT_EQ(rows(), 3) << "all put back";

    // BOB's window went on untouched: his change is saved, his lock released
    EXPECT_EQ(other.send(QStringLiteral("name Park West")), "ok closed");
    EXPECT_EQ(name(), u"Park West");
    EXPECT_EQ(locks(), 0);
    // The same removal now passes with the question alone, as the lock went with BOB's window.
    EXPECT_TRUE(remove());
    EXPECT_EQ(rows(), 0);
}

// A read-only window that reloads after the Directions report while the
// record has come free takes it as its own: editable, OK shown, its lock
// gone at Cancel (never locked while it still looks read-only).
TEST_P(AgencyLockTest, AReadOnlyWindowThatReloadsWithTheRecordFreeBecomesEditable)
{
    AgencyProbe other(connectionString(), system_);
    ASSERT_EQ(other.send(command("open")), "ok editable");
    frmAgencyMaint* w = nullptr;
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "BOB started updating this record at");
        w = open();
    }
    expectReadOnly(w);
    // Frees the record without telling the window here, which stays read-only until it reloads.
    EXPECT_EQ(other.send(QStringLiteral("cancel")), "ok closed");
    EXPECT_EQ(locks(), 0);
    int reports = 0;
    // Counts the report instead of showing it, so the test can tell that the click got as far as
    // printing.
    agencies::agencyWindowHooks().showReport = [&reports](const reports::ReportRequest&) { ++reports; };
    w->tabs->cmdPrint->click(); // the directions: saved (nothing, read-only) and reloaded
    w->Form_Activate();
    // It has to be the same window, reloaded in place, not a new one opened in its stead.
    ASSERT_EQ(ui::findForm<frmAgencyMaint>(), w);
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(w->editable());
    EXPECT_TRUE(w->controls().OkButton->isVisibleTo(w));
    EXPECT_TRUE(w->controls().Text8->isEnabled());
    // The one lock is now this window's own: the count was 0 after BOB's cancel.
    EXPECT_EQ(locks(), 1);
    w->CancelButton_Click();
    EXPECT_EQ(locks(), 0);
}

TEST_P(AgencyLockTest, AnAgencyOpenHereIsNeitherChangedNorRemovedByAnotherWorkstation)
{
    frmAgencyMaint* w = open();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->editable());

    AgencyProbe other(connectionString(), system_);
    const QString opened = other.send(command("open"));
    // Only the start and the workstation are compared, because the time of the lock stands between
    // them.
    EXPECT_TRUE(opened.startsWith(QLatin1String("ok readonly | ANN started updating this record at "))) << opened.toStdString();
    EXPECT_TRUE(opened.contains(QLatin1String("on workstation WS1."))) << opened.toStdString();
    // The probe's window is read-only, so the new name is refused and the window stays open until
    // the cancel that follows.
    EXPECT_EQ(other.send(QStringLiteral("name Park There")), "ok readonly");
    EXPECT_EQ(other.send(QStringLiteral("cancel")), "ok closed");
    EXPECT_EQ(name(), u"Park");

    const QString removal = other.send(command("remove"));
    EXPECT_TRUE(removal.startsWith(QLatin1String("ok kept | Are you sure you want to remove agency entry?")))
        << removal.toStdString();
    // Start and end are checked separately; the text of the wait box in the middle is left open.
    EXPECT_TRUE(removal.endsWith(QLatin1String(" | Could not remove agency. Remove cancelled."))) << removal.toStdString();
    EXPECT_EQ(rows(), 3);

    // the window here still edits and saves
    ASSERT_TRUE(w->editable());
    w->controls().Text8->setText(QStringLiteral("Park Central"));
    w->OkButton_Click();
    EXPECT_EQ(ui::findForm<frmAgencyMaint>(), nullptr);
    EXPECT_EQ(name(), u"Park Central");
    EXPECT_EQ(locks(), 0);
    // The whole answer is compared this time: a single box, the question, shows that the removal
    // did not have to wait.
    EXPECT_EQ(other.send(command("remove")), "ok removed | Are you sure you want to remove agency entry?");
    EXPECT_EQ(rows(), 0);
}

TEST_P(AgencyLockTest, AnAgencyClaimedElsewhereWithoutItsLockStaysTooEitherWay)
{
    // the row claimed in another process (an edit in progress there)
    AgencyProbe other(connectionString(), system_);
    // "hold" claims the row itself but adds no lock row. The window here therefore cannot say who
    // has the record and shows the general message instead of BOB's name.
    ASSERT_EQ(other.send(command("hold")), "ok held");
    frmAgencyMaint* w = nullptr;
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "This record is apparently being updated elsewhere.");
        // On SQLite a second box follows, listing the computers in use; the other engine shows
        // just the first.
        if (isSqlite())
            boxes.answer(ui::vbOK, "Current Computers In Use:");
        w = open();
    }
    expectReadOnly(w);
    w->CancelButton_Click();
    EXPECT_EQ(locks(), 0) << "the lock taken for the read-only window is released";
    EXPECT_FALSE(removeGivingUp());
    EXPECT_EQ(rows(), 3);
    EXPECT_EQ(other.send(QStringLiteral("release")), "ok released");

    // the row claimed here
    db::Connection mine;
    // A connection of its own, so that the edit started below stands apart from the connections
    // used by the windows and the removal.
    mine.Open(connectionString());
    db::Recordset editing;
    editing.Open(QStringLiteral("SELECT * FROM Agencies WHERE ID = ?"), mine, db::CursorType::Keyset, db::LockType::Optimistic,
                 {db::Value(park_)});
    // Assigning a field starts the edit and claims the row. Update is not called, so the claim
    // lasts until CancelUpdate and the note is not stored.
    editing[u"Notes"] = QStringLiteral("busy");
    const QString opened = other.send(command("open"));
    EXPECT_TRUE(opened.startsWith(QLatin1String("ok readonly | This record is apparently being updated elsewhere.")))
        << opened.toStdString();
    EXPECT_EQ(other.send(QStringLiteral("cancel")), "ok closed");
    const QString removal = other.send(command("remove"));
    EXPECT_TRUE(removal.startsWith(QLatin1String("ok kept"))) << removal.toStdString();
    EXPECT_TRUE(removal.endsWith(QLatin1String(" | Could not remove agency. Remove cancelled."))) << removal.toStdString();
    EXPECT_EQ(rows(), 3);
    editing.CancelUpdate();
    // The edit left no lock row behind, and the probe's window gave back its own on cancel, so the
    // removal can go ahead.
    EXPECT_EQ(locks(), 0);
    EXPECT_TRUE(remove());
    EXPECT_EQ(rows(), 0);
}

TEST_P(AgencyLockTest, ADisqualificationEntryOpenOnAnotherWorkstationIsWaitedForByTheRemoval)
{
    const int entry = int(value(QStringLiteral("SELECT ID FROM Blacklist WHERE Agency_ID = ?"), {park_}).toLong());
    // Runs a removal that has to be given up because of the entry. The last message names the
    // disqualification entries, where a busy agency row gives the general one. Used twice, once
    // for each way an entry can be in use.
    const auto giveUp = [&] {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbYes, "Are you sure you want to remove agency entry?")
            .answer(ui::vbCancel, "Check other")
            .answer(ui::vbOK, "Unable to remove agency disqualification entries. Remove cancelled.");
        EXPECT_FALSE(agencies::RemoveAgency(park_));
        EXPECT_EQ(rows(), 3) << "the agency, its skill and its entry all stay";
    };
    // the entry's window there: its row claimed, and its record lock
    AgencyProbe other(connectionString(), system_);
    // With a table name after the number, "hold" claims a row of that table; the number is the
    // entry's ID, not the agency's.
    ASSERT_EQ(other.send(QStringLiteral("hold %1 Blacklist").arg(entry)), "ok held");
    giveUp();
    ASSERT_EQ(other.send(QStringLiteral("release")), "ok released");
    // The second way: the row is free again, and only a lock row says that the entry is open
    // elsewhere.
    lockedElsewhere(QStringLiteral("Blacklist"), entry);
    giveUp();
    exec(QStringLiteral("DELETE FROM CV_Lock_Queue"));
    ScriptedBoxes boxes;
    boxes.answer(ui::vbYes, "Are you sure you want to remove agency entry?");
    EXPECT_TRUE(agencies::RemoveAgency(park_));
    EXPECT_EQ(rows(), 0);
}

} // namespace
