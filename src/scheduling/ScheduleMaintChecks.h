#pragma once
// The checks of the work-schedule window before it saves, prints or
// unposts, and those run when a date box is left: the completion, starting
// and ending dates, and the agency against the client's disqualifications.
class QLineEdit;

namespace scheduling {

class frmSchedClientMaint;

class ScheduleMaintChecks {
public:
    explicit ScheduleMaintChecks(frmSchedClientMaint& w);

    // All four checks, each run even after one has failed (the focus ends on
    // the last field a check moved it to).
    bool IsValid();
    // A disabled box passes; otherwise ValidateDateEntry, the focus back in
    // the box when it fails.
    bool CheckDateBox(QLineEdit* box, bool required);
    // The ending date: ValidateDateEntry, then not before the starting date
    // ("Ending date cannot preceed start date."); the comparison is skipped
    // while the starting box holds no date.
    bool CheckEndingDate(QLineEdit* box, bool required);
    bool CheckAgencyDisqualification();

private:
    frmSchedClientMaint& w_;
};

} // namespace scheduling
