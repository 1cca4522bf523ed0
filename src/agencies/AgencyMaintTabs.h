#pragma once
// The eight tabs of the agency window with their grids, lists and commands:
// the agency's disqualified clients, directions, hours, notes, projects,
// skills, work schedules and worker criteria. The current tab's list is read
// again after loading and on every activation of the window.
#include "agencies/AgencyFieldBoxes.h"
#include "platform/ui/DataSource.h"

#include <QObject>

#include <functional>

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace core {
class ChildGrid;
}
namespace ui {
class DataGrid;
class Form;
}

namespace agencies {

class AgencyHours;

class AgencyMaintTabs : public QObject {
    Q_OBJECT
public:
    enum Tab { Disqualified, Directions, Hours, Notes, Projects, Skills, Schedules, Criteria };

    // The window's controls the tabs build on and read besides its field
    // boxes, and its steps they call.
    struct Parts {
        ui::Form* window = nullptr;
        QTabWidget* SSIndexTab1 = nullptr;
        QPushButton* OkButton = nullptr;
        std::function<int()> agencyId;
        std::function<bool()> recordOpen;
        std::function<bool()> cancelPressed;
        // saves the agency and loads it again; false when it was not saved
        std::function<bool()> saveAndReload;
        std::function<void()> rebuildDisqualifications;
    };

    // Builds the tabs into the window's SSIndexTab1 and binds their boxes;
    // `boxes` outlive the tabs (the window's own).
    AgencyMaintTabs(const AgencyFieldBoxes& boxes, Parts parts);
    ~AgencyMaintTabs() override;

    void RefreshCurrentTab();
    void RefreshDisqualifiedClients();
    void RefreshProjects();
    void RefreshAgencySkills();
    void RefreshScheduleGrid();

    void NewDisqualification();
    void UpdateDisqualification();
    void RemoveDisqualification();
    void NewSkill();
    void UpdateSkill();
    void RemoveSkill();
    void OpenWorkSchedule();
    void RemoveWorkSchedule();
    // The report requests of the Directions and Work Schedules tabs.
    void cmdPrint_Click();
    void Command1_Click();
    void ScheduleListButton_Click();

    void showTab(Tab tab);

    // Disqualified Clients
    QCheckBox* chkManual = nullptr;
    ui::DataGrid* dgBlacklist = nullptr;
    QPushButton* cmdBlacklist[3] = {};
    // Directions
    QPlainTextEdit* Text2 = nullptr;
    QPushButton* cmdPrint = nullptr;
    // Hours
    AgencyHours* hours = nullptr;
    QPlainTextEdit* txtHoursNotes = nullptr;
    // Notes
    QPlainTextEdit* Text1 = nullptr;
    // Skills
    ui::DataGrid* grdSkills = nullptr;
    QPushButton* cmdSkills[3] = {};
    // Work Schedules
    QRadioButton* optSchedule[3] = {};
    ui::DataGrid* ScheduleGrid = nullptr;
    QPushButton* ScheduleUpdateButton = nullptr;
    QPushButton* ScheduleRemoveButton = nullptr;
    QPushButton* ScheduleListButton = nullptr;
    QPushButton* Command1 = nullptr;
    // Worker Criteria
    QCheckBox* chkAdultsAccepted = nullptr;
    QCheckBox* chkJuvenilesAccepted = nullptr;
    QCheckBox* chkMalesAccepted = nullptr;
    QCheckBox* chkFemalesAccepted = nullptr;
    QCheckBox* chkNoDrugOffenders = nullptr;
    QCheckBox* chkNoSexOffenders = nullptr;
    QCheckBox* chkNoViolentOffenders = nullptr;
    QCheckBox* chkNoTheftOffenders = nullptr;
    QCheckBox* chkOnBusRoute = nullptr;
    QPlainTextEdit* Text7 = nullptr;
    QPushButton* cmdRebuild = nullptr;

    ui::DataSource adoBlacklist{QStringLiteral("adoBlacklist")};
    ui::DataSource adoSkills{QStringLiteral("adoSkills")};
    ui::DataSource adoSchedules{QStringLiteral("adoSchedules")};
    ui::DataSource adoProjects{QStringLiteral("adoProjects")};

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildDisqualified();
    QWidget* buildDirections();
    QWidget* buildHours();
    QWidget* buildNotes();
    QWidget* buildSkills();
    QWidget* buildSchedules();
    QWidget* buildCriteria();
    void setUpSources();
    void bindGridKeys();
    int scheduleOption() const;

    const AgencyFieldBoxes& boxes_;
    Parts c_;
    core::ChildGrid* skills_ = nullptr;
    core::ChildGrid* schedules_ = nullptr;
    int blacklistRow_ = 0;
};

} // namespace agencies
