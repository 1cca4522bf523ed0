/*
 * Checks message and input boxes both as answered by a script and as real Qt dialogs. In the
 * scripted tests answers are queued first, MsgBox or InputBox takes the next one, and the script
 * records what was asked for later comparison. The script lives in the application context and is
 * already active when a test starts, so tests that want a real modal box deactivate it, then
 * arrange their key press or click before the call that blocks.
 */
#include "platform/ui/MsgBox.h"
#include "ModalDriver.h"
#include "platform/base/AppContext.h"
#include "platform/ui/Form.h"
#include "platform/ui/InputBoxDialog.h"
#include "platform/ui/MsgBoxDialog.h"
#include "platform/ui/MsgBoxScript.h"
#include "support/QtPrinters.h"
#include "support/ScriptedBoxes.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gmock/gmock.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

using namespace ui;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

MsgBoxScript& script() { return platform::AppContext::instance().get<MsgBoxScript>(); }

// A script of its own that collects failures instead of failing the test.
struct CollectingScript {
    QStringList failures;
    CollectingScript()
    {
        // The callback keeps a pointer to this object, so it must stay in place and outlive the
        // boxes raised in its test.
        script().activate([this](const QString& f) { failures << f; });
    }
};

} // namespace

TEST(MsgBoxScript, AnswersFromTheQueueAndRecordsEveryBox)
{
    ScriptedBoxes boxes;
    // Answers are used in queue order, so the chain must follow the calls below. The second
    // argument is a part the prompt must contain; the last answer names none and fits whatever
    // prompt comes.
    boxes.answer(vbNo, "delete").input(QStringLiteral("2026-12-24 08:00"), "rebuild").answer(vbOK);

    EXPECT_EQ(MsgBox(QStringLiteral("Do you wish to delete this record?"), vbYesNo | vbQuestion), vbNo);
    EXPECT_EQ(InputBox(QStringLiteral("Enter the date and time you wish the rebuild to begin: "),
                       QStringLiteral("Rebuild Start Time"), QStringLiteral("now")),
              QStringLiteral("2026-12-24 08:00"));
    EXPECT_EQ(MsgBox(QStringLiteral("Done <b>&amp;</b>"), vbOKOnly, QStringLiteral("Posting")), vbOK);

    EXPECT_THAT(boxes.texts(), ElementsAre(HasSubstr("delete"), HasSubstr("rebuild"), "Done <b>&amp;</b>"));
    EXPECT_THAT(boxes.titles(), ElementsAre("Corvane", "Rebuild Start Time", "Posting"));
    ASSERT_EQ(boxes.shown().size(), 3u);
    EXPECT_EQ(boxes.shown()[0].style, vbYesNo | vbQuestion);
    EXPECT_TRUE(boxes.shown()[1].input);
    EXPECT_EQ(boxes.shown()[1].defaultText, QStringLiteral("now"));
}

TEST(MsgBoxScript, UnexpectedBoxesFailAndAnswerAsEscapeWould)
{
    struct Case {
        int style;
        int answer;
    };
    // Escape means Cancel where there is one, No on Yes/No, Abort on Abort/Retry/Ignore and OK
    // when it stands alone. The icon added in the loop must not change that.
    const Case cases[] = {
        {vbOKOnly, vbOK},     {vbOKCancel, vbCancel},    {vbYesNoCancel, vbCancel},
        {vbYesNo, vbNo},      {vbRetryCancel, vbCancel}, {vbAbortRetryIgnore, vbAbort},
    };
    CollectingScript s;
    for (const Case& c : cases)
        EXPECT_EQ(MsgBox(QStringLiteral("surprise"), c.style | vbExclamation), c.answer) << c.style;
    EXPECT_EQ(InputBox(QStringLiteral("surprise input")), QString());
    // Six message boxes and one input box; an unexpected box is still recorded, so shown() counts
    // seven too.
    ASSERT_EQ(s.failures.size(), 7);
    EXPECT_THAT(s.failures.first().toStdString(), HasSubstr("unexpected message box: \"surprise\""));
    EXPECT_THAT(s.failures.last().toStdString(), HasSubstr("unexpected input box"));
    EXPECT_EQ(script().shown().size(), 7u);
}

