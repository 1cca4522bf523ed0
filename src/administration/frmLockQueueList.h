#pragma once
// "Updates In Progress List": the record locks of CV_Lock_Queue, oldest
// first; an administrator removes one that is no longer in use.
#include "core/ListWindowBase.h"

class QLabel;
class QPushButton;

namespace administration {

class frmLockQueueList : public core::ListWindowBase {
    Q_OBJECT
public:
    frmLockQueueList();

    ui::DataGrid* TypesGrid;
    QLabel* Label1;
    QPushButton* cmdRefresh;
    QPushButton* CloseButton;

    void RemoveLockEntry();

protected:
    QString listQuery() const override;
    void AddEntry() override;
    void OpenEntry() override;
    void RemoveEntry() override { RemoveLockEntry(); }
};

} // namespace administration
