#pragma once
// What the main window's menu items open: the windows of the other subsystems
// (by their window class names, "frmClientList") and the commands that other
// subsystems own ("RebuildDisqualifications", "ShowDailyActionReport").
// Each subsystem registers its own from its Register...Windows(), which the
// program's main() calls; a menu item whose target is not registered is
// shown disabled. So no subsystem links the main window, and the main window
// includes no window of another subsystem.
#include <QString>

#include <functional>
#include <map>

namespace core {

// A report request of the menu (the six properties of the report window).
struct ReportRequest {
    QString ReportTitle;
    QString ReportSource; // full path of the report file
    QString Tables;
    QString SelectInfo;
    QString SortInfo;
    QString ConnectionString;
};

// How the item's window or command is opened; a window's opener shows its one
// instance modeless (bringing an open one to the front).
using Opener = std::function<void()>;
using ReportRunner = std::function<void(const ReportRequest&)>;

// Where an entry being processed sends the person: the client window, on the
// entry's client (addMode false, dataId the client's ID) or on a new client
// with the entry's names (addMode true, dataId 0). `notTaken` runs when the
// client window ends without the client saved (Cancel, or it could not
// open), so that the entry goes back on the list.
struct ClientWindowRequest {
    bool addMode = false;
    int dataId = 0;
    QString lastName;
    QString firstName;
    QString middleName;
    std::function<void()> notTaken;
};
using ClientWindowOpener = std::function<void(const ClientWindowRequest&)>;

// The registrations (a service of the application context).
class MenuTargets {
public:
    void setOpener(const QString& name, Opener open) { openers_[name] = std::move(open); }
    const Opener* opener(const QString& name) const;

    void setReportRunner(ReportRunner run) { reportRunner_ = std::move(run); }
    const ReportRunner& reportRunner() const { return reportRunner_; }

    void setClientWindowOpener(ClientWindowOpener open) { clientOpener_ = std::move(open); }
    const ClientWindowOpener& clientWindowOpener() const { return clientOpener_; }

private:
    std::map<QString, Opener> openers_;
    ReportRunner reportRunner_;
    ClientWindowOpener clientOpener_;
};

MenuTargets& menuTargets();

// Registers the opener of a window class or a command.
void registerMenuTarget(const QString& name, Opener open);
// Registers the report window's runner of the menu's report requests.
void registerReportRunner(ReportRunner run);
// Registers the client window's opener used by the waiting-list entry window.
void registerClientWindowOpener(ClientWindowOpener open);

bool hasMenuTarget(const QString& name);
// Runs the target's opener; false when none is registered.
bool openMenuTarget(const QString& name);

} // namespace core
