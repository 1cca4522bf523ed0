#pragma once
// The wait window of the database update: looks every 3000 ms whether the
// hand-off file still exists and closes when it is gone. On closing it reads
// the database version again: the main window follows only when the
// database is now at the program's major and minor version.
#include "platform/ui/Form.h"

class QLabel;
class QTimer;

namespace startup {

class frmUpdating : public ui::Form {
    Q_OBJECT
public:
    frmUpdating();

    QString FileName; // the hand-off file watched
    QLabel* Label1;
    QTimer* Timer1;

    void Timer1_Timer();

protected:
    void onUnload() override;
};

// After the update: true when the database may be opened by this program
// (otherwise the reason was shown). What the layer knew of its tables is
// read anew: the updater changed them.
bool DatabaseAcceptedAfterUpdate();

} // namespace startup
