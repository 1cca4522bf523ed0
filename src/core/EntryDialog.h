#pragma once
// The layout of a small entry dialog on the detail-window base: the ID box
// in the first row, the fields under it, a notes frame below, OK and Cancel
// at the top right and the four stamps beside the notes. The client's
// criminal history, skill and disqualification entries are built on it.
#include "core/DetailWindowBase.h"
#include "core/WindowParts.h"
#include "platform/ui/WidgetsFwd.h"

#include <functional>

class QGridLayout;

namespace core {

class EntryDialog : public DetailWindowBase {
    Q_OBJECT
public:
    ~EntryDialog() override;

    QLineEdit* Text3 = nullptr;      // ID
    QLineEdit* Text7 = nullptr;      // the date, where the dialog has one
    QPlainTextEdit* Text2 = nullptr; // notes
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    EntryDialog(const QString& name, const QString& lockTable, StampColumns stamps);

    // Controls, in the order they are made.
    void makeIdBox();
    // The date box `Text7` (not bound: the column "Date" is loaded and
    // written by showDate and writeDate); leaving it checks it, a blank
    // date allowed. Before makeNotesAndButtons.
    void makeDateBox();
    // The date as typed: a text that is no date, a year before 1800 or (when
    // `required`) a blank is said, and the box gets the focus.
    bool CheckDateField(bool required);
    void showDate(const db::Recordset& rs);
    void writeDate(db::Recordset& rs) const;
    // The box losing the focus within the window runs `check`, unless Cancel
    // is being pressed. Called before makeNotesAndButtons: Cancel then takes
    // no focus on a click.
    void checkOnLeaving(QWidget* box, std::function<void()> check);
    // The notes frame (F12 stamps where `stampKey`) and the foot (OK, Cancel
    // and the stamps); OK is the default button from the start where
    // `okDefault`.
    QGroupBox* makeNotesAndButtons(bool stampKey, bool okDefault);
    // The grid with the ID box in its first row.
    QGridLayout* startGrid(const QString& idCaption);
    // The notes from `row` over four rows, OK and Cancel at the top right,
    // and the stamp captions and labels beside the notes (`labels[i]` in row
    // `row + rows[i]`), named `name`_0 .. _3.
    void finishGrid(QGridLayout* grid, QGroupBox* notes, int row, QLabel* (&labels)[4], const QString& name,
                    const StampRows& rows);
    // Leaves out the ignored data errors of the record control and `lists`,
    // and binds the notes and ID boxes.
    void bindCommon(std::initializer_list<ui::DataSource*> lists);
    // Last in the constructor: the first size is the smallest, in the work
    // area's corner.
    void fitFirstSize();

private:
    bool checksOnLeaving_ = false;
    QLabel* stamps_[4] = {};
    Footer footer_{};
};

} // namespace core