TEST(MsgBoxScript, MismatchesAreFailures)
{
    CollectingScript s;
    // The entry is used up and its answer returned although "Delete it?" lacks "close"; the
    // mismatch only adds a failure.
    script().expectAnswer(vbYes, QStringLiteral("close"));
    EXPECT_EQ(MsgBox(QStringLiteral("Delete it?"), vbYesNo), vbYes);       // wrong prompt, still answered
    // A Yes/No box cannot return Retry, so the entry is dropped and the box answers as Escape
    // would.
    script().expectAnswer(vbRetry);
    EXPECT_EQ(MsgBox(QStringLiteral("Save it?"), vbYesNo), vbNo);           // no Retry on a Yes/No box
    // The message box must leave this input in the queue: it reports a failure and answers Cancel,
    // and the InputBox call then takes "x" without a failure of its own.
    script().expectInput(QStringLiteral("x"));
    EXPECT_EQ(MsgBox(QStringLiteral("Sure?"), vbOKCancel), vbCancel);       // a message box where input was queued
    EXPECT_EQ(InputBox(QStringLiteral("Name")), QStringLiteral("x"));       // the input still reaches its box
    ASSERT_EQ(s.failures.size(), 3);
    EXPECT_THAT(s.failures[0].toStdString(), HasSubstr("does not contain the expected \"close\""));
    EXPECT_THAT(s.failures[1].toStdString(), HasSubstr("not a button"));
    EXPECT_THAT(s.failures[2].toStdString(), HasSubstr("expected an input box"));
    EXPECT_TRUE(script().unusedAnswers().isEmpty());
}

TEST(ScriptedBoxes, ReportsUnexpectedAndUnusedBoxesToTheTest)
{
    EXPECT_NONFATAL_FAILURE(MsgBox(QStringLiteral("nobody expects this")), "unexpected message box");
    // The unused answer is reported when ScriptedBoxes goes out of scope, so the object needs a
    // block inside the macro for the failure to be caught there. The 6 is vbYes.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedBoxes boxes;
            boxes.answer(vbYes, "Continue");
        },
        "no box used the scripted answer 6 for a prompt containing \"Continue\"");
}

TEST(ScriptedBoxes, ProgramTitleIsTheDefaultTitle)
{
    ScriptedBoxes boxes;
    boxes.answer(vbOK).answer(vbOK);
    MsgBox(QStringLiteral("a"));
    // The title is taken when a box is raised, so the box recorded before this call keeps the old
    // one.
    setProgramTitle(QStringLiteral("Locshift"));
    MsgBox(QStringLiteral("b"));
    EXPECT_THAT(boxes.titles(), ElementsAre("Corvane", "Locshift"));
}

TEST(MsgBoxDialog, ButtonsIconsAndDefaultFollowTheStyle)
{
    struct Case {
        int style;
        QList<QMessageBox::StandardButton> buttons;
        QMessageBox::StandardButton defaultButton;
        QMessageBox::StandardButton escapeButton;
        QMessageBox::Icon icon;
    };
    using B = QMessageBox;
    // The default button is counted by place: vbDefaultButton3 on Yes/No/Cancel is Cancel, and
    // without such a flag it is the first. Escape depends on the set of buttons alone, so vbYesNo
    // | vbCritical has Yes as default but No for Escape.
    const Case cases[] = {
        {vbOKOnly, {B::Ok}, B::Ok, B::Ok, B::NoIcon},
        {vbOKCancel | vbQuestion | vbDefaultButton2, {B::Ok, B::Cancel}, B::Cancel, B::Cancel, B::Question},
        {vbYesNo | vbCritical, {B::Yes, B::No}, B::Yes, B::No, B::Critical},
        {vbYesNoCancel | vbExclamation | vbDefaultButton3, {B::Yes, B::No, B::Cancel}, B::Cancel, B::Cancel, B::Warning},
        {vbRetryCancel | vbInformation, {B::Retry, B::Cancel}, B::Retry, B::Cancel, B::Information},
        {vbAbortRetryIgnore | vbDefaultButton2, {B::Abort, B::Retry, B::Ignore}, B::Retry, B::Abort, B::NoIcon},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QMessageBox> box(createMsgBox(QStringLiteral("<b>x</b>"), c.style, QStringLiteral("T")));
        QList<QMessageBox::StandardButton> buttons;
        for (QAbstractButton* b : box->buttons())
            buttons << box->standardButton(b);
        // Only which buttons exist matters, not the order Qt lists them in, so both lists are
        // sorted.
        std::sort(buttons.begin(), buttons.end());
        auto expected = c.buttons;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(buttons, expected) << c.style;
        EXPECT_EQ(box->standardButton(box->defaultButton()), c.defaultButton) << c.style;
        EXPECT_EQ(box->standardButton(box->escapeButton()), c.escapeButton) << c.style;
        EXPECT_EQ(box->icon(), c.icon) << c.style;
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->text(), QStringLiteral("<b>x</b>"));
        EXPECT_EQ(box->windowTitle(), QStringLiteral("T"));
    }
}

