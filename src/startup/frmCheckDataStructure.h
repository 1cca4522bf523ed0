#pragma once
// The data-structure check of the file data source: verifies the indexes of
// eight tables of the main database and marks each as OK or with problems.
#include "platform/ui/Form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace startup {

class frmCheckDataStructure : public ui::Form {
    Q_OBJECT
public:
    frmCheckDataStructure();

    QGroupBox* Frame1;
    QCheckBox* chkAgencies;
    QCheckBox* chkCases;
    QCheckBox* chkClients;
    QCheckBox* chkFeePayments;
    QCheckBox* chkNoticeDates;
    QCheckBox* chkRestitutionOrders;
    QCheckBox* chkRestitutionPayments;
    QCheckBox* chkWorkSchedules;
    QPushButton* cmdProceed;
    QPushButton* cmdClose;
    QLabel* Label1;

    void cmdProceed_Click();
};

} // namespace startup
