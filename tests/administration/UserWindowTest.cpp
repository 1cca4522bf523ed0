// The user window: the new row, the stamps, the password box, the claim and
// the last-administrator rules.
#include "AdminTest.h"

#include "administration/UserMaint.h"
#include "platform/base/PasswordHash.h"
#include "platform/ui/MsgBox.h"
#include "startup/LogonCheck.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

using administration::UserMaint;
using namespace admintest;

namespace {

// Works the user window as a user would, through its boxes, ticks and buttons, and then reads the
// row back from the table. Tests open the window, change widgets and end with OkButton_Click or
// CancelButton_Click; whether the form is still loaded afterwards tells an accepted OK from a
// refused one. The focus helper sends the focus-out event straight to a widget, so the lost-focus
// rule runs without real keyboard focus. Message boxes are answered by a ScriptedBoxes placed
// around the step that raises them.
class UserWindowTest : public UsersTest {
protected:
    static void leave(QWidget* box)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(box, &out);
    }
    bool loaded() const { return ui::isLoaded(QStringLiteral("UserMaint")); }
};

TEST_P(UserWindowTest, AddThenCancelLeavesNoRowAndOkStampsOnlyTheCreator)
{
    // An ID of -1 with the second argument true asks for a new user. The row exists from this
    // moment, so OK later updates it and Cancel has to delete it again.
    UserMaint* w = open<UserMaint>(-1, true);
    ASSERT_NE(w, nullptr);
    const int id = w->DataID();
    EXPECT_GT(id, 1);
    EXPECT_EQ(usersCount("Application User List"), 2) << "the row is written at once";
    EXPECT_FALSE(userCell("Allow Access", id).toBool());
    EXPECT_FALSE(userCell("Administrator", id).toBool());
    // The creator is stamped by OK, not when the row is first written.
    EXPECT_TRUE(userCell("Created By", id).isNull());
    w->CancelButton_Click();
    EXPECT_FALSE(loaded());
    EXPECT_EQ(usersCount("Application User List"), 1);

    w = open<UserMaint>(-1, true);
    ASSERT_NE(w, nullptr);
    const int bob = w->DataID();
    w->Text2->setText(QStringLiteral("BOB"));
    typeInto(w->Text3, QStringLiteral("Secret1"));
    w->Check1->setChecked(true);
    w->Check2->setChecked(true);
    w->OkButton_Click();
    EXPECT_FALSE(loaded());
    EXPECT_EQ(userCell("User Name", bob).toString(), QStringLiteral("BOB"));
    EXPECT_EQ(userCell("Created By", bob).toString(), QStringLiteral("ANN"));
    EXPECT_EQ(userCell("Date Created", bob).toDateTime(), kNow);
    // The first OK on a new row counts as its creation, so the update stamps stay null until a
    // later edit.
    EXPECT_TRUE(userCell("Updated By", bob).isNull());
    EXPECT_TRUE(userCell("Last Updated", bob).isNull());
    EXPECT_TRUE(userCell("Allow Access", bob).toBool());
    EXPECT_TRUE(userCell("Administrator", bob).toBool());

    // an existing user: only the update stamps
    platform::clock().fixNow(kNow.addDays(1));
    // The clock now stands one day later, so the two dates cannot be confused: Last Updated must
    // become kNow plus one day while Date Created stays at kNow.
    w = open<UserMaint>(bob);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->Label4[0]->text(), QStringLiteral("ANN"));
    w->Text2->setText(QStringLiteral("BOBBY"));
    w->OkButton_Click();
    EXPECT_EQ(userCell("Updated By", bob).toString(), QStringLiteral("ANN"));
    EXPECT_EQ(userCell("Last Updated", bob).toDateTime(), kNow.addDays(1));
    EXPECT_EQ(userCell("Date Created", bob).toDateTime(), kNow);
}

