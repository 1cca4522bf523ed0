#pragma once
// The commands of the work-schedule window beside OK and Cancel: Unpost
// (the schedule taken back out of its agency hour summary, saved and
// closed) and Print (saved, then the letter with the client's photograph
// or the agency's directions).
namespace scheduling {

class frmSchedClientMaint;

class ScheduleMaintCommands {
public:
    explicit ScheduleMaintCommands(frmSchedClientMaint& w);

    void Unpost();
    void Print();

private:
    frmSchedClientMaint& w_;
};

} // namespace scheduling
