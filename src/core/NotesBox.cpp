/*
 * Watches a notes box through an event filter, which moves the window's default button as the
 * focus comes and goes and turns F12 into a stamp. The other events pass on to the box untouched.
 */
#include "core/NotesBox.h"

#include "core/GeneralDate.h"
#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/ui/Form.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace core {

QString NotesStamp(const QDateTime& now, const QString& userName)
{
    return u' ' + GeneralDateText(now) + u' ' + userName + u' ';
}

// The box is also the QObject parent, so this filter is deleted with the box it watches.
NotesBox::NotesBox(QPlainTextEdit* box, ui::Form* window, QAbstractButton* ok, bool stamp)
    : QObject(box), box_(box), window_(window), ok_(ok), stamp_(stamp)
{
    box_->installEventFilter(this);
}

void NotesBox::insertStamp()
{
    box_->textCursor().insertText(NotesStamp(platform::clock().now(), session().CurrentUserName));
    box_->ensureCursorVisible();
}

bool NotesBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == box_) {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (stamp_ && static_cast<QKeyEvent*>(event)->key() == Qt::Key_F12) {
                // A read-only box gets no stamp, yet the key is still consumed, so F12 never
                // reaches the box while stamping is on.
                if (!box_->isReadOnly())
                    insertStamp();
                return true;
            }
            break;
        case QEvent::FocusIn:
            window_->setDefaultButton(nullptr);
            Q_EMIT focusIn();
            break;
        case QEvent::FocusOut:
            // The pointer is guarded: if the button has been deleted, null is passed here.
            window_->setDefaultButton(ok_);
            Q_EMIT focusOut();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace core
