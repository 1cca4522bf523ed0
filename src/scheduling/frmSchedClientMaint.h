#pragma once
// The work-schedule entry window ("Work Schedule Entry"): one client of a
// case scheduled at an agency for a span of dates and a number of hours and
// minutes, rated when completed. A new schedule's row is written when the
// window first loads, with the case's next occurrence number and the hours
// still open on the case proposed; the record is then locked, claimed and
// edited in the window's transaction until OK, Cancel, Unpost or the close
// box (which acts as Cancel). A posted schedule opens with its hours,
// agency and dates frozen.
#include "scheduling/ScheduleWindowBase.h"

#include <functional>
#include <vector>

class QCheckBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace scheduling {

class AgencyWizard;
class ScheduleMaintChecks;
class ScheduleMaintCommands;

class frmSchedClientMaint : public ScheduleWindowBase {
    Q_OBJECT
public:
    enum Tab { AgencyWizard = 0, CompletionInfo = 1, NotesTab = 2 };

    frmSchedClientMaint();
    ~frmSchedClientMaint() override;

    bool IsValid() override;
    // Numbers the schedule (the number as typed unless another schedule of
    // its case has it), writes the unbound values, the stamps and the decimal
    // times, commits and unlocks. True without writing in a read-only
    // window; false (said) when nothing was saved: the window stays editing.
    bool SaveRecord() override;
    // The same with `extra` (the unposting's summary row) written in the
    // row's transaction, after the numbering: both are written or neither.
    bool saveWith(const std::function<void(db::Connection&, db::Recordset&)>& extra);
    void cmdUnpost_Click();
    void cmdPrint_Click();
    void Check1_Click();

    // The agency list: the active agencies and the schedule's own, narrowed
    // by the wizard's option.
    void BuildAgencyWizardQuery();

    // its own controls (the common ones are the base's)
    QLineEdit* Text10 = nullptr; // Day
    QLineEdit* Text13 = nullptr; // starting time
    QLineEdit* Text14 = nullptr; // ending time
    QCheckBox* Check1 = nullptr; // Completed
    QLineEdit* Text4 = nullptr; // Date Complete
    QTabWidget* SSIndexTab1 = nullptr;
    scheduling::AgencyWizard* frmAgencyWizard = nullptr; // its options:
    QRadioButton* optNone = nullptr;
    QRadioButton* optPostalCode = nullptr;
    QRadioButton* optCity = nullptr;
    QRadioButton* optCounty = nullptr;
    QPushButton* cmdUnpost = nullptr;
    QPushButton* cmdPrint = nullptr;
    QRadioButton* optSchedule = nullptr;
    QRadioButton* optDirections = nullptr;

    ScheduleMaintChecks* checks = nullptr;
    ScheduleMaintCommands* commands = nullptr;

    // The record control's connection, which carries the window's edit.
    db::Connection& editConnection();
    // Print, after it saved: the next activation loads the saved schedule
    // afresh, no longer in add mode. A read-only view lets its record go
    // first (a row it made in add mode stays).
    void Initialize();

protected:
    qint32 addRow(db::Connection& c, qint32 caseId, int& occurrence) override;
    void buildAgencyList() override { BuildAgencyWizardQuery(); }
    void showOwn(const db::Recordset& rs) override;
    void showPosting(const db::Recordset& rs) override;
    void writeUnbound(db::Recordset& rs) override;
    void MakeReadOnly() override;
    // Tab goes on through the controls of every page, showing each page.
    bool focusNextPrevChild(bool next) override;

private:
    // construction (frmSchedClientMaintLayout.cpp)
    void buildControls();
    void BindFields();
    void connectHandlers();

    void Text7_GotFocus();

    std::vector<QWidget*> tabChain_;
};

} // namespace scheduling
