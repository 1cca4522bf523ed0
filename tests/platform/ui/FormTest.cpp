/*
 * Checks how forms are created on first use, kept in load order, asked before they unload,
 * reported to hooks and driven by keys, focus changes and errors. The test forms write each step
 * of an unload to a shared journal, and so does the closing hook, so one comparison covers the
 * order across several windows. An unloaded form leaves the registry at once but is destroyed by a
 * later deferred delete. A test that needs it gone must therefore run those deletes first, and
 * must not touch its reference afterwards.
 */
#include "platform/db/Error.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace ui;
using ::testing::ElementsAre;

namespace {

// What the windows and the hooks did, in order.
QStringList& journal()
{
    static QStringList j;
    return j;
}

// The reasons of every queryUnload, also of windows already gone.
QList<int>& reasonLog()
{
    // Kept outside the forms because a form's own list dies with it. The close button test reads
    // this one after the event loop may have deleted the window.
    static QList<int> r;
    return r;
}

// Stands in for a real window: it answers queryUnload as the test tells it to and records what it
// was asked.
class TestForm : public Form {
public:
    using Form::Form;
    // Set to true, it makes queryUnload return false, which keeps the form loaded.
    bool refuse = false;
    QList<int> reasons;
    int activations = 0;

protected:
    bool queryUnload(CloseReason reason) override
    {
        // Recorded before the answer is given, so a refused attempt leaves its reason and its
        // journal line too.
        reasons << reason;
        reasonLog() << reason;
        journal() << objectName() + QStringLiteral(".queryUnload");
        return !refuse;
    }
    // Reached only after queryUnload has agreed; a refused unload leaves no ".unload" line.
    void onUnload() override { journal() << objectName() + QStringLiteral(".unload"); }
    void onActivate() override { ++activations; }
};

// Each form is a class of its own because form<T>() keeps one instance per type. The string
// becomes the object name by which isLoaded and loadedForm find it, so it has to match the names
// used in the tests.
class frmClientMaint : public TestForm {
public:
    frmClientMaint() : TestForm(QStringLiteral("frmClientMaint")) {}
};
class frmCaseMaint : public TestForm {
public:
    frmCaseMaint() : TestForm(QStringLiteral("frmCaseMaint")) {}
};
class frmMessage : public TestForm {
public:
    frmMessage() : TestForm(QStringLiteral("frmMessage")) {}
};

// Keeps the order of the registry and gives readable names instead of addresses when a comparison
// fails.
QStringList names(const std::vector<Form*>& forms)
{
    QStringList out;
    for (Form* f : forms)
        out << f->objectName();
    return out;
}

// A null receiver means the pending deletes of all objects. The tests call this themselves because
// they do not return to an event loop, where Qt would normally carry them out. References to
// unloaded forms dangle afterwards.
void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

class FormTest : public ::testing::Test {
protected:
    // Runs anew for each test, so no test sees the entries of an earlier one, and a closing hook
    // that a test put in its place is replaced again.
    FormTest()
    {
        journal().clear();
        reasonLog().clear();
        // Visibility is part of the text to prove that the window is hidden only after the hook
        // has run.
        setClosingHook([](Form& f) {
            // the closing window still counts as loaded while the hook runs
            journal() << QStringLiteral("hook(%1, loaded %2, %3)")
                             .arg(f.objectName())
                             .arg(loadedForms().size())
                             .arg(f.isVisible() ? QStringLiteral("visible") : QStringLiteral("hidden"));
        });
    }
};

} // namespace

