#pragma once
// The eight tabs of the agency window with their grids, lists and commands:
// the agency's disqualified clients, directions, hours, notes, projects,
// skills, work schedules and worker criteria. The current tab's list is read
// again after loading and on every activation of the window.
#include "platform/ui/DataSource.h"

#include <QObject>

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
}

namespace agencies {

class frmAgencyMaint;

class AgencyMaintTabs : public QObject {
    Q_OBJECT
public:
    enum Tab { Disqualified, Directions, Hours, Notes, Projects, Skills, Schedules, Criteria };

    // Builds the tabs into the window's SSIndexTab1 and binds their boxes.
    explicit AgencyMaintTabs(frmAgencyMaint& window);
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
    // Hours (the days are the window's AgencyHours)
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

    frmAgencyMaint& w_;
    core::ChildGrid* skills_ = nullptr;
    core::ChildGrid* schedules_ = nullptr;
    int blacklistRow_ = 0;
};

} // namespace agencies
