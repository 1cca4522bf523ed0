#pragma once
// F1 in a window shows its help page: the topic of its help context number
// (the window's "helpContext" property) when it has one, otherwise the page
// of the window's name ("frmClientMaint.html"). The help is HTML pages in one
// folder, opened in the browser.
#include <QString>

#include <functional>

class QWidget;

namespace ui {

// The page of a context number ("context-730.html") and of a window name.
QString helpContextPage(int context);
QString helpWindowPage(const QString& windowName);

// The help installed beside the programs.
QString installedHelpFolder();

// Opens `page` of the help in `folder`; false when there is no such page or
// no browser could be started (the person is told so).
bool openHelpPage(const QString& folder, const QString& page);
// Opens a window's page, or the contents page when the window has none.
bool openWindowHelpPage(const QString& folder, const QString& windowName);

// F1 in any of the system's windows (ui::Form, or a dialog with an object
// name) calls `showTopic` with the window's context number or
// `showWindowPage` with its name.
void installHelpKey(std::function<void(int context)> showTopic,
                    std::function<void(const QString& windowName)> showWindowPage = {});
// For a program without the main window's help items: F1 opens the pages of
// the installed help.
void installHelpKey();
void setHelpContext(QWidget& window, int context);

} // namespace ui
