#pragma once
// The agency rebuild queue: the agencies waiting for their automatic
// disqualifications to be rebuilt, and the removal of one from the queue.
#include "core/ListWindowBase.h"

namespace disqualifications {

class frmAgencyQueue : public core::ListWindowBase {
public:
    frmAgencyQueue();

    ui::DataGrid* grdAgencies;

    void Form_Activate() { onActivate(); }
    void RefreshQueueList() { RefreshList(); }
    void RemoveQueueEntry();

protected:
    QString listQuery() const override;
    void AddEntry() override;
    void OpenEntry() override;
    void RemoveEntry() override { RemoveQueueEntry(); }
    // only the first activation reads the queue
    void onActivate() override;

private:
    bool activated_ = false;
};

// Shows the one window (Options > Agency Queue).
void ShowAgencyQueue();

} // namespace disqualifications
