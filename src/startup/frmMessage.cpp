/*
 * Shows a please-wait window while the caller keeps the thread busy. ShowMessageWindow gets the
 * form from the registry, fills it and waits until it can be seen; the other functions look it up
 * with findForm and do nothing when it is not loaded. Since the event loop does not run during the
 * work, each change of text is followed by an explicit repaint. MessageWindowHookSet hands the
 * same operations to core as callbacks.
 */
#include "startup/frmMessage.h"

#include "platform/ui/FormRegistry.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QLabel>
#include <QStatusBar>
#include <QStyle>
#include <QThread>
#include <QVBoxLayout>
#include <QWindow>

namespace startup {

namespace {

// How long the message waits for the desktop to show it at most.
constexpr qint64 kExposeWaitMs = 2000;

} // namespace

frmMessage::frmMessage()
    : ui::Form(QStringLiteral("frmMessage"))
{
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    lblMessage->setMinimumWidth(320);
    stsBar = new QStatusBar(this);
    stsBar->setObjectName(QStringLiteral("stsBar"));
    stsBar->setSizeGripEnabled(false);
    stsBar->hide();

    auto* row = new QHBoxLayout;
    row->addWidget(Image1, 0, Qt::AlignTop);
    row->addWidget(lblMessage, 1);
    auto* column = new QVBoxLayout(this);
    column->addLayout(row);
    column->addWidget(stsBar);
    resize(420, 110);
    setMinimumSize(sizeHint());
    // The user cannot dismiss the window by its close button while work runs; the code takes it
    // down through CloseMessageWindow.
    setCloseButtonDisabled(true);
}

frmMessage& ShowMessageWindow(const QString& caption, const QString& message)
{
    frmMessage& w = ui::form<frmMessage>();
    w.setWindowTitle(caption);
    w.lblMessage->setText(message);
    w.show();
    // the work that follows holds the event loop: the window is drawn once the
    // desktop has put it on the screen, which a window manager does in its own
    // time (drawn before, nothing shows; not at all, it stays black)
    QElapsedTimer waited;
    waited.start();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // The wait ends when the window is exposed, when it is hidden meanwhile, or after 2000 ms.
    // windowHandle() is null until the native window exists, so it is tested first. User input is
    // excluded from the event processing, so a click cannot start something new inside the
    // caller's operation.
    while (w.isVisible() && !(w.windowHandle() && w.windowHandle()->isExposed()) && waited.elapsed() < kExposeWaitMs) {
        QThread::msleep(5);
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    w.repaint();
    return w;
}

void SetMessageText(const QString& message)
{
    if (frmMessage* w = ui::findForm<frmMessage>()) {
        w->lblMessage->setText(message);
        w->repaint();
    }
}

void CloseMessageWindow()
{
    if (frmMessage* w = ui::findForm<frmMessage>())
        w->unload();
}

// The callbacks look the window up at each call instead of keeping a pointer, so one that arrives
// after the unload finds no form and has no effect.
core::MessageWindowHooks MessageWindowHookSet()
{
    core::MessageWindowHooks h;
    h.show = [](const QString& caption, const QString& text) { ShowMessageWindow(caption, text); };
    h.unload = &CloseMessageWindow;
    h.caption = [](const QString& t) {
        if (frmMessage* w = ui::findForm<frmMessage>()) {
            w->setWindowTitle(t);
            w->repaint();
        }
    };
    h.message = [](const QString& t) {
        if (frmMessage* w = ui::findForm<frmMessage>()) {
            w->lblMessage->setText(t);
            w->lblMessage->repaint();
        }
    };
    h.status = [](const QString& t) {
        if (frmMessage* w = ui::findForm<frmMessage>()) {
            // The constructor hides the bar; the first status text brings it up, and
            // ShowMessageWindow does not hide it again when it reuses the loaded window.
            w->stsBar->show();
            w->stsBar->showMessage(t);
            w->stsBar->repaint();
        }
    };
    return h;
}

} // namespace startup

namespace startup {

void ShowStatus(const QString& caption, const QString& message)
{
    // One empty text is not enough to close: an empty caption with a message still shows the
    // window, with its title cleared.
    if (caption.isEmpty() && message.isEmpty())
        CloseMessageWindow();
    else
        ShowMessageWindow(caption, message);
}

} // namespace startup
