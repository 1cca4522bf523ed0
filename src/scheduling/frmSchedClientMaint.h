#pragma once
// The work-schedule entry window ("Work Schedule Entry"): one client of a
// case scheduled at an agency for a span of dates and a number of hours and
// minutes, rated when completed. A new schedule's row is written when the
// window first loads, with the case's next occurrence number and the hours
// still open on the case proposed; the record is then locked, claimed and
// edited in the window's transaction until OK, Cancel, Unpost or the close
// box (which acts as Cancel). A posted schedule opens with its hours,
// agency and dates frozen.
#include "core/DetailWindowBase.h"
#include "platform/ui/DataSource.h"

#include <memory>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace ui {
class DataCombo;
}

namespace scheduling {

class AgencyWizard;
class ScheduleFieldRules;
class ScheduleMaintChecks;
class ScheduleMaintCommands;
class ScheduleView;

class frmSchedClientMaint : public core::DetailWindowBase {
    Q_OBJECT
public:
    enum Tab { AgencyWizard = 0, CompletionInfo = 1, NotesTab = 2 };

    frmSchedClientMaint();
    ~frmSchedClientMaint() override;

    // The case the window works for (0: none given).
    int CaseID() const { return parentId(core::Parent::CaseID); }

    bool IsValid() override;
    // Numbers the schedule (the number as typed unless another schedule of
    // its case has it), writes the unbound values, the stamps and the decimal
    // times, commits and unlocks. True without writing in a read-only
    // window; false (said) when nothing was saved: the window stays editing.
    bool SaveRecord() override;
    // The same with `extra` (the unposting's summary row) written in the
    // row's transaction, after the numbering: both are written or neither.
    bool saveWith(const std::function<void(db::Connection&, db::Recordset&)>& extra);
    void CancelButton_Click() override;
    void cmdUnpost_Click();
    void cmdPrint_Click();
    void Check1_Click();

    // The agency list: the active agencies and the schedule's own, narrowed
    // by the wizard's option.
    void BuildAgencyWizardQuery();

    // controls, by the system's names
    ui::DataCombo* DataCombo2 = nullptr; // case (Docket Number)
    ui::DataCombo* DataCombo1 = nullptr; // agency
    QLineEdit* Text3 = nullptr; // Database ID
    QLineEdit* Text7 = nullptr; // Occurance
    QLineEdit* Text8 = nullptr; // Supervisor
    QLineEdit* Text10 = nullptr; // Day
    QLineEdit* Text11 = nullptr; // starting date
    QLineEdit* Text12 = nullptr; // ending date
    QLineEdit* Text13 = nullptr; // starting time
    QLineEdit* Text14 = nullptr; // ending time
    QLineEdit* Text9 = nullptr; // Total Hours
    QComboBox* Combo1 = nullptr; // minutes
    QCheckBox* Check1 = nullptr; // Completed
    QLineEdit* Text4 = nullptr; // Date Complete
    QComboBox* cboAttendance = nullptr;
    QComboBox* cboAttitude = nullptr;
    QComboBox* cboPunctuality = nullptr;
    QComboBox* cboQuality = nullptr;
    QPlainTextEdit* Text1 = nullptr; // supervisor comments
    QPlainTextEdit* Text2 = nullptr; // notes
    QLabel* lblClientInfo[4] = {};
    QLabel* lblHours = nullptr;
    QLabel* lblQueueStatus = nullptr;
    QLabel* Label5 = nullptr; // When Posted
    QLabel* Label4 = nullptr; // Posted By
    QLabel* Label3 = nullptr; // Date Created
    QLabel* Label2 = nullptr; // Created By
    QLabel* Label9 = nullptr; // Last Updated
    QLabel* Label8 = nullptr; // Updated By
    QTabWidget* SSIndexTab1 = nullptr;
    scheduling::AgencyWizard* frmAgencyWizard = nullptr; // its options:
    QRadioButton* optNone = nullptr;
    QRadioButton* optPostalCode = nullptr;
    QRadioButton* optCity = nullptr;
    QRadioButton* optCounty = nullptr;
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* cmdUnpost = nullptr;
    QPushButton* cmdPrint = nullptr;
    QRadioButton* optSchedule = nullptr;
    QRadioButton* optDirections = nullptr;

    ui::DataSource adoAgencies{QStringLiteral("adoAgencies")};
    ui::DataSource adoCases{QStringLiteral("adoCases")};

    ScheduleMaintChecks* checks = nullptr;
    ScheduleMaintCommands* commands = nullptr;
    ScheduleFieldRules* rules = nullptr;

    // The row's client as the window holds it (0 when none).
    qint32 clientId() const;
    // The record being edited or shown (null before loading and after a save).
    db::Recordset* record() const { return edit_.recordset(); }
    // The record control's connection, which carries the window's edit.
    db::Connection& editConnection();
    // Print, after it saved: the next activation loads the saved schedule
    // afresh, no longer in add mode. A read-only view lets its record go
    // first (a row it made in add mode stays).
    void Initialize();

protected:
    void LoadRecord() override;
    bool OpenRecord() override;
    void writeUnbound(db::Recordset& rs) override;
    void MakeReadOnly() override;
    bool queryUnload(ui::CloseReason reason) override;

private:
    // construction (frmSchedClientMaintLayout.cpp)
    void buildControls();
    void fillLists();
    void BindFields();
    void connectHandlers();

    // LoadRecord's steps
    bool createRow();
    void showPosting(const db::Recordset& rs);
    void Text7_GotFocus();

    std::unique_ptr<ScheduleView> view_;
    bool sizeRecorded_ = false;
};

} // namespace scheduling
