#pragma once
// The Hours of Operation page of the agency window: a check box per day with
// its opening and closing time pickers (times of day), enabled while the day
// is ticked, the check that closing comes after opening, and the moving of
// the times between the row and the pickers.
#include <QObject>

#include <array>
#include <functional>

class QCheckBox;
class QGridLayout;
class QTimeEdit;
class QWidget;

namespace db {
class Recordset;
}

namespace agencies {

class AgencyHours : public QObject {
    Q_OBJECT
public:
    // Builds the seven rows (Sunday to Saturday) into `page`; `checkLeaving`
    // runs a day's check when its closing picker is left, unless Cancel is
    // being pressed.
    AgencyHours(QWidget* page, QGridLayout* layout, const std::function<bool()>& cancelPressed);

    // Check2 (Sunday) to Check8 (Saturday), bound to the open flags by the window.
    std::array<QCheckBox*, 7> days{};
    // Opening and closing pickers, Sunday to Saturday (dpStartSun, DTPicker1 ... dpStartSat).
    std::array<QTimeEdit*, 7> opening{};
    std::array<QTimeEdit*, 7> closing{};

    // Both pickers of a day enabled exactly while it is ticked.
    void EnableHourPickers();
    // A ticked day's closing time must come a minute or more after its
    // opening; otherwise the message and the focus on its opening picker.
    bool CheckDayHours(int day);
    // Every day, Monday to Saturday, then Sunday.
    bool CheckAllDays();
    // The times of the row (08:00 and 17:00 where none is stored).
    void load(const db::Recordset& row);
    // Open days get their pickers' times of day, closed days Null.
    void write(db::Recordset& row) const;

private:
    std::function<bool()> cancelPressed_;
};

} // namespace agencies
