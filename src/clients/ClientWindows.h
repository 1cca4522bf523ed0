#pragma once
// How other windows open the client windows: the client list (File >
// Clients), the client window for a new client (once client types exist) and
// the client window for a waiting visitor.
#include "core/Openers.h"

#include <QString>

#include <functional>

class QAbstractItemView;

namespace ui { class DataSource; }

namespace clients {

// Shows the client list (its one instance) under the hourglass.
void ShowClientList();

// A new client in the client window: without client types "You must first
// set up your client types." and the client type list instead. `clientList`
// is the caller's list (whether it has rows); `row` gets the grid's row.
void ShowNewClientForm(QAbstractItemView* grid, const ui::DataSource* clientList, int& row);

// The client window for a visitor of the waiting list: a known client
// (addMode false, dataId its ID) or a new one with the visitor's names.
// Refused ("That window is already open with another record.") while a
// client window is open. `notSaved` runs when the window ends without the
// client saved, or at once when it is refused.
void ShowClientWindow(bool addMode, int dataId, const QString& lastName = QString(), const QString& firstName = QString(),
                      const QString& middleName = QString(), std::function<void()> notSaved = {});

// The client skill entry window, for other subsystems' grids of client
// skills (Parent::ClientID 0: the person chooses the client there).
core::DetailWindowRef ClientSkillWindow();

// Registers File > Clients ("frmClientList") and the client window's opener
// with the main window's menu targets; called once at start-up.
void RegisterClientWindows();

} // namespace clients
