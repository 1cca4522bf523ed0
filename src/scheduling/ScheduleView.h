#pragma once
// What the two work-schedule windows show of their row besides the bound
// boxes, and write back from it: the dates, ratings, agency, case and
// minutes; the row's client taken from the case with the hours a new
// schedule is offered; the client block, the stamps and the hours line.
#include "platform/db/Value.h"

#include <QString>

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;

namespace db {
class Recordset;
}
namespace ui {
class DataCombo;
class DataSource;
} // namespace ui

namespace scheduling {

struct ScheduleControls {
    ui::DataSource* record = nullptr; // reports the errors of the reads
    ui::DataCombo* caseList = nullptr; // DataCombo2
    ui::DataCombo* agencyList = nullptr; // DataCombo1
    QLineEdit* starting = nullptr; // Text11
    QLineEdit* ending = nullptr; // Text12
    QLineEdit* hours = nullptr; // Text9
    QComboBox* minutes = nullptr; // Combo1
    QComboBox* ratings[4] = {}; // attendance, attitude, punctuality, work quality
    QLabel* clientInfo[4] = {};
    QLabel* hoursLine = nullptr; // lblHours
    // When Posted, Posted By, Updated By, Last Updated, Created By, Date Created
    QLabel* stamps[6] = {};

    void setRatings(std::initializer_list<QComboBox*> boxes) { std::copy(boxes.begin(), boxes.end(), ratings); }
    void setClientInfo(QLabel* const (&lines)[4]) { std::copy(std::begin(lines), std::end(lines), clientInfo); }
    void setStamps(std::initializer_list<QLabel*> labels) { std::copy(labels.begin(), labels.end(), stamps); }
};

// The controls of a schedule window, which names them alike.
template <class Window> ScheduleControls ScheduleControlsOf(Window& w, ui::DataSource* record)
{
    ScheduleControls c;
    c.record = record;
    c.caseList = w.DataCombo2;
    c.agencyList = w.DataCombo1;
    c.starting = w.Text11;
    c.ending = w.Text12;
    c.hours = w.Text9;
    c.minutes = w.Combo1;
    c.setRatings({w.cboAttendance, w.cboAttitude, w.cboPunctuality, w.cboQuality});
    c.setClientInfo(w.lblClientInfo);
    c.hoursLine = w.lblHours;
    c.setStamps({w.Label5, w.Label4, w.Label8, w.Label9, w.Label2, w.Label3});
    return c;
}

// A date column as the date boxes show it; "" for Null.
QString DateBoxText(const db::Value& v);
// A date box's text as stored: Null when it holds no date.
db::Value DateBoxValue(const QString& text);
// The rating and minutes lists' entries.
QStringList RatingEntries();

class ScheduleView {
public:
    explicit ScheduleView(const ScheduleControls& controls) : c_(controls) { }

    // The starting and ending dates, the ratings, the agency and the case,
    // and the minutes (a stored value off the step offered as an entry).
    void fillUnbound(const db::Recordset& rs);
    // The minutes list on `minutes`, adding it when the list lacks it.
    void showMinutes(qint64 minutes);
    // The case block of an editable window with a case: the row's client
    // becomes the case's, and a new row is offered the hours still open on
    // the case. Answers the case's hours assigned (none: no hours line). The
    // case list is disabled; without the block it is enabled.
    std::optional<qint64> readCase(db::Recordset& rs, qint32 caseId, bool editable, bool addMode);
    void showClient(const db::Recordset& rs);
    void showStamps(const db::Recordset& rs);
    void showHours(const db::Recordset& rs, qint32 scheduleId, std::optional<qint64> hoursAssigned);
    // A posted schedule: its hours, agency, minutes and dates cannot change.
    void freezePosted();
    // The dates, ratings and minutes (while the list is enabled) into the
    // row, and Time_Assigned from the row's hours and minutes (Null when
    // either is Null), which it answers.
    db::Value writeUnbound(db::Recordset& rs);

private:
    ScheduleControls c_;
};

} // namespace scheduling
