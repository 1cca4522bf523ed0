#include "platform/ui/Form.h"

#include "platform/ui/FormClosing.h"
#include "platform/ui/FormRegistry.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPushButton>

namespace ui {

Form::Form(const QString& name, QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(name);
    formRegistry().add(this);
}

Form::~Form()
{
    // its boxes go next, none of them checked or handled on the way
    markClosing(*this);
    if (modalLoop_)
        modalLoop_->quit();
    if (registry_)
        registry_->remove(this);
}

bool Form::unload(CloseReason reason)
{
    if (!registry_)
        return true;
    return registry_->unload(*this, reason);
}

void Form::setCloseButtonDisabled(bool disabled)
{
    if (disabled == closeButtonDisabled_)
        return;
    closeButtonDisabled_ = disabled;
    const bool wasVisible = isVisible();
    Qt::WindowFlags flags = windowFlags();
    if (disabled) {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowMinMaxButtonsHint;
        flags &= ~Qt::WindowCloseButtonHint;
    } else {
        flags &= ~Qt::CustomizeWindowHint;
        flags |= Qt::WindowCloseButtonHint;
    }
    setWindowFlags(flags); // hides the window
    if (wasVisible)
        show();
}

void Form::setDefaultButton(QAbstractButton* button) { defaultButton_ = button; }

QAbstractButton* Form::defaultButton() const { return defaultButton_.data(); }

void Form::setCancelButton(QAbstractButton* button) { cancelButton_ = button; }

QAbstractButton* Form::cancelButton() const { return cancelButton_.data(); }

void Form::showModal()
{
    if (isVisible())
        hide();
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    QPointer<Form> self(this);
    QEventLoop loop;
    modalLoop_ = &loop;
    if (isVisible())
        loop.exec(QEventLoop::DialogExec);
    if (self) {
        modalLoop_ = nullptr;
        if (!isVisible())
            setWindowModality(Qt::NonModal);
    }
}

bool Form::queryUnload(CloseReason) { return true; }

void Form::onUnload() {}

void Form::onActivate() {}

bool Form::event(QEvent* e)
{
    if (e->type() == QEvent::WindowActivate && registry_ && registry_->activated(this)) {
        const bool handled = QWidget::event(e);
        onActivate();
        return handled;
    }
    return QWidget::event(e);
}

void Form::closeEvent(QCloseEvent* e)
{
    // Code unloads a window with unload(); a close event is the user's close
    // (the title bar, Alt+F4, the window manager).
    e->ignore(); // the window goes through unload, never by the close itself
    if (unloading_ || !registry_ || closeButtonDisabled_)
        return;
    unload(vbFormControlMenu);
}

void Form::keyPressEvent(QKeyEvent* e)
{
    if (e->modifiers() == Qt::NoModifier || e->modifiers() == Qt::KeypadModifier) {
        if (e->key() == Qt::Key_Escape && cancelButton_ && cancelButton_->isEnabled()) {
            cancelButton_->click();
            return;
        }
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            // a push button with the focus is pressed itself; a check box or
            // option button with the focus leaves Enter to the default button
            // (Space toggles it); a multi-line box keeps Enter for its text
            auto* focused = qobject_cast<QPushButton*>(focusWidget());
            QAbstractButton* target = focused ? focused : defaultButton_.data();
            // a default button out of sight is never pressed unseen
            if (target && target->isEnabled() && target->isVisibleTo(this)) {
                target->click();
                return;
            }
        }
    }
    QWidget::keyPressEvent(e);
}

void Form::hideEvent(QHideEvent* e)
{
    QWidget::hideEvent(e);
    if (modalLoop_)
        modalLoop_->quit();
}

} // namespace ui
