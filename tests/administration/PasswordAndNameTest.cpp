// The own-password change and the workstation name change, on the users
// database.
#include "AdminTest.h"

#include "administration/OwnPassword.h"
#include "administration/UserMaint.h"
#include "administration/WorkstationNames.h"
#include "administration/frmChangeUserPassword.h"
#include "administration/frmChangeWorkstationName.h"
#include "core/SystemInfo.h"
#include "platform/base/PasswordHash.h"
#include "platform/ui/MsgBox.h"
#include "startup/LogonCheck.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include <QLabel>
#include <QPushButton>

using namespace administration;
using namespace admintest;

namespace {

// Drives the window for changing one's own password and the one for renaming the workstation, both
// on the users database. Each fixture's window() shows the form and types into it; the test then
// scripts the boxes, calls the handler and reads back the stored row or the registered name.
// Whether a password was stored rightly is judged by PasswordProves, as hashes cannot be compared
// with the typed text. A refusal leaves the form loaded, so the tables unload it before the next
// case.
class PasswordChangeTest : public UsersTest {
protected:
    frmChangeUserPassword& window(const char* current, const char* fresh, const char* verify)
    {
        auto& w = ui::form<frmChangeUserPassword>();
        w.show();
        w.Text1->setText(QString::fromLatin1(current));
        w.Text2->setText(QString::fromLatin1(fresh));
        w.Text3->setText(QString::fromLatin1(verify));
        return w;
    }
    // Writes the value as it is, past the window, so a case can start from a hash, from an older
    // plain text or from null for no password.
    void setPassword(const db::Value& v)
    {
        execUsers(QStringLiteral("UPDATE [Application User List] SET [Password] = ? WHERE [ID] = ?"),
                  {v, db::Value(core::session().CurrentUserID)});
    }
    db::Value stored() { return userCell("Password", core::session().CurrentUserID); }
    bool loaded() const { return ui::isLoaded(QStringLiteral("frmChangeUserPassword")); }
};

TEST_P(PasswordChangeTest, TheChangeAsATable)
{
    const db::Value hash(platform::hashPassword(QStringLiteral("Old1")));
    struct Case {
        const char* name;
        db::Value before;
        const char* current;
        const char* fresh;
        const char* verify;
        const char* message; // nullptr: changed
        // After a refusal this is the old password, which must still prove itself; after a change
        // it is the new one. It is often spelled in other capitals, because case does not count.
        const char* proves;  // what the stored value proves afterwards ("" for none)
    };
    // "New1" and "NEW1" count as equal copies, and the stored hash is then proved by either. An
    // empty pair stores null rather than the hash of an empty text. With null stored, only an
    // empty current password is right: "x" is refused and the null stays.
    const std::vector<Case> cases = {
        {"the current password in other capitals", hash, "OLD1", "New1", "New1", nullptr, "new1"},
        {"a wrong current password", hash, "old2", "New1", "New1", "That is not your current password.", "OLD1"},
        {"copies differing in case only", hash, "old1", "New1", "NEW1", nullptr, "NEW1"},
        {"copies differing", hash, "old1", "New1", "New2", "Both copies must be the same.", "old1"},
        {"an empty new password stores none", hash, "old1", "", "", nullptr, ""},
        {"no stored password: an empty current one", db::Value(), "", "Fresh", "Fresh", nullptr, "fresh"},
        {"no stored password: a typed current one", db::Value(), "x", "Fresh", "Fresh", "That is not your current password.", ""},
        {"an older plain value proves it and the change stores a hash", db::Value("plain"), "PLAIN", "Next", "Next", nullptr,
         "next"},
        {"the same password again", hash, "old1", "old1", "old1", nullptr, "OLD1"},
        // stored as hashes: any length, as the logon and New Installation take
        {"a long new password is kept whole", hash, "old1", "Birch-Lantern-42", "Birch-Lantern-42", nullptr, "BIRCH-LANTERN-42"},
        {"a long current password proves itself", db::Value(platform::hashPassword(QStringLiteral("BIRCH-LANTERN-42"))),
         "birch-lantern-42", "Next", "Next", nullptr, "next"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setPassword(c.before);
        frmChangeUserPassword& w = window(c.current, c.fresh, c.verify);
        {
            ScriptedBoxes boxes;
            // Success and refusal both show one box, so one is scripted for each case, and only
            // its text differs.
            boxes.answer(ui::vbOK, c.message ? c.message : "Your password has been changed.");
            w.cmdOK_Click();
        }
        EXPECT_EQ(loaded(), c.message != nullptr) << "a refusal keeps the window open";
        if (loaded())
            w.unload();
        const db::Value now = stored();
        if (QString::fromLatin1(c.proves).isEmpty()) {
            EXPECT_TRUE(now.isNull());
        } else {
            EXPECT_TRUE(startup::PasswordProves(now, QString::fromLatin1(c.proves)));
            // A hash made from a cut password would still prove itself if the check cut it in the
            // same way. So the first 8 characters alone, "BIRCH-LA", must fail.
            if (qstrlen(c.proves) > 8) {
                EXPECT_FALSE(startup::PasswordProves(now, QString::fromLatin1(c.proves).left(8)));
            }
            // Only a change has to leave a hash, even where the value before was plain text. A
            // refusal writes nothing, so the format is not checked then.
            if (!c.message)
                EXPECT_TRUE(platform::isPasswordHash(now.toString()));
        }
    }
}

TEST_P(PasswordChangeTest, ARowGoneOrBusyElsewhere)
{
    setPassword(db::Value(platform::hashPassword(QStringLiteral("a"))));
    // the user window of another workstation holds the row
    auto editing = editElsewhere("Application User List", core::session().CurrentUserID, "User Name", db::Value("ANN"));
    frmChangeUserPassword& w = window("a", "b", "b");
    {
        ScriptedBoxes boxes;
        // OK tries again and meets the same claim, hence the second box; Cancel gives up.
        boxes.answer(ui::vbOK, "being updated elsewhere");
        boxes.answer(ui::vbCancel, "being updated elsewhere");
        w.cmdOK_Click();
    }
    EXPECT_TRUE(loaded()) << "given up: the window stays with what was typed";
    EXPECT_EQ(w.Text2->text(), QStringLiteral("b"));
    EXPECT_TRUE(startup::PasswordProves(stored(), QStringLiteral("a")));
    // Ends the other connection's claim on the row. While it is held, the deletion below would be
    // blocked as the password change was.
    editing->end();

    execUsers(QStringLiteral("DELETE * FROM [Application User List]"));
    ScriptedBoxes boxes;
    boxes.answer(ui::vbOK, "Unable to locate your user record.");
    // The same window is used again. With the user's row gone no further try can succeed, so this
    // refusal closes the window, unlike the ones before.
    w.cmdOK_Click();
    EXPECT_FALSE(loaded());
}

class WorkstationNameTest : public UsersTest {
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        // The registered name is kept outside the users database, so a new database does not reset
        // it and each test has to start from WS1 itself.
        SaveWorkstationName(QStringLiteral("WS1"));
    }
    frmChangeWorkstationName& window(const QString& name)
    {
        auto& w = ui::form<frmChangeWorkstationName>();
        w.show();
        w.txtWorkstation->setText(name);
        return w;
    }
    qint64 rowsNamed(const QString& name)
    {
        return usersCount("Application Workstation List", QStringLiteral("WHERE [Workstation Name] = ?"), {db::Value(name)});
    }
    bool loaded() const { return ui::isLoaded(QStringLiteral("frmChangeWorkstationName")); }
};

// The typed name is registered whenever the window closes by OK, listed or not; only an
// administrator who agrees also gets a row in the list.
TEST_P(WorkstationNameTest, NamesAsATable)
{
    struct Case {
        const char* name;
        bool administrator;
        QString typed;
        // The boxes expected, in order, each with its answer. An administrator who says No to
        // adding gets a third question; a user who is no administrator gets only the first.
        std::vector<std::pair<int, const char*>> answers;
        bool saved;
        bool rowAdded;
    };
    const char* notDefined = "That workstation is not defined.";
    const char* add = "Do you want to add this name to the workstation list?";
    const char* anyway = "You will not be able to use this workstation. Continue anyway?";
    // "ws1" matches the listed WS1 without regard to case, so nothing is asked and no row is
    // added, yet the name is registered as typed, in small letters. WS8 and WS7 differ only in the
    // last answer, which decides whether the name is saved.
    const std::vector<Case> cases = {
        {"a listed name in other letter case", false, "ws1", {}, true, false},
        {"an administrator adds a new name", true, "WS9", {{ui::vbYes, notDefined}, {ui::vbYes, add}}, true, true},
        {"a name with a quote", true, "O'Brien PC", {{ui::vbYes, notDefined}, {ui::vbYes, add}}, true, true},
        {"an administrator declines the adding and goes on", true, "WS8",
         {{ui::vbYes, notDefined}, {ui::vbNo, add}, {ui::vbYes, anyway}}, true, false},
        {"an administrator declines both", true, "WS7", {{ui::vbYes, notDefined}, {ui::vbNo, add}, {ui::vbNo, anyway}}, false,
         false},
        {"a user who is no administrator is warned and goes on", false, "WS6", {{ui::vbYes, notDefined}}, true, false},
        {"a user who is no administrator stops", false, "WS5", {{ui::vbNo, notDefined}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveWorkstationName(QStringLiteral("WS1"));
        core::session().IsAdministrator = c.administrator;
        // Counted anew for each case, since the cases that add a name leave their row in the list
        // for the later ones.
        const qint64 before = usersCount("Application Workstation List");
        frmChangeWorkstationName& w = window(c.typed);
        {
            ScriptedBoxes boxes;
            for (auto [answer, text] : c.answers)
                boxes.answer(answer, text);
            w.ChangeWorkstationName();
        }
        EXPECT_EQ(loaded(), !c.saved);
        EXPECT_EQ(RegisteredWorkstationName(), c.saved ? c.typed : QStringLiteral("WS1"));
        EXPECT_EQ(usersCount("Application Workstation List"), before + (c.rowAdded ? 1 : 0));
        if (c.rowAdded) {
            EXPECT_EQ(rowsNamed(c.typed), 1);
            const db::Value active = usersValue(
                QStringLiteral("SELECT [Active] + [Allow Access] FROM [Application Workstation List] WHERE [Workstation Name] = ?"),
                {db::Value(c.typed)});
            // Each flag counts as 1, so the sum is 2 only when the new workstation is both active
            // and allowed.
            EXPECT_EQ(active.toLong(), 2);
            EXPECT_EQ(usersValue(QStringLiteral("SELECT [Created By] FROM [Application Workstation List] WHERE [Workstation Name] = ?"),
                                 {db::Value(c.typed)})
                          .toString(),
                      QStringLiteral("ANN"));
        }
        if (loaded())
            w.unload();
        // A new name reaches the registered setting only; the running session goes on under the
        // name it was started with.
        EXPECT_EQ(core::session().CurrentWorkstationName, QStringLiteral("WS1")) << "the session keeps its name";
    }
}

TEST_P(WorkstationNameTest, TheLabelsSayWhatIsListed)
{
    // WS4 is registered but has no row, as the list holds only WS1. The label must therefore say
    // that the name is not set up.
    SaveWorkstationName(QStringLiteral("WS4"));
    frmChangeWorkstationName& w = window(QStringLiteral("WS4"));
    EXPECT_EQ(w.lblNetworkName->text(), QStringLiteral("Computer Name: ") + core::GetComputerNameText());
    EXPECT_EQ(w.txtWorkstation->text(), QStringLiteral("WS4"));
    EXPECT_EQ(w.lblComputerName->text(), QStringLiteral("(Workstation name NOT set up in Workstations)"));
    EXPECT_EQ(w.lblAvailability->text(), QStringLiteral("(Computer name NOT set up in Workstations)"));
    w.txtWorkstation->setText(QStringLiteral("ws1"));
    // Typing alone does not update the label, leaving the box does. "ws1" finds the listed WS1 in
    // spite of its case.
    w.txtWorkstation_LostFocus();
    EXPECT_EQ(w.lblComputerName->text(), QStringLiteral("(Workstation name already set up in Workstations)"));
    // The labels are filled at load, so the window must be unloaded before it can show what a user
    // who is no administrator gets.
    w.unload();

    core::session().IsAdministrator = false;
    frmChangeWorkstationName& other = window(QStringLiteral("WS4"));
    EXPECT_EQ(other.lblAvailability->text(), QString()) << "only administrators see the list's answers at load";
    other.unload();
}

INSTANTIATE_USERS_FILE_TESTS(PasswordChangeTest);
INSTANTIATE_USERS_FILE_TESTS(WorkstationNameTest);

} // namespace
