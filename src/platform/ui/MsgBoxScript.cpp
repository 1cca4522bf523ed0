/*
 * Answers message and input boxes from a queue of expectations and works out which buttons a style
 * has. Both answer methods start from the Escape result, ask takeExpected for the front entry, and
 * record the box whether or not one fitted. Every mismatch goes through fail, which stores the
 * message and then calls the reporter if there is one. Entries are used in the order they were
 * queued, and activate must come before queuing because it empties the queue.
 */
#include "platform/ui/MsgBoxScript.h"

#include "platform/ui/MsgBox.h"

#include <algorithm>

namespace ui {

std::vector<int> msgBoxButtons(int style)
{
    // The low three bits choose the buttons, so icon and default-button bits do not matter:
    // vbYesNo | vbQuestion is 36, and 36 & 7 is 4. Values 6 and 7 get a lone OK.
    switch (style & 7) {
    case vbOKCancel: return {vbOK, vbCancel};
    case vbAbortRetryIgnore: return {vbAbort, vbRetry, vbIgnore};
    case vbYesNoCancel: return {vbYes, vbNo, vbCancel};
    case vbYesNo: return {vbYes, vbNo};
    case vbRetryCancel: return {vbRetry, vbCancel};
    default: return {vbOK};
    }
}

int msgBoxEscapeAnswer(int style)
{
    const auto buttons = msgBoxButtons(style);
    // Cancel is tried before No because a Yes/No/Cancel box has both.
    for (int candidate : {int(vbCancel), int(vbNo), int(vbAbort)})
        if (std::find(buttons.begin(), buttons.end(), candidate) != buttons.end())
            return candidate;
    return vbOK;
}

void MsgBoxScript::activate(std::function<void(const QString&)> reportFailure)
{
    active_ = true;
    report_ = std::move(reportFailure);
    queue_.clear();
    shown_.clear();
    failures_.clear();
}

// Drops unused expectations, so unusedAnswers must be read first; the shown boxes and failures
// stay until the next activate.
void MsgBoxScript::deactivate()
{
    active_ = false;
    report_ = nullptr;
    queue_.clear();
}

void MsgBoxScript::expectAnswer(int answer, const QString& promptContains)
{
    queue_.push_back(Expected{false, answer, QString(), promptContains});
}

void MsgBoxScript::expectInput(const QString& text, const QString& promptContains)
{
    queue_.push_back(Expected{true, 0, text, promptContains});
}

QStringList MsgBoxScript::unusedAnswers() const
{
    QStringList out;
    for (const Expected& e : queue_) {
        QString d = e.input ? QStringLiteral("input \"%1\"").arg(e.text) : QStringLiteral("answer %1").arg(e.answer);
        if (!e.promptContains.isEmpty())
            d += QStringLiteral(" for a prompt containing \"%1\"").arg(e.promptContains);
        out << d;
    }
    return out;
}

void MsgBoxScript::fail(const QString& message)
{
    failures_ << message;
    if (report_)
        report_(message);
}

// True means an entry was consumed, even if its prompt text did not match; that counts as a
// failure, yet its answer is still used.
bool MsgBoxScript::takeExpected(bool input, const QString& prompt, Expected& out)
{
    const QString kind = input ? QStringLiteral("input box") : QStringLiteral("message box");
    if (queue_.empty()) {
        fail(QStringLiteral("unexpected %1: \"%2\"").arg(kind, prompt));
        return false;
    }
    if (queue_.front().input != input) {
        fail(QStringLiteral("a %1 appeared where the script expected %2: \"%3\"")
                 .arg(kind, input ? QStringLiteral("a message box") : QStringLiteral("an input box"), prompt));
        return false; // the expectation stays for the box it was meant for
    }
    out = queue_.front();
    queue_.pop_front();
    if (!out.promptContains.isEmpty() && !prompt.contains(out.promptContains))
        fail(QStringLiteral("%1 \"%2\" does not contain the expected \"%3\"").arg(kind, prompt, out.promptContains));
    return true;
}

int MsgBoxScript::answerMsgBox(const QString& prompt, int style, const QString& title, const QString& owner)
{
    ShownBox box;
    box.owner = owner;
    box.prompt = prompt;
    box.style = style;
    box.title = title;
    box.answer = msgBoxEscapeAnswer(style);
    Expected e;
    if (takeExpected(false, prompt, e)) {
        const auto buttons = msgBoxButtons(style);
        if (std::find(buttons.begin(), buttons.end(), e.answer) == buttons.end())
            fail(QStringLiteral("answer %1 is not a button of the message box \"%2\"").arg(e.answer).arg(prompt));
        else
            box.answer = e.answer;
    }
    shown_.push_back(box);
    return box.answer;
}

QString MsgBoxScript::answerInputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    ShownBox box;
    box.input = true;
    box.prompt = prompt;
    box.title = title;
    // Recorded only: an input box without a fitting entry answers with empty text, not with the
    // default.
    box.defaultText = defaultText;
    Expected e;
    if (takeExpected(true, prompt, e))
        box.text = e.text;
    shown_.push_back(box);
    return box.text;
}

} // namespace ui
