#pragma once
// An entry dialog of a parent's dated rows (a case's notice dates, a client's
// criminal history): a code picked from a list, a date besides the bound
// fields (the box Text7 that makeDateBox makes) and notes. The date is written
// from the box, and shown with the four stamps once the row is open. What
// differs from one such dialog to the next is its DatedEntrySpec.
#include "core/EntryDialog.h"
#include "core/OpenRequest.h"
#include "core/PromptRows.h"

#include <functional>
#include <vector>

namespace ui {
class DataCombo;
}

namespace core {

struct DatedEntrySpec {
    QString name; // the window class name
    QString table; // the rows' table, also the record lock's
    QString title; // the window's title until a row is open
    QString idPrompt; // the ID box's prompt
    // The list the entry's code is picked from: its data control, table
    // and shown field, the entry's column and the prompt; the box at least
    // `listWidth` wide.
    QString listControl;
    QString listTable;
    QString listField;
    QString listColumn;
    QString listPrompt;
    int listWidth = 0;
    // The parent the rows belong to and the column that holds its ID.
    Parent parent;
    QString parentColumn;
    QString newCaption; // the caption of a new entry
    QString caption; // of a stored one
    QString claimField; // the column the row claim reads
    bool dateRequired = false;
    bool stampKey = false; // F12 in the notes stamps them
};

class DatedEntryDialog : public EntryDialog {
    Q_OBJECT
public:
    ~DatedEntryDialog() override;

    bool IsValid() override;

    ui::DataCombo* DataCombo1 = nullptr; // the code picked from the list
    QLabel* Label1[4] = {}; // Created By, Date Created, Updated By, Last Updated

protected:
    explicit DatedEntryDialog(DatedEntrySpec spec);

    // The controls, the record control and the list; `extraRows` makes the
    // prompted boxes that stand under the date, in the Tab order after it.
    // The caller binds those and ends with fitFirstSize().
    void makeDated(const std::function<std::vector<PromptRow>()>& extraRows = {});

private:
    void LoadRecord() override;
    bool OpenRecord() override;
    void writeUnbound(db::Recordset& rs) override;

    DatedEntrySpec spec_;
    ui::DataSource list_;
};

} // namespace core
