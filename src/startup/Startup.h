#pragma once
// The start-up and about window: the program's version, the edition and the
// office programs installed here. Its first activation makes sure that the
// system data folder is known and that the settings record exists; OK (and
// any other way of closing it) checks the database version, offers the
// first-run initialisation to an administrator, and then the closing either
// hands the database to CVUpdate or shows the main window.
#include "platform/ui/Form.h"

class QLabel;
class QPushButton;

namespace startup {

class Startup : public ui::Form {
    Q_OBJECT
public:
    Startup();

    QLabel* VersionLabel;
    QLabel* lblDatasource;
    QLabel* lblInstalledApps;
    QLabel* lblUserName;
    QLabel* lblStatus;
    QPushButton* OkButton;

    // The activation pass (system data folder, settings record, organisation name).
    void runPass();
    bool passDone() const { return passDone_; }

    void OkButton_Click();

    // The results of the version check (for the closing step).
    bool ending() const { return ending_; }
    bool updateNeeded() const { return updateNeeded_; }

protected:
    void onActivate() override;
    void showEvent(QShowEvent* event) override;
    bool queryUnload(ui::CloseReason reason) override;
    void onUnload() override;

private:
    void runChecks();
    void handOff();

    bool passDone_ = false;
    bool passRunning_ = false;
    bool checked_ = false;
    bool ending_ = false;
    bool updateNeeded_ = false;
    QString updateCaption_;
    ui::CloseReason closeReason_ = ui::vbFormCode;
};

// The technical-support box of the main window's Technical Support command.
class TechSupport : public ui::Form {
    Q_OBJECT
public:
    TechSupport();
    QPushButton* OkButton;
};

} // namespace startup