TEST(MsgBoxDialog, LinesBreakAtCarriageReturnsAsWell)
{
    // A CR LF pair is one break: taken as two, it would put an empty line between b and c. Two
    // lone CRs are two breaks, so the empty line between d and e stays.
    std::unique_ptr<QMessageBox> box(createMsgBox(QStringLiteral("a\rb\r\nc\n\nd\r\re"), vbOKOnly, QStringLiteral("T")));
    EXPECT_EQ(box->text(), QStringLiteral("a\nb\nc\n\nd\n\ne"));
}

// A short question under a long title: the box is wide enough for its title
// and a title bar's icon and buttons, so the title is not cut in its middle.
TEST(MsgBoxDialog, WideEnoughForItsTitle)
{
    const QString title = QStringLiteral("Generating Case Document");
    std::unique_ptr<QMessageBox> box(createMsgBox(QStringLiteral("Will you use the resulting document?"), vbYesNo, title));
    // QMessageBox works out its size when shown, so the width is read only after this.
    box->show();
    QFont bold = QApplication::font("QMdiSubWindowTitleBar");
    bold.setBold(true);
    EXPECT_GE(box->width(), QFontMetrics(bold).horizontalAdvance(title) + 150);
}

TEST(MsgBoxShown, EscapeAnswersCancelAndAClickAnswersItsButton)
{
    // With the script active it would answer the call, and no modal box would appear for whenModal
    // to work on.
    script().deactivate();
    // Must be set before MsgBox, which returns only once the box is closed; the handler runs
    // inside that call.
    whenModal([](QWidget* w) {
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &esc);
    });
    EXPECT_EQ(MsgBox(QStringLiteral("Then click OK to continue or click Cancel to quit."), vbOKCancel | vbCritical),
              vbCancel);

    whenModal([](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("a < b & c"));
        EXPECT_EQ(box->windowTitle(), QStringLiteral("Corvane"));
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(MsgBox(QStringLiteral("a < b & c"), vbYesNoCancel), vbNo);
}

TEST(InputBoxShown, OkGivesTheTextAndCancelGivesEmpty)
{
    script().deactivate();
    // The child widgets are looked up by object name, so renaming lblPrompt, txtInput or cmdOK
    // breaks this test.
    whenModal([](QWidget* w) {
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Rebuild Start Time"));
        auto* prompt = w->findChild<QLabel*>(QStringLiteral("lblPrompt"));
        ASSERT_NE(prompt, nullptr);
        EXPECT_EQ(prompt->textFormat(), Qt::PlainText);
        auto* edit = w->findChild<QLineEdit*>(QStringLiteral("txtInput"));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QStringLiteral("12/13/2026"));
        edit->setText(QStringLiteral("12/24/2026 8:00"));
        w->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    EXPECT_EQ(InputBox(QStringLiteral("Enter the date:"), QStringLiteral("Rebuild Start Time"), QStringLiteral("12/13/2026")),
              QStringLiteral("12/24/2026 8:00"));

    // Escape must give neither "typed" nor "default". QString compares null and empty as equal, so
    // the check accepts either.
    whenModal([](QWidget* w) {
        w->findChild<QLineEdit*>(QStringLiteral("txtInput"))->setText(QStringLiteral("typed"));
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(w, &esc);
    });
    EXPECT_EQ(InputBox(QStringLiteral("Name?"), QString(), QStringLiteral("default")), QString());
}

// A box shown while no window of the program is active (from the event loop,
// the desktop's focus elsewhere) stands over the window that was active last,
// so that it never lands behind it.
TEST(MsgBox, ABoxWhileNoWindowIsActiveStandsOverTheWindowActiveLast)
{
    auto* window = new Form(QStringLiteral("frmAsking"));
    window->show();
    window->activateWindow();
    // The window system activates a window some time after the request, and the first box needs it
    // active already.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    {
        ScriptedBoxes boxes;
        boxes.answer(vbOK).answer(vbOK);
        MsgBox(QStringLiteral("now"));
        // Imitates focus moving to another program; the assertion after it makes sure the second
        // box really starts with no active window.
        QApplication::setActiveWindow(nullptr);
        ASSERT_EQ(QApplication::activeWindow(), nullptr);
        MsgBox(QStringLiteral("later"));
        ASSERT_EQ(boxes.shown().size(), 2u);
        EXPECT_EQ(boxes.shown()[0].owner, QStringLiteral("frmAsking"));
        EXPECT_EQ(boxes.shown()[1].owner, QStringLiteral("frmAsking"));
    }
    window->unload();
}
