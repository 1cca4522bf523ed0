#include "platform/ui/MsgBox.h"

#include "platform/base/AppContext.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/InputBoxDialog.h"
#include "platform/ui/MsgBoxDialog.h"
#include "platform/ui/MsgBoxScript.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include <cstdio>

namespace ui {

namespace {

struct ProgramTitle {
    QString text = QStringLiteral("Corvane");
};

MsgBoxScript& script() { return platform::AppContext::instance().get<MsgBoxScript>(); }

bool canShowWindows() { return qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr; }

// The window a box stands over: the active one; when none is (a box shown
// from the event loop while the focus is elsewhere), the program's window
// that was active last, still shown, so that the box never lands behind it.
QWidget* boxOwner()
{
    if (QWidget* active = QApplication::activeWindow())
        return active;
    Form* last = formRegistry().lastActive();
    return last && last->isVisible() ? last : nullptr;
}

} // namespace

QString programTitle() { return platform::AppContext::instance().get<ProgramTitle>().text; }

void setProgramTitle(const QString& title) { platform::AppContext::instance().get<ProgramTitle>().text = title; }

int MsgBox(const QString& prompt, int style, const QString& title)
{
    const QString shownTitle = title.isEmpty() ? programTitle() : title;
    if (script().active()) {
        const QWidget* owner = canShowWindows() ? boxOwner() : nullptr;
        return script().answerMsgBox(prompt, style, shownTitle, owner ? owner->objectName() : QString());
    }
    if (!canShowWindows()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(shownTitle), qPrintable(prompt));
        return msgBoxEscapeAnswer(style);
    }
    // the box may go with its parent while it waits (a window unloaded by a timer)
    QPointer<QMessageBox> box = createMsgBox(prompt, style, shownTitle, boxOwner());
    box->exec();
    const int answer = box ? msgBoxAnswer(*box, style) : msgBoxEscapeAnswer(style);
    delete box.data();
    return answer;
}

QString InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    const QString shownTitle = title.isEmpty() ? programTitle() : title;
    if (script().active())
        return script().answerInputBox(prompt, shownTitle, defaultText);
    if (!canShowWindows()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(shownTitle), qPrintable(prompt));
        return QString();
    }
    QPointer<InputBoxDialog> dialog = new InputBoxDialog(prompt, shownTitle, defaultText, boxOwner());
    const int result = dialog->exec();
    const QString text = (dialog && result == QDialog::Accepted) ? dialog->text() : QString();
    delete dialog.data();
    return text;
}

} // namespace ui
