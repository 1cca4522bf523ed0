#pragma once
// The logon window, the first window of CV. Its first activation settles the
// data location and this workstation's name; OK checks the user, the
// password and the workstation in the users database. Closed after a logon
// it records the session and opens the start-up window; closed otherwise it
// ends the program.
#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace startup {

class VTLogon : public ui::Form {
    Q_OBJECT
public:
    VTLogon();

    QLineEdit* Text1; // user name
    QLineEdit* Text2; // password
    QLabel* WorkstationLabel;
    QLabel* lblPrompt[3];
    QLabel* lblAppName;
    QLabel* lblError;
    QPushButton* OkButton;
    QPushButton* Cancel;

    // The first activation's work: the set-up, then the window closes when
    // no workstation name was given. Runs once; showing the window queues it
    // too, for desktops that do not activate new windows.
    void startSetup();
    // The one-time set-up.
    void PrepareLogon();
    bool AskWorkstationName();
    void DisableLogonControls();
    void EnableLogonControls();

    void OkButton_Click();
    int refusedLogons() const { return refused_; }

protected:
    void onActivate() override;
    void onUnload() override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refuse();
    void moveSystemFolderSetting();

    bool setupDone_ = false;
    int refused_ = 0;
};

} // namespace startup
