#pragma once
// CVUpdate's window "Corvane Database Updating": its load takes the hand-off
// (start-up), its first activation makes the one upgrade run and then
// closes it, and its closing deletes the hand-off file, which releases CV,
// whatever the run's outcome.
#include "platform/ui/Form.h"
#include "updater/Dispatch.h"
#include "updater/Handoff.h"

class QLabel;

namespace updater {

class frmCVUpdate : public ui::Form {
    Q_OBJECT
public:
    frmCVUpdate();

    QLabel* lblStatus; // what is being checked
    QLabel* lblMessage; // what is being changed

    // The steps and the conversion of the run (tests replace them before the load).
    UpgradePlan plan;
    // Tests: the run context's named points.
    std::function<void(const char* point)> testPoint;

    // Start-up with the command line's argument: a refusal closes the
    // window before it is shown; otherwise it is shown and activated.
    void Form_Load(const QString& argument);
    // The first activation runs the upgrade, a later one after the run
    // closes the window.
    void Form_Activate();

    const StartupState& startupState() const { return startup_; }
    bool UpgradeStarted = false;
    bool UpgradeFinished = false;

protected:
    void onActivate() override;
    void onUnload() override;

private:
    StartupState startup_;
};

struct OfficerAnswer;

// The officer question of the run: the quick conversion window for the
// text, modal over `owner`; its answer (all empty for Ignore) in `answer`.
bool AskProbationOfficerConversion(const QString& text, OfficerAnswer& answer, QWidget* owner);

// The program's exit status: 0 once a run ended with the database at the
// target version, 1 otherwise.
int& exitStatus();

} // namespace updater
