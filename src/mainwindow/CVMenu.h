#pragma once
// The main window: the program's menu bar and, when the installation uses
// the reception waiting list, the list of waiting clients, read again every
// five seconds. Its close guard keeps it open while other windows are, and
// lets an administrator schedule the disqualification rebuild.
#include "platform/ui/Form.h"

#include <QHash>

class QAction;
class QCheckBox;
class QLabel;
class QMenu;
class QMenuBar;
class QTableView;
class QTimer;

namespace mainwindow {

class WaitingListModel;
struct MenuItem;

class CVMenu : public ui::Form {
    Q_OBJECT
public:
    // Initialize and Load: builds the menu and the waiting-list controls,
    // places the window and hides the items the user and the data source do
    // not get; for an administrator it offers the daily statistics purge.
    CVMenu();
    ~CVMenu() override;

    // The Activate steps (run whenever the window becomes the active window).
    void Form_Activate();

    // The menu item (or submenu) of that control name; null when none.
    QAction* menuItem(const QString& control) const;
    QMenu* submenu(const QString& control) const;
    // Runs the item's command as a choice of the user would.
    void chooseMenuItem(const QString& control);

    // The waiting list (Part of the window's own procedures).
    void RefreshWaitingList();
    void Timer1_Timer();
    void AddWaitingListEntry();
    void ProcessWaitingListEntry();
    void RemoveWaitingListEntry();
    bool ShowingMessageRow() const;
    WaitingListModel& waitingList() const { return *model_; }
    // The grid's current entry row (0-based), -1 when none.
    int currentWaitingRow() const;
    void setCurrentWaitingRow(int row);

    QMenuBar* menuBar() const { return menuBar_; }
    QTableView* grdWaitingList = nullptr;
    QCheckBox* chkMineOnly = nullptr;
    QLabel* lblCaption = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    bool queryUnload(ui::CloseReason reason) override;
    void onUnload() override;
    void onActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Selection { LastEntry, Keep };
    void buildMenu();
    void buildWaitingList();
    void applyLoadRules();
    void applyActivationRules();
    void InitializeMainWindow();
    void placeOnWorkArea();
    void refreshWaitingList(Selection selection);
    void runItem(const MenuItem& item);
    void showItemHelp(QMenu* menu);

    QMenuBar* menuBar_ = nullptr;
    QHash<QString, QAction*> items_;
    QHash<QString, QMenu*> menus_;
    WaitingListModel* model_ = nullptr;
    bool refreshing_ = false;
    bool activating_ = false;
};

} // namespace mainwindow
