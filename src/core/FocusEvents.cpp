#include "core/FocusEvents.h"

#include <QAbstractButton>
#include <QFocusEvent>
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
        if (event->type() == type_) {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (type_ == QEvent::FocusIn || (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason))
                run_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEvent::Type type_;
    std::function<void()> run_;
};

} // namespace

void OnLostFocus(QWidget* box, std::function<void()> lost) { new FocusFilter(box, QEvent::FocusOut, std::move(lost)); }

void OnFocusIn(QWidget* box, std::function<void()> got) { new FocusFilter(box, QEvent::FocusIn, std::move(got)); }

CancelPressWatch::CancelPressWatch(QAbstractButton* cancel) : QObject(cancel) { cancel->installEventFilter(this); }

bool CancelPressWatch::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
        pressed_ = true;
    return QObject::eventFilter(watched, event);
}

} // namespace core
