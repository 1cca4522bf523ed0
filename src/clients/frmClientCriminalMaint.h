#pragma once
// The criminal history entry dialog: one past offence of a client (court
// charge, date, notes), edited under the record lock in the window's
// transaction; a new entry's row is written when the dialog opens and Cancel
// removes it again.
#include "core/DatedEntryDialog.h"

namespace clients {

class frmClientCriminalMaint : public core::DatedEntryDialog {
    Q_OBJECT
public:
    frmClientCriminalMaint();
    ~frmClientCriminalMaint() override;
};

} // namespace clients