TEST_F(FormTest, OneInstancePerClassCreatedHiddenAndFoundByName)
{
    auto& client = form<frmClientMaint>();
    EXPECT_EQ(&form<frmClientMaint>(), &client);
    EXPECT_FALSE(client.isVisible());
    auto& kase = form<frmCaseMaint>();
    // The two classes are unrelated apart from their base, so the addresses are compared as Form
    // pointers.
    EXPECT_NE(static_cast<Form*>(&kase), static_cast<Form*>(&client));
    EXPECT_THAT(names(loadedForms()), ElementsAre("frmClientMaint", "frmCaseMaint"));
    EXPECT_TRUE(isLoaded(QStringLiteral("frmClientMaint")));
    EXPECT_FALSE(isLoaded(QStringLiteral("frmAgencyMaint")));
    EXPECT_EQ(loadedForm(QStringLiteral("frmCaseMaint")), &kase);
    // Unlike form<T>(), findForm only looks: no frmMessage turns up in the list checked further
    // down.
    EXPECT_EQ(findForm<frmMessage>(), nullptr);

    // A QPointer turns null when its object is destroyed, which tells "unloaded" apart from
    // "deleted".
    QPointer<Form> old = &client;
    ASSERT_TRUE(client.unload());
    EXPECT_FALSE(isLoaded(QStringLiteral("frmClientMaint")));
    EXPECT_EQ(findForm<frmClientMaint>(), nullptr);
    // Created while the old form still waits for its delete, so the two cannot share an address.
    // After a flush the old pointer would be null and the comparison would prove nothing.
    auto& fresh = form<frmClientMaint>();
    EXPECT_NE(static_cast<Form*>(&fresh), old.data());
    // A form loaded again goes to the end: it was first before, and now follows frmCaseMaint.
    EXPECT_THAT(names(loadedForms()), ElementsAre("frmCaseMaint", "frmClientMaint"));
    flushDeletes();
    EXPECT_TRUE(old.isNull());
}

TEST_F(FormTest, UnloadRunsQueryUnloadThenTheHandlerThenTheHook)
{
    auto& a = form<frmClientMaint>();
    a.show();
    // A second form makes the count in the hook's line meaningful: 2 means the closing form is
    // still included.
    form<frmCaseMaint>();
    ASSERT_TRUE(a.unload());
    EXPECT_THAT(journal(), ElementsAre("frmClientMaint.queryUnload", "frmClientMaint.unload",
                                       "hook(frmClientMaint, loaded 2, visible)"));
    EXPECT_FALSE(a.isVisible());
    // vbFormCode is the reason when unload() is called without one. The form can still be read
    // here because its delete is pending.
    EXPECT_THAT(a.reasons, ElementsAre(vbFormCode));
    // unloading again is harmless
    journal().clear();
    // The second call reports success but asks nothing and runs neither the handler nor the hook,
    // as the empty journal shows.
    EXPECT_TRUE(a.unload());
    EXPECT_TRUE(journal().isEmpty());
}

TEST_F(FormTest, QueryUnloadCanRefuseWithTheReason)
{
    auto& a = form<frmClientMaint>();
    a.refuse = true;
    // A hidden form may refuse as well. The journal ends at queryUnload, so a refusal stops both
    // the handler and the hook.
    EXPECT_FALSE(a.unload(vbAppTaskManager));
    EXPECT_TRUE(isLoaded(QStringLiteral("frmClientMaint")));
    EXPECT_THAT(journal(), ElementsAre("frmClientMaint.queryUnload"));

    a.show();
    a.close(); // a close request is the user's
    EXPECT_TRUE(isLoaded(QStringLiteral("frmClientMaint")));
    EXPECT_TRUE(a.isVisible());
    EXPECT_THAT(a.reasons, ElementsAre(vbAppTaskManager, vbFormControlMenu));

    a.refuse = false;
    EXPECT_TRUE(a.unload());
    EXPECT_FALSE(isLoaded(QStringLiteral("frmClientMaint")));
}

TEST_F(FormTest, UnloadAllFormsCallsTheHookForEachInLoadOrder)
{
    form<frmClientMaint>().show();
    form<frmMessage>(); // hidden windows are loaded too
    form<frmCaseMaint>().show();
    int ends = 0;
    // Counts how often the hook for "all unloaded" runs: once after three forms, not once for
    // each.
    setAllUnloadedHook([&ends] { ++ends; });
    EXPECT_TRUE(unloadAllForms());
    // The loaded counts fall 3, 2, 1 because each form has left the registry before the next one's
    // hook runs.
    EXPECT_THAT(journal(), ElementsAre("frmClientMaint.queryUnload", "frmClientMaint.unload",
                                       "hook(frmClientMaint, loaded 3, visible)", "frmMessage.queryUnload",
                                       "frmMessage.unload", "hook(frmMessage, loaded 2, hidden)",
                                       "frmCaseMaint.queryUnload", "frmCaseMaint.unload",
                                       "hook(frmCaseMaint, loaded 1, visible)"));
    EXPECT_TRUE(loadedForms().empty());
    EXPECT_EQ(ends, 1);
}

