#include "core/FocusEvents.h"

#include "platform/ui/Form.h"
#include "platform/ui/FormClosing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QWidget>

namespace core {

namespace {

class FocusFilter : public QObject {
public:
    FocusFilter(QWidget* box, QEvent::Type type, std::function<void()> run)
        : QObject(box), type_(type), run_(std::move(run))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != type_)
            return QObject::eventFilter(watched, event);
        // the focus back from a popup (the box's own list, a menu) never left the box
        const bool run = type_ == QEvent::FocusIn ? static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason
                                                  : leftForAnotherBox(static_cast<QWidget*>(watched), event);
        if (run)
            run_();
        return QObject::eventFilter(watched, event);
    }

private:
    // The focus goes from the box to another box of its window, which stays:
    // not to a popup (the box's own list, a menu) or another window, not to
    // Cancel under the mouse (its press takes the focus before the button
    // sees it), and not while the window is closing or going.
    static bool leftForAnotherBox(QWidget* box, QEvent* event)
    {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason || QApplication::activePopupWidget())
            return false;
        if (ui::isClosing(*box))
            return false;
        const auto* window = qobject_cast<const ui::Form*>(box->window());
        return !(reason == Qt::MouseFocusReason && window && window->cancelButton()
                 && QApplication::focusWidget() == window->cancelButton());
    }

    QEvent::Type type_;
    std::function<void()> run_;
};

// The focusing click's press puts the caret under the mouse; its release
// selects the whole text again when the press took that selection away.
class ClickSelectionKeeper : public QObject {
public:
    explicit ClickSelectionKeeper(QLineEdit* box) : QObject(box), box_(box) { box->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            focusingClick_ = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
            wholeText_ = false;
            break;
        case QEvent::FocusOut:
            focusingClick_ = wholeText_ = false;
            break;
        case QEvent::MouseButtonPress:
            // the focus-in has run its handlers by now
            if (focusingClick_)
                wholeText_ = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && !box_->text().isEmpty()
                             && box_->selectionStart() == 0 && box_->selectionLength() == box_->text().size();
            break;
        case QEvent::MouseButtonRelease:
            if (focusingClick_ && wholeText_ && !box_->hasSelectedText())
                box_->selectAll();
            focusingClick_ = wholeText_ = false;
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* box_;
    bool focusingClick_ = false;
    bool wholeText_ = false;
};

} // namespace

void OnLostFocus(QWidget* box, std::function<void()> lost) { new FocusFilter(box, QEvent::FocusOut, std::move(lost)); }

void OnFocusIn(QWidget* box, std::function<void()> got) { new FocusFilter(box, QEvent::FocusIn, std::move(got)); }

void KeepSelectionOnClick(QLineEdit* box) { new ClickSelectionKeeper(box); }

void SelectAllOnFocus(QLineEdit* box)
{
    OnFocusIn(box, [box] { box->selectAll(); });
    KeepSelectionOnClick(box);
}

CancelPressWatch::CancelPressWatch(QAbstractButton* cancel) : QObject(cancel) { cancel->installEventFilter(this); }

bool CancelPressWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
        pressed_ = true;
    return QObject::eventFilter(watched, event);
}

} // namespace core
