/*
 * Holds a line edit to a typing rule by filtering its key presses. SetTypingRule gives a box one
 * filter and on later calls only changes that filter's rule. Text set by code is no key press and
 * is not checked.
 */
#include "core/TypingRules.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace core {

namespace {

// The rule of its box, as the box's child.
class TypingFilter : public QObject {
public:
    explicit TypingFilter(QLineEdit* box)
        : QObject(box)
    {
    }
    TypingRule rule = TypingRule::Any;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* box = static_cast<QLineEdit*>(watched);
        const QString text = static_cast<QKeyEvent*>(event)->text();
        // Enter also carries a control character below the blank and passes here.
        if (rule == TypingRule::Any || text.isEmpty() || text.front() < u' ')
            return false; // keys that type nothing, and Backspace
        switch (rule) {
        case TypingRule::UpperCase:
            if (text == text.toUpper())
                return false;
            // The capital is inserted by hand, replacing any selection, and the key is swallowed;
            // otherwise the box would add the small letter too.
            box->insert(text.toUpper());
            return true;
        case TypingRule::Digits:
        case TypingRule::Money:
            for (const QChar c : text)
                if (!(c >= u'0' && c <= u'9') && !(rule == TypingRule::Money && c == u'.')) {
                    QApplication::beep();
                    return true;
                }
            return false;
        case TypingRule::Any:
            break;
        }
        return false;
    }
};

} // namespace

void SetTypingRule(QLineEdit* box, TypingRule rule)
{
    TypingFilter* filter = nullptr;
    // A cast that fails sets filter back to null, so after the loop null means that the box has no
    // filter yet.
    for (QObject* child : box->children())
        if ((filter = dynamic_cast<TypingFilter*>(child)))
            break;
    if (!filter) {
        filter = new TypingFilter(box);
        box->installEventFilter(filter);
    }
    filter->rule = rule;
}

} // namespace core