TEST_F(FormTest, UnloadAllFormsLeavesARefusingWindowAndGoesOn)
{
    form<frmClientMaint>().refuse = true;
    form<frmCaseMaint>();
    // One refusal makes the result false, yet frmCaseMaint, loaded after the refusing form, is
    // still unloaded.
    EXPECT_FALSE(unloadAllForms(vbAppWindows));
    EXPECT_THAT(names(loadedForms()), ElementsAre("frmClientMaint"));
    // form<T>() returns the form that refused, since it is still loaded; a new instance would have
    // an empty list of reasons.
    EXPECT_THAT(form<frmClientMaint>().reasons, ElementsAre(vbAppWindows));
}

TEST_F(FormTest, TheHookMayUnloadOtherWindows)
{
    // as the closing hook does with the hidden windows when the last visible one closes
    form<frmMessage>();
    form<frmCaseMaint>().show();
    // Takes the place of the fixture's hook. Unloading frmMessage calls it again from within
    // itself, and the name check ends that recursion after one level. The closing form must be
    // skipped because it is still in the list.
    setClosingHook([](Form& f) {
        journal() << QStringLiteral("hook(%1)").arg(f.objectName());
        if (f.objectName() == QLatin1String("frmCaseMaint"))
            for (Form* other : loadedForms())
                if (other != &f && !other->isVisible()) {
                    other->show();
                    other->unload();
                }
    });
    form<frmCaseMaint>().unload();
    // The whole unload of frmMessage comes after "hook(frmCaseMaint)", because it happens inside
    // that hook.
    EXPECT_THAT(journal(), ElementsAre("frmCaseMaint.queryUnload", "frmCaseMaint.unload", "hook(frmCaseMaint)",
                                       "frmMessage.queryUnload", "frmMessage.unload", "hook(frmMessage)"));
    EXPECT_TRUE(loadedForms().empty());
}

TEST_F(FormTest, TheCloseButtonUnloadsUnlessDisabled)
{
    auto& a = form<frmClientMaint>();
    a.show();
    // The native window exists only once the form has been shown, and the next line dereferences
    // it.
    ASSERT_NE(a.windowHandle(), nullptr);
    a.windowHandle()->close(); // as the window manager asks
    QCoreApplication::processEvents(); // may delete the unloaded window
    EXPECT_FALSE(isLoaded(QStringLiteral("frmClientMaint")));
    // Read from the shared log because the form may be gone by now.
    EXPECT_THAT(reasonLog(), ElementsAre(vbFormControlMenu));

    auto& b = form<frmCaseMaint>();
    b.show();
    b.setCloseButtonDisabled(true);
    // Changing the flags of a visible window hides it in Qt, so this checks that it was shown
    // again.
    EXPECT_TRUE(b.isVisible());
    EXPECT_FALSE(b.windowFlags() & Qt::WindowCloseButtonHint);
    b.windowHandle()->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(isLoaded(QStringLiteral("frmCaseMaint")));
    EXPECT_TRUE(b.isVisible());
    // The request is dropped before queryUnload, so the form is not even asked.
    EXPECT_TRUE(b.reasons.isEmpty());
    // the window's own buttons still unload it
    EXPECT_TRUE(b.unload());
}

