#include "core/TypingRules.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace core {

namespace {

constexpr char kRuleProperty[] = "typingRule";

class TypingFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* box = static_cast<QLineEdit*>(watched);
        const auto rule = TypingRule(box->property(kRuleProperty).toInt());
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (rule == TypingRule::Any || text.isEmpty() || text.front() < u' ')
            return false; // keys that type nothing, and Backspace
        switch (rule) {
        case TypingRule::UpperCase:
            if (text == text.toUpper())
                return false;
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
    if (!box->property(kRuleProperty).isValid())
        box->installEventFilter(new TypingFilter(box));
    box->setProperty(kRuleProperty, int(rule));
}

} // namespace core
