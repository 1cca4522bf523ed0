/*
 * Turns F1 presses in the application's windows into calls that open a help page. One event filter
 * on qApp finds the window of the widget that got the key and hands its context number or object
 * name to one of two callbacks. The application context owns the filter, so a later install
 * replaces the earlier one. The default callbacks build a file name, look for it in the installed
 * help folder and pass it to the browser.
 */
#include "platform/ui/HelpKey.h"

#include "platform/base/AppContext.h"
#include "platform/base/Paths.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/Form.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QUrl>
#include <QVariant>

namespace ui {

namespace {

class HelpKeyFilter : public QObject {
public:
    HelpKeyFilter(std::function<void(int)> showTopic, std::function<void(const QString&)> showWindowPage)
        : showTopic_(std::move(showTopic)), showWindowPage_(std::move(showWindowPage))
    {
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The type is tested first because the cast holds only for key events.
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        QWidget* window = widget ? widget->window() : nullptr;
        if (!window)
            return false;
        // A window without the property reads as 0, which counts as having no context.
        const int context = window->property("helpContext").toInt();
        if (context > 0 && showTopic_) {
            showTopic_(context);
            return true;
        }
        // the system's windows and named dialogs; menus and message boxes keep their own F1
        const bool named = qobject_cast<Form*>(window) || qobject_cast<QDialog*>(window);
        // A positive context without a showTopic_ ends here too: it does not fall back to the
        // window's page.
        if (context > 0 || !named || window->objectName().isEmpty() || !showWindowPage_)
            return false;
        showWindowPage_(window->objectName());
        return true;
    }

private:
    std::function<void(int)> showTopic_;
    std::function<void(const QString&)> showWindowPage_;
};

struct HelpKeyState {
    std::unique_ptr<HelpKeyFilter> filter;
    ~HelpKeyState()
    {
        // qApp is null once the application object is gone, and there is then nothing to take the
        // filter from.
        if (filter && qApp)
            qApp->removeEventFilter(filter.get());
    }
};

} // namespace

QString helpContextPage(int context) { return QStringLiteral("context-") + QString::number(context) + QStringLiteral(".html"); }

QString helpWindowPage(const QString& windowName) { return windowName + QStringLiteral(".html"); }

QString installedHelpFolder() { return platform::programDataFolder() + QStringLiteral("/help"); }

bool openHelpPage(const QString& folder, const QString& page)
{
    if (folder.isEmpty())
        return false;
    const QString path = QDir(folder).filePath(page);
    if (!QFileInfo::exists(path))
        return false;
    // The callback below copies this text, as it may run after the function has returned.
    const QString failed = QStringLiteral("No web browser could be started to show the help page ") + path + u'.';
    // the opener may tell only afterwards that no browser took the page
    if (OpenUrl(QUrl::fromLocalFile(path), [failed] { MsgBox(failed, vbInformation); }))
        return true;
    MsgBox(failed, vbInformation);
    return false;
}

bool openWindowHelpPage(const QString& folder, const QString& windowName)
{
    const QString page = helpWindowPage(windowName);
    // The page is looked for here first so that a window without one gets contents.html; an empty
    // folder goes on to openHelpPage, which returns false.
    if (!folder.isEmpty() && QFileInfo::exists(QDir(folder).filePath(page)))
        return openHelpPage(folder, page);
    return openHelpPage(folder, QStringLiteral("contents.html"));
}

void installHelpKey(std::function<void(int context)> showTopic, std::function<void(const QString& windowName)> showWindowPage)
{
    auto& state = platform::AppContext::instance().get<HelpKeyState>();
    // The old filter leaves qApp before the assignment below destroys it, and one F1 press never
    // meets two filters.
    if (state.filter)
        qApp->removeEventFilter(state.filter.get());
    state.filter = std::make_unique<HelpKeyFilter>(std::move(showTopic), std::move(showWindowPage));
    qApp->installEventFilter(state.filter.get());
}

void installHelpKey()
{
    installHelpKey([](int context) { openHelpPage(installedHelpFolder(), helpContextPage(context)); },
                   [](const QString& name) { openWindowHelpPage(installedHelpFolder(), name); });
}

void setHelpContext(QWidget& window, int context) { window.setProperty("helpContext", context); }

} // namespace ui