TEST_F(FormTest, EnterAndEscapePressTheDefaultAndCancelButtons)
{
    auto& a = form<frmClientMaint>();
    auto* ok = new QPushButton(QStringLiteral("&OK"), &a);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), &a);
    int oks = 0, cancels = 0;
    QObject::connect(ok, &QPushButton::clicked, [&oks] { ++oks; });
    QObject::connect(cancel, &QPushButton::clicked, [&cancels] { ++cancels; });
    a.setDefaultButton(ok);
    a.setCancelButton(cancel);
    // Sends the key straight to the form, whatever has the focus, and returns once it is handled.
    // That works without showing the window.
    auto press = [&a](int key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(&a, &e);
    };
    // The form has not been shown yet and the buttons still react, so their visibility has to be
    // judged relative to the form; a plain isVisible() would be false here.
    press(Qt::Key_Return);
    press(Qt::Key_Escape);
    press(Qt::Key_Enter);
    EXPECT_EQ(oks, 2);
    EXPECT_EQ(cancels, 1);
    // A disabled default button and a missing cancel button both leave their key without effect,
    // so the counts stay at 2 and 1.
    ok->setEnabled(false);
    a.setCancelButton(nullptr);
    press(Qt::Key_Return);
    press(Qt::Key_Escape);
    EXPECT_EQ(oks, 2);
    EXPECT_EQ(cancels, 1);

    // a default button out of sight (itself or the frame it sits in) is never pressed unseen
    auto* frame = new QWidget(&a);
    auto* proceed = new QPushButton(QStringLiteral("&Proceed"), frame);
    int proceeds = 0;
    QObject::connect(proceed, &QPushButton::clicked, [&proceeds] { ++proceeds; });
    a.setDefaultButton(proceed);
    a.show();
    press(Qt::Key_Return);
    EXPECT_EQ(proceeds, 1);
    // First the frame is hidden while the button itself is not, then the other way round. Neither
    // press counts, so the total stays at the 1 from before.
    frame->hide();
    press(Qt::Key_Return);
    frame->show();
    proceed->hide();
    press(Qt::Key_Enter);
    EXPECT_EQ(proceeds, 1);
}

// Keys pressed on the focused controls of a shown, active window.
TEST_F(FormTest, EnterOnACheckBoxPressesTheDefaultButtonAndSpaceTogglesIt)
{
    auto& a = form<frmClientMaint>();
    auto* ok = new QPushButton(QStringLiteral("&OK"), &a);
    auto* other = new QPushButton(QStringLiteral("&Print"), &a);
    auto* check = new QCheckBox(QStringLiteral("Data Initialized?"), &a);
    auto* option = new QRadioButton(QStringLiteral("Active Only"), &a);
    auto* notes = new QPlainTextEdit(&a);
    check->setChecked(true);
    int oks = 0, others = 0;
    QObject::connect(ok, &QPushButton::clicked, [&oks] { ++oks; });
    QObject::connect(other, &QPushButton::clicked, [&others] { ++others; });
    a.setDefaultButton(ok);
    a.show();
    a.activateWindow();
    // Keyboard focus needs an active window; without this wait the focus check in the loop could
    // fail.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&a));

    // The expected values are running totals after the key, not changes, so the rows depend on
    // their order. Row five expects 3 for oks: two from Enter on the check box and one from the
    // radio button.
    struct Case {
        QWidget* focus;
        int key;
        int oks, others;
        bool checked;
    };
    const Case cases[] = {
        {check, Qt::Key_Return, 1, 0, true},  // Enter on a check box: OK, the box as it was
        {check, Qt::Key_Enter, 2, 0, true},   // the keypad's Enter too
        {check, Qt::Key_Space, 2, 0, false},  // Space toggles it
        {check, Qt::Key_Space, 2, 0, true},
        {option, Qt::Key_Return, 3, 0, true}, // an option button the same
        {other, Qt::Key_Return, 3, 1, true},  // a push button with the focus is pressed itself
        {notes, Qt::Key_Return, 3, 1, true},  // a multi-line box keeps Enter for its text
    };
    for (const Case& c : cases) {
        c.focus->setFocus();
        // Stops the test rather than sending the key to a control that did not get the focus.
        ASSERT_EQ(QApplication::focusWidget(), c.focus);
        QTest::keyClick(c.focus, Qt::Key(c.key));
        EXPECT_EQ(oks, c.oks) << c.focus->metaObject()->className() << ' ' << c.key;
        EXPECT_EQ(others, c.others) << c.focus->metaObject()->className() << ' ' << c.key;
        EXPECT_EQ(check->isChecked(), c.checked) << c.focus->metaObject()->className() << ' ' << c.key;
    }
    // Exactly one line break shows that the editor received Enter once, besides the default button
    // not being pressed.
    EXPECT_EQ(notes->toPlainText(), QStringLiteral("\n"));
}