TEST_P(UserWindowTest, ThePasswordIsStoredAsItsHashAndNeverShown)
{
    // Three kinds of stored password: a hash, a plain value and none at all.
    const int bob = addUser("BOB", true, false, db::Value(platform::hashPassword(QStringLiteral("Secret1"))));
    const int carl = addUser("CARL", true, false, db::Value(QStringLiteral("ab"))); // an older plain value
    const int dora = addUser("DORA", true, false);

    struct Case {
        const char* name;
        int user;
        // An empty function means that the box is left untouched.
        std::function<void(QLineEdit*)> act;
        // what the stored value proves afterwards ("" for none: Null)
        const char* proves;
    };
    // The cases run in order on the same three rows, so one case starts from what an earlier one
    // stored: DORA gets "dora" first, and the long password then replaces it.
    const std::vector<Case> cases = {
        {"left as it is keeps the stored hash", bob, {}, "SECRET1"},
        {"left as it is keeps an older plain value", carl, {}, "AB"},
        {"typing replaces it", bob, [](QLineEdit* b) { typeInto(b, QStringLiteral("new")); }, "NEW"},
        {"emptying removes it", bob,
         [](QLineEdit* b) {
             b->selectAll();
             key(b, Qt::Key_Backspace);
         },
         ""},
        {"a user without a password gets one", dora, [](QLineEdit* b) { typeInto(b, QStringLiteral("dora")); }, "DORA"},
        // stored as a hash: the box takes what New Installation and the logon take
        {"a long password is kept whole", dora, [](QLineEdit* b) { typeInto(b, QStringLiteral("Birch-Lantern-42")); },
         "BIRCH-LANTERN-42"},
        {"a long one replaces a stored one whole", bob,
         [](QLineEdit* b) { typeInto(b, QStringLiteral("Birch-Lantern-42-and-more")); }, "BIRCH-LANTERN-42-AND-MORE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read before the window opens, to compare with what OK leaves behind.
        const db::Value before = userCell("Password", c.user);
        UserMaint* w = open<UserMaint>(c.user);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->Text3->echoMode(), QLineEdit::Password);
        if (!before.isNull()) {
            EXPECT_FALSE(w->Text3->text().contains(before.toString()));
            // The length must not depend on the password: CARL's two characters and BOB's hash
            // both show as eight.
            EXPECT_EQ(w->Text3->text().size(), 8) << "one placeholder whatever the password";
        } else {
            EXPECT_TRUE(w->Text3->text().isEmpty());
        }
        if (c.act)
            c.act(w->Text3);
        w->OkButton_Click();
        ASSERT_FALSE(loaded());
        const db::Value stored = userCell("Password", c.user);
        // The placeholder must never be saved as if it were typed. An untouched box leaves the
        // stored value exactly as it was, so CARL's plain value is not turned into a hash either.
        if (!c.act)
            EXPECT_EQ(stored, before);
        if (QString::fromLatin1(c.proves).isEmpty()) {
            EXPECT_TRUE(stored.isNull());
        } else {
            // The proof is tried in lower case to show that case does not matter: the hash was
            // made from "Secret1", and "secret1" must still match it.
            EXPECT_TRUE(startup::PasswordProves(stored, QString::fromLatin1(c.proves).toLower()));
            EXPECT_FALSE(startup::PasswordProves(stored, QStringLiteral("wrong")));
            // Guards against cutting at eight characters, the length of the placeholder: for
            // "birch-lantern-42" the beginning "birch-la" alone must not be accepted.
            if (qstrlen(c.proves) > 8) {
                EXPECT_FALSE(startup::PasswordProves(stored, QString::fromLatin1(c.proves).left(8))) << "not shortened";
            }
            // Limited to cases that typed something, since an untouched plain value rightly stays
            // plain.
            if (c.act)
                EXPECT_TRUE(platform::isPasswordHash(stored.toString())) << "whatever the window stores is a hash";
        }
    }
}

TEST_P(UserWindowTest, AUserBeingChangedElsewhereIsShownReadOnly)
{
    const int bob = addUser("BOB", true, false);
    auto editing = editElsewhere("Application User List", bob, "User Name", db::Value("BOB"));
    UserMaint* w = openChangedElsewhere<UserMaint>(bob);
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->editable());
    // Asks for visibility relative to the window, so the answer does not depend on whether the
    // window itself is on screen.
    EXPECT_FALSE(w->OkButton->isVisibleTo(w));
    EXPECT_FALSE(w->Text2->isEnabled());
    EXPECT_FALSE(w->Check2->isEnabled());
    w->CancelButton_Click();
    EXPECT_FALSE(loaded());
    editing->end();

    // once the other edit ended, the row is this window's
    w = open<UserMaint>(bob);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->editable());
    w->CancelButton_Click();
}

