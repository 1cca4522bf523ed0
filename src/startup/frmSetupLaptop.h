#pragma once
// The laptop set-up: this session works on the laptop's own copies of the
// databases ("Local") or on the office folder ("Remote"), optionally after
// refreshing the local copies from the office. Closing it without OK ends
// the program, as the other set-up dialogs' Cancel does.
#include "platform/ui/Form.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace startup {

class frmSetupLaptop : public ui::Form {
    Q_OBJECT
public:
    frmSetupLaptop();

    QGroupBox* Frame1[2];
    QLabel* lblPrompts[2];
    QLabel* lblLocalCVDirectory;
    QLabel* lblRemoteCVDirectory;
    QLabel* Label1;
    QRadioButton* optLocal;
    QRadioButton* optRemote;
    QCheckBox* chkCopy;
    QPushButton* cmdOK;
    QLabel* lblProgress;

    // Copies the three office databases into the local folder.
    void RefreshLocalCopies();

protected:
    void onUnload() override;

private:
    bool okChosen_ = false;
};

} // namespace startup
