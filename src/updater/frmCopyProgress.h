#pragma once
// The progress window of the backup copy: the message, a bar and Cancel.
#include "platform/ui/Form.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace updater {

class frmCopyProgress : public ui::Form {
    Q_OBJECT
public:
    frmCopyProgress();

    QLabel* lblMessage;
    QProgressBar* prgCopy;
    QPushButton* cmdCancel;

    // Shows the copy's progress, lets the window's events run, and answers
    // false once Cancel was pressed.
    bool progress(qint64 done, qint64 total);
    bool cancelled() const { return cancelled_; }

private:
    bool cancelled_ = false;
};

} // namespace updater
