#pragma once
// The test hook of MsgBox and InputBox (a service of the application context).
// While a script is active no box is shown: each box is recorded and answered
// from a queue of expected answers. A box that nothing was queued for, or one
// whose prompt or answer does not fit its expectation, is a failure: it is
// recorded, passed to the failure reporter (the test support reports it to the
// running test) and answered as Escape would answer it.
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace ui {

// One box as it appeared.
struct ShownBox {
    bool input = false;  // an InputBox rather than a MsgBox
    QString prompt;
    QString title;       // as shown: the program title when none was given
    int style = 0;       // MsgBox buttons | icon | default button
    QString defaultText; // InputBox
    int answer = 0;      // MsgBox: the button answered
    QString text;        // InputBox: the text answered ("" is Cancel)
    QString owner; // the window it stands over (its name), "" for none
};

class MsgBoxScript {
public:
    // Starts scripting with a fresh queue and record; `reportFailure` is told
    // of every failure as it happens.
    void activate(std::function<void(const QString&)> reportFailure = {});
    // Stops scripting: boxes are shown again.
    void deactivate();
    bool active() const { return active_; }

    // The next box is a MsgBox answered with `answer` (vbYes, vbOK ...); when
    // `promptContains` is given, its prompt must contain that text.
    void expectAnswer(int answer, const QString& promptContains = QString());
    // The next box is an InputBox answered with `text` ("" answers Cancel).
    void expectInput(const QString& text, const QString& promptContains = QString());

    const std::vector<ShownBox>& shown() const { return shown_; }
    const QStringList& failures() const { return failures_; }
    // Descriptions of the queued answers that no box has used yet.
    QStringList unusedAnswers() const;

    // Used by MsgBox and InputBox while the script is active.
    int answerMsgBox(const QString& prompt, int style, const QString& title, const QString& owner = QString());
    QString answerInputBox(const QString& prompt, const QString& title, const QString& defaultText);

private:
    struct Expected {
        bool input = false;
        int answer = 0;
        QString text;
        QString promptContains;
    };
    void fail(const QString& message);
    bool takeExpected(bool input, const QString& prompt, Expected& out);

    bool active_ = false;
    std::function<void(const QString&)> report_;
    std::deque<Expected> queue_;
    std::vector<ShownBox> shown_;
    QStringList failures_;
};

// The buttons of a MsgBox style, as answers, in the order shown.
std::vector<int> msgBoxButtons(int style);
// What Escape or closing the box answers: Cancel where there is one, No on a
// Yes/No box, Abort on Abort/Retry/Ignore, else OK.
int msgBoxEscapeAnswer(int style);

} // namespace ui
