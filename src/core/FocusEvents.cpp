#include "core/FocusEvents.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QWidget>

namespace core {

namespace {

class LostFocusFilter : public QObject {
public:
    LostFocusFilter(QWidget* box, std::function<void()> lost) : QObject(box), lost_(std::move(lost))
    {
        box->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
                lost_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> lost_;
};

} // namespace

void OnLostFocus(QWidget* box, std::function<void()> lost) { new LostFocusFilter(box, std::move(lost)); }

CancelPressWatch::CancelPressWatch(QAbstractButton* cancel) : QObject(cancel) { cancel->installEventFilter(this); }

bool CancelPressWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
        pressed_ = true;
    return QObject::eventFilter(watched, event);
}

} // namespace core
