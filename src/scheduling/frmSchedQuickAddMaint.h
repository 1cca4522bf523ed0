#pragma once
// The quick-add window ("Completed Work Schedule Quick Add"): a work schedule
// that the client has already completed, recorded with few keystrokes. Its
// row is written when the window first loads, as the follow-on of the case's
// latest schedule (next number, same agency and supervisor, dated from the
// day after the last completion, marked completed) with the hours still
// open on the case offered; the record is then locked, claimed and edited in
// the window's transaction until OK, Cancel or the close box (which acts as
// Cancel).
#include "core/DetailWindowBase.h"
#include "platform/ui/DataSource.h"

#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace ui {
class DataCombo;
}

namespace scheduling {

class ScheduleFieldRules;
class ScheduleView;
struct FollowOnDefaults;

class frmSchedQuickAddMaint : public core::DetailWindowBase {
    Q_OBJECT
public:
    frmSchedQuickAddMaint();
    ~frmSchedQuickAddMaint() override;

    // The case the window works for (0: none given).
    int CaseID() const { return parentId(core::Parent::CaseID); }

    // Both dates required, the ending not before the starting one, and the
    // agency against the client's disqualifications; all three run.
    bool IsValid() override;
    // Renumbers a number another schedule of the case has taken with the
    // follow-on defaults, checks again, and writes the row with its stamps,
    // dates and times. False (the window stays open with what was typed)
    // when the check fails or nothing was written.
    bool SaveRecord() override;
    void CancelButton_Click() override;

    bool ValidateStartDate(QLineEdit* box, bool required);
    bool ValidateEndDate(QLineEdit* box, bool required);
    bool CheckAgencyDisqualification();
    // The agency list: every agency, inactive ones included.
    void BuildAgencyQuery();

    // controls, by the system's names
    ui::DataCombo* DataCombo2 = nullptr; // case (Docket Number)
    ui::DataCombo* DataCombo1 = nullptr; // agency
    QLineEdit* Text3 = nullptr; // Database ID
    QLineEdit* Text7 = nullptr; // Occurance
    QLineEdit* Text8 = nullptr; // Supervisor
    QLineEdit* Text11 = nullptr; // starting date
    QLineEdit* Text12 = nullptr; // ending date
    QLineEdit* Text9 = nullptr; // Total Hours
    QComboBox* Combo1 = nullptr; // minutes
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
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

    ui::DataSource adoAgencies{QStringLiteral("adoAgencies")};
    ui::DataSource adoCases{QStringLiteral("adoCases")};

    ScheduleFieldRules* rules = nullptr;

    // The row's client as the window holds it (0 when none).
    qint32 clientId() const;

protected:
    void LoadRecord() override;
    bool OpenRecord() override;
    void writeUnbound(db::Recordset& rs) override;
    bool queryUnload(ui::CloseReason reason) override;

private:
    // construction (frmSchedQuickAddMaintLayout.cpp)
    void buildControls();
    void fillLists();
    void BindFields();
    void connectHandlers();

    bool createRow();
    // The case of the row: the case list's (the window's case when it has one).
    qint32 rowCaseId() const;
    // Entering an empty occurrence box: the follow-on defaults.
    void Text7_GotFocus();
    // Shows the number, agency and supervisor of `d` and gives the row its client.
    void takeFollowOn(const FollowOnDefaults& d);
    // While another schedule of the case has the typed number, the follow-on
    // defaults. False when the database could not be read (told).
    bool renumberWhileTaken();
    bool writeNumbered();

    std::unique_ptr<ScheduleView> view_;
    bool sizeRecorded_ = false;
};

} // namespace scheduling
