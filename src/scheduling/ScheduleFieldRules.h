#pragma once
// The rules that the two work-schedule windows apply while the user types
// or moves between their boxes: the notes boxes (Enter makes a new line, F12
// stamps the notes), digits only in the occurrence and hours boxes, the
// supervisor in proper case and taken from the agency's contact when the box
// is entered empty, and the hours selected when entered.
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace core {
class NotesBox;
}
namespace db {
class Connection;
}
namespace ui {
class DataCombo;
class Form;
} // namespace ui

namespace scheduling {

// The minutes list of a minute step: 0, step, 2 x step ... up to 59; "0"
// alone for a step of 0 (whole hours); nothing for a negative step.
QStringList MinuteValues(int step);

// The agency's Contact Name; none when the agency is not on file or has none.
std::optional<QString> AgencyContactName(db::Connection& connection, qint32 agencyId);

struct ScheduleBoxes {
    ui::Form* window = nullptr;
    QPushButton* ok = nullptr;
    QPlainTextEdit* supervisorNotes = nullptr; // Text1
    QPlainTextEdit* notes = nullptr; // Text2
    QLineEdit* occurrence = nullptr; // Text7
    QLineEdit* supervisor = nullptr; // Text8
    QLineEdit* hours = nullptr; // Text9
    ui::DataCombo* agencyList = nullptr; // DataCombo1
};

class ScheduleFieldRules : public QObject {
    Q_OBJECT
public:
    explicit ScheduleFieldRules(const ScheduleBoxes& boxes);

    // Entering an empty supervisor box with an agency chosen: the agency's
    // contact name, selected. Otherwise the box stays as it is.
    void Text8_GotFocus();

    // The notes boxes (their focusIn signals switch the schedule window's tabs).
    core::NotesBox* supervisorNotes = nullptr;
    core::NotesBox* notes = nullptr;

private:
    ScheduleBoxes boxes_;
};

} // namespace scheduling
