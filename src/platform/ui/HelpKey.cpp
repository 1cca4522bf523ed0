#include "platform/ui/HelpKey.h"

#include "platform/base/AppContext.h"

#include <QApplication>
#include <QKeyEvent>
#include <QVariant>
#include <QWidget>

namespace ui {

namespace {

class HelpKeyFilter : public QObject {
public:
    explicit HelpKeyFilter(std::function<void(int)> show) : show_(std::move(show)) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        const QWidget* window = widget ? widget->window() : nullptr;
        const int context = window ? window->property("helpContext").toInt() : 0;
        if (context <= 0 || !show_)
            return false;
        show_(context);
        return true;
    }

private:
    std::function<void(int)> show_;
};

struct HelpKeyState {
    std::unique_ptr<HelpKeyFilter> filter;
    ~HelpKeyState()
    {
        if (filter && qApp)
            qApp->removeEventFilter(filter.get());
    }
};

} // namespace

void installHelpKey(std::function<void(int context)> showTopic)
{
    auto& state = platform::AppContext::instance().get<HelpKeyState>();
    if (state.filter)
        qApp->removeEventFilter(state.filter.get());
    state.filter = std::make_unique<HelpKeyFilter>(std::move(showTopic));
    qApp->installEventFilter(state.filter.get());
}

void setHelpContext(QWidget& window, int context) { window.setProperty("helpContext", context); }

} // namespace ui
