#pragma once
// An entry dialog whose row has a date besides its bound fields (the box
// Text7 that makeDateBox makes): the date is written from the box, and shown
// with the four stamps once the row is open.
#include "core/EntryDialog.h"

#include <functional>

namespace core {

class DatedEntryDialog : public EntryDialog {
    Q_OBJECT
public:
    ~DatedEntryDialog() override;

    QLabel* Label1[4] = {}; // Created By, Date Created, Updated By, Last Updated

protected:
    using EntryDialog::EntryDialog;

    // Opens the entry (add mode: `defaults` fill the new row first), shows
    // its date and stamps and the caption of a new entry or a stored one;
    // false when the window unloaded.
    bool openDatedEntry(const std::function<void(db::Recordset&)>& defaults, const QString& newCaption, const QString& caption);
    void writeUnbound(db::Recordset& rs) override;
};

} // namespace core