// An error that leaves an event handler is shown through the one error
// message, and the window it happened in stays as it was.
TEST_F(FormTest, AnErrorLeavingAnEventHandlerIsShownAndTheWindowStays)
{
    auto& a = form<frmClientMaint>();
    auto* button = new QPushButton(QStringLiteral("&Auto Assign"), &a);
    auto* check = new QCheckBox(QStringLiteral("Auto Assign File Numbers"), &a);
    QObject::connect(button, &QPushButton::clicked, [] {
        throw db::DbError(db::err::Busy, QStringLiteral("database is locked"));
    });
    QObject::connect(check, &QCheckBox::clicked, [] { throw std::runtime_error("out of range"); });
    a.setDefaultButton(button);
    a.show();
    a.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&a));
    {
        ScriptedBoxes boxes;
        // Answers are queued before the clicks, one for each message in turn: the mouse click on
        // the button, Enter on it, then the click on the check box.
        boxes.answer(ui::vbOK, "Error #-2147467259 has occurred.");
        boxes.answer(ui::vbOK, "database is locked");
        boxes.answer(ui::vbOK, "out of range");
        QTest::mouseClick(button, Qt::LeftButton);
        button->setFocus();
        QTest::keyClick(button, Qt::Key_Return);
        QTest::mouseClick(check, Qt::LeftButton);
        EXPECT_EQ(boxes.shown().at(0).style, int(ui::vbCritical));
        EXPECT_EQ(boxes.texts().at(0),
                  "Error #-2147467259 has occurred.\n\ndatabase is locked\n\nContact your System Administrator.");
    }
    EXPECT_TRUE(a.isLoaded());
    EXPECT_TRUE(a.isVisible());
    // QCheckBox changes its state before it emits clicked(), so the exception comes too late to
    // undo it.
    EXPECT_TRUE(check->isChecked()) << "the click's own work is done";
}

TEST_F(FormTest, ActivateWhenTheActiveWindowChangesBetweenWindows)
{
    auto& a = form<frmClientMaint>();
    auto& b = form<frmCaseMaint>();
    a.show();
    b.show();
    QApplication::setActiveWindow(&a);
    QApplication::setActiveWindow(&b);
    QApplication::setActiveWindow(&a);
    // The sequence a, b, a gives two activations for the first form and one for the second.
    EXPECT_EQ(a.activations, 2);
    EXPECT_EQ(b.activations, 1);
    // the program losing and regaining the focus to the same window is no activation
    QApplication::setActiveWindow(nullptr);
    QApplication::setActiveWindow(&a);
    EXPECT_EQ(a.activations, 2);
}

TEST_F(FormTest, ShowModalReturnsWhenTheWindowUnloads)
{
    auto& a = form<frmClientMaint>();
    QPointer<Form> guard(&a);
    // Set up before showModal(), which blocks until the form unloads. The modal state is checked
    // in here because it exists only while that call is running.
    QTimer::singleShot(20, &a, [&a] {
        EXPECT_TRUE(a.isVisible());
        EXPECT_EQ(a.windowModality(), Qt::ApplicationModal);
        a.unload();
    });
    a.showModal();
    EXPECT_FALSE(isLoaded(QStringLiteral("frmClientMaint")));
    // The form is reached only through the QPointer from here on, since this destroys it.
    flushDeletes();
    EXPECT_TRUE(guard.isNull());
}

TEST_F(FormTest, BringToFrontRestoresAMinimisedWindow)
{
    auto& a = form<frmClientMaint>();
    a.showMinimized();
    bringToFront(a);
    EXPECT_TRUE(a.isVisible());
    EXPECT_FALSE(a.isMinimized());
    auto& b = form<frmCaseMaint>();
    bringToFront(b); // a hidden window is shown
    EXPECT_TRUE(b.isVisible());
}

TEST_F(FormTest, WindowsStillLoadedAtTheEndOfATestGoWithTheContext)
{
    // nothing to assert: the sanitizer's leak check fails the run when they stay
    form<frmClientMaint>().show();
    // Unloaded with its delete still pending, while the form above stays loaded, so both states
    // are left for the cleanup.
    form<frmCaseMaint>().unload();
}
