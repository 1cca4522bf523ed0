#pragma once
// What the two work-schedule windows (the work-schedule window and the quick
// add) share: their common controls by the system's names, the agency and
// case lists, the record's loading (a new row written first, then locked,
// read and claimed, its values, case, client, stamps and hours line shown),
// the field rules, the agency check and Cancel, which the close box also
// runs. Each window adds its own controls, its new row, its agency list and
// what a posted schedule freezes.
#include "core/DetailWindowBase.h"
#include "core/WindowParts.h"
#include "platform/ui/DataSource.h"

#include <initializer_list>
#include <memory>
#include <utility>

class QComboBox;
class QGridLayout;
class QHBoxLayout;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace db {
class Connection;
}
namespace ui {
class DataCombo;
}

namespace scheduling {

class ScheduleFieldRules;
class ScheduleView;

class ScheduleWindowBase : public core::DetailWindowBase, public core::OkCancelButtons {
    Q_OBJECT
public:
    ~ScheduleWindowBase() override;

    // The case the window works for (0: none given).
    int CaseID() const { return parentId(core::Parent::CaseID); }
    // The row's client as the window holds it (0 when none).
    qint32 clientId() const;
    // The record being edited or shown (null before loading and after a save).
    db::Recordset* record() const { return edit_.recordset(); }

    // The chosen agency against the client's disqualifications: a manual
    // entry refuses, an automatic one warns, a queued agency shows its line.
    bool CheckAgencyDisqualification();
    void CancelButton_Click() override;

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

    ui::DataSource adoAgencies{QStringLiteral("adoAgencies")};
    ui::DataSource adoCases{QStringLiteral("adoCases")};

    ScheduleFieldRules* rules = nullptr;

protected:
    // `name`: the window class; `caption`: its caption until a row loads.
    ScheduleWindowBase(const QString& name, const QString& caption);

    void LoadRecord() override;
    bool OpenRecord() override;
    bool queryUnload(ui::CloseReason reason) override;

    // Writes the window's new row for the case on `c` (numbered through
    // NumberSchedule; the number given through `occurrence`); answers its
    // ID. Throws db::DbError.
    virtual qint32 addRow(db::Connection& c, qint32 caseId, int& occurrence) = 0;
    // Loads the agency list.
    virtual void buildAgencyList() = 0;
    // Shows the window's own unbound values of the row.
    virtual void showOwn(const db::Recordset&) { }
    // A posted schedule: what it freezes (the common boxes, and more).
    virtual void showPosting(const db::Recordset& rs);

    // Layout: "a  text  b" on one line; a prompt; the notes box `box` in
    // its frame (with a hint above it); the client block; OK, Cancel and
    // `more` over the stamps; and the whole window: the fields and client
    // block over the hours and queue lines and `lower`, the buttons beside.
    QHBoxLayout* pair(QWidget* a, const char* text, QWidget* b);
    // The fields: the case and occurrence, the agency, `middle`, the ID.
    QGridLayout* fieldsGrid(std::initializer_list<std::pair<const char*, QLayout*>> middle);
    QLabel* prompt(const char* text, QWidget* parent = nullptr);
    QWidget* framed(const char* title, QWidget* box, const char* hint = nullptr);
    QVBoxLayout* clientColumn();
    QVBoxLayout* buttonColumn(std::initializer_list<QWidget*> more);
    void arrange(QGridLayout* fields, QVBoxLayout* client, QWidget* lower, QVBoxLayout* buttons);

    std::unique_ptr<ScheduleView> view_;

private:
    void makeControls();
    void bindFields();
    // Writes the new row: its ID, 0 when that failed (said).
    int createRow();

    bool sizeRecorded_ = false;
};

} // namespace scheduling