TEST_P(UserWindowTest, OneAdministratorWithAccessAlwaysRemains)
{
    enum Outcome {
        Saved, // the change is written
        TickedAgain, // leaving the box put the tick back; OK writes nothing new
        Refused, // OK refused: the window stays open
    };
    struct Case {
        const char* name;
        std::function<void()> arrange; // other users
        std::function<void(UserMaint&)> act;
        Outcome outcome;
    };
    // Leaving the box triggers the rule at once, so the tick is back before OK is pressed and OK
    // then succeeds.
    auto uncheckAdministratorAndLeave = [](UserMaint& w) {
        w.Check2->setChecked(false);
        leave(w.Check2);
    };
    // Changing the tick in code sends no focus-out event. This stands for pressing Enter without
    // leaving the box, where OK itself has to catch the missing administrator.
    auto uncheckAdministrator = [](UserMaint& w) { w.Check2->setChecked(false); };
    auto clearAccess = [](UserMaint& w) { w.Check1->setChecked(false); };
    // Another user counts as a remaining administrator when both flags are set; one flag alone
    // changes nothing for ANN. The last case gives the other administrator the name ANN as well,
    // so the two have to be told apart by something other than the name.
    const std::vector<Case> cases = {
        {"leaving the box of the only administrator", {}, uncheckAdministratorAndLeave, TickedAgain},
        {"Enter on OK without leaving the box", {}, uncheckAdministrator, Refused},
        {"clearing Allow Access", {}, clearAccess, Refused},
        {"another administrator without access does not count", [this] { addUser("BOB", false, true); },
         uncheckAdministratorAndLeave, TickedAgain},
        {"another user with access who is no administrator does not count", [this] { addUser("BOB", true, false); }, clearAccess,
         Refused},
        {"two administrators: the flag may go", [this] { addUser("BOB", true, true); }, uncheckAdministratorAndLeave, Saved},
        {"two administrators: access may go", [this] { addUser("BOB", true, true); }, clearAccess, Saved},
        {"the other administrator has the same name", [this] { addUser("ANN", true, true); }, uncheckAdministrator, Saved},
    };
    const int ann = core::session().CurrentUserID;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A saved case has taken a flag from ANN, so other users are removed and both her flags
        // restored before the next one. Her ID stays that of the session.
        execUsers(QStringLiteral("DELETE * FROM [Application User List] WHERE [ID] <> ?"), {db::Value(ann)});
        execUsers(QStringLiteral("UPDATE [Application User List] SET [Allow Access] = TRUE, [Administrator] = TRUE"));
        // Calling an empty std::function would throw, so the cases without other users skip this.
        if (c.arrange)
            c.arrange();
        UserMaint* w = open<UserMaint>(ann);
        ASSERT_NE(w, nullptr);
        {
            ScriptedBoxes boxes;
            // One box serves both outcomes: for TickedAgain it comes on leaving the box, for
            // Refused on OK.
            if (c.outcome != Saved)
                boxes.answer(ui::vbOK, "Must have at least one administrator on file.");
            c.act(*w);
            w->OkButton_Click();
        }
        EXPECT_EQ(loaded(), c.outcome == Refused) << "a refused OK keeps the window open";
        // Both flags are needed: after access is cleared with a second administrator present,
        // Administrator is still true but ANN no longer counts.
        const bool stillAdministrator = userCell("Administrator", ann).toBool() && userCell("Allow Access", ann).toBool();
        EXPECT_EQ(stillAdministrator, c.outcome != Saved);
        // A refused window would still be open when the next case opens its own.
        if (loaded())
            w->CancelButton_Click();
    }
}

TEST_P(UserWindowTest, TheLostFocusRulePutsTheTickBackAndLeavesOthersAlone)
{
    const int bob = addUser("BOB", true, false);
    UserMaint* w = open<UserMaint>(core::session().CurrentUserID);
    ASSERT_NE(w, nullptr);
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "Must have at least one administrator on file.");
        w->Check2->setChecked(false);
        leave(w->Check2);
        EXPECT_TRUE(w->Check2->isChecked());
    }
    w->CancelButton_Click();

    // a user who is no administrator: nothing to check
    w = open<UserMaint>(bob);
    ASSERT_NE(w, nullptr);
    w->Check2->setChecked(true);
    w->Check2->setChecked(false);
    // No box is scripted, because BOB's stored row never had the flag: ticking and clearing it
    // within one visit takes no administrator away.
    leave(w->Check2);
    w->OkButton_Click();
    EXPECT_FALSE(loaded());
}

TEST_P(UserWindowTest, AFailedWriteKeepsTheWindowOpenWithTheEdits)
{
    const int bob = addUser("BOB", true, false);
    UserMaint* w = open<UserMaint>(bob);
    ASSERT_NE(w, nullptr);
    // The trigger makes each update of the table fail. It is created once the window is open, so
    // the first thing to meet it is the write done by OK.
    execUsers(QStringLiteral("CREATE TRIGGER refuse_users BEFORE UPDATE ON [Application User List] "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    w->Text2->setText(QStringLiteral("ROBERT"));
    {
        ScriptedBoxes boxes;
        boxes.answer(ui::vbOK, "** Update Failed **");
        boxes.answer(ui::vbOK, "Nothing was saved.");
        w->OkButton_Click();
    }
    ASSERT_TRUE(loaded());
    EXPECT_EQ(w->Text2->text(), QStringLiteral("ROBERT"));
    EXPECT_EQ(userCell("User Name", bob).toString(), QStringLiteral("BOB"));

    execUsers(QStringLiteral("DROP TRIGGER refuse_users"));
    // The same window saves on a second try without retyping, which shows that the failed write
    // left it usable.
    w->OkButton_Click();
    EXPECT_FALSE(loaded());
    EXPECT_EQ(userCell("User Name", bob).toString(), QStringLiteral("ROBERT"));
}

INSTANTIATE_USERS_FILE_TESTS(UserWindowTest);

} // namespace
