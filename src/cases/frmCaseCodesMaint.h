#pragma once
// The notice-date dialog: one notice date of a case (notice type, date, code
// letter, notes), edited under the record lock in the window's transaction;
// a new entry's row is written when the dialog opens and Cancel removes it
// again. OK needs a date.
#include "core/DatedEntryDialog.h"

namespace cases {

class frmCaseCodesMaint : public core::DatedEntryDialog {
    Q_OBJECT
public:
    frmCaseCodesMaint();
    ~frmCaseCodesMaint() override;

    QLineEdit* Text1 = nullptr; // code
};

} // namespace cases
