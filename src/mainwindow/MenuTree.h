#pragma once
// The main window's menu tree: every item with its control name, its place,
// its caption (with "&" before the access key) and what it does.
#include <QString>

#include <span>

namespace mainwindow {

enum class MenuAction {
    Submenu,              // opens the items whose parent it is
    Separator,
    Window,               // shows the target window (a registered opener)
    Report,               // the menu's own report request (target "R1" .. "R8")
    Command,              // a registered command of another subsystem
    SummaryByEntryPerson, // date prompt, then report request R4
    Posting,              // confirmation, then the window frmCVPost
    Exit,
    NotYetImplemented,
    HelpContents,
    HelpIndex,
    WhatsNew,
    Compact,
    ListCurrentUsers,
};

struct MenuItem {
    const char* control;  // object name of the item ("CVClients")
    const char* parent;   // control of the submenu that holds it; "" for the menu bar
    const char* caption;
    MenuAction action;
    const char* target;   // window class, report request or command; "" for none
    int helpContext;      // help topic of a top-level menu; 0 for none
};

// The items in the order in which they appear.
std::span<const MenuItem> menuItems();
const MenuItem* findMenuItem(QStringView control);

// Whether the item can be chosen now: its window or command is registered,
// or its report request can run.
bool itemAvailable(const MenuItem& item);

} // namespace mainwindow
