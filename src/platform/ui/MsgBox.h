#pragma once
// The one message-box and input-box entry point of all five programs. Tests
// script it (queued answers, recorded texts) through MsgBoxScript.
#include <QString>

namespace ui {

// Buttons, icon and default button, combined with | as the system's code does.
enum MsgBoxStyle : int {
    vbOKOnly = 0,
    vbOKCancel = 1,
    vbAbortRetryIgnore = 2,
    vbYesNoCancel = 3,
    vbYesNo = 4,
    vbRetryCancel = 5,
    vbCritical = 16,
    vbQuestion = 32,
    vbExclamation = 48,
    vbInformation = 64,
    vbDefaultButton1 = 0,
    vbDefaultButton2 = 256,
    vbDefaultButton3 = 512,
    vbApplicationModal = 0,
    vbSystemModal = 4096,
};

enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbAbort = 3, vbRetry = 4, vbIgnore = 5, vbYes = 6, vbNo = 7 };

// Shows a modal message box; an empty title shows the program title
// ("Corvane"). Returns the button pressed (closing the box answers Cancel
// where there is one, else the only button). The box stands over the active
// window, or, while none is, over the program's window that was active last.
int MsgBox(const QString& prompt, int style = vbOKOnly, const QString& title = QString());

// Asks for one line of text; returns "" when cancelled, as the system expects.
QString InputBox(const QString& prompt, const QString& title = QString(), const QString& defaultText = QString());

// The program title that boxes without a title of their own carry.
QString programTitle();
void setProgramTitle(const QString& title);

} // namespace ui
