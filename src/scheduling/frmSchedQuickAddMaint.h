#pragma once
// The quick-add window ("Completed Work Schedule Quick Add"): a work schedule
// that the client has already completed, recorded with few keystrokes. Its
// row is written when the window first loads, as the follow-on of the case's
// latest schedule (next number, same agency and supervisor, dated from the
// day after the last completion, marked completed) with the hours still
// open on the case offered; the record is then locked, claimed and edited in
// the window's transaction until OK, Cancel or the close box (which acts as
// Cancel).
#include "scheduling/ScheduleWindowBase.h"

namespace scheduling {

struct FollowOnDefaults;

class frmSchedQuickAddMaint : public ScheduleWindowBase {
    Q_OBJECT
public:
    frmSchedQuickAddMaint();

    // Both dates required, the ending not before the starting one, and the
    // agency against the client's disqualifications; all three run.
    bool IsValid() override;
    // Renumbers a number another schedule of the case has taken with the
    // follow-on defaults, checks again, and writes the row with its stamps,
    // dates and times. False (the window stays open with its lock and what
    // was typed) when the check fails or nothing was written.
    bool SaveRecord() override;

    bool ValidateStartDate(QLineEdit* box, bool required);
    bool ValidateEndDate(QLineEdit* box, bool required);
    // The agency list: every agency, inactive ones included.
    void BuildAgencyQuery();

protected:
    qint32 addRow(db::Connection& c, qint32 caseId, int& occurrence) override;
    void buildAgencyList() override { BuildAgencyQuery(); }
    void writeUnbound(db::Recordset& rs) override;

private:
    void layOut();
    // The case of the row: the case list's (the window's case when it has one).
    qint32 rowCaseId() const;
    // Entering an empty occurrence box: the follow-on defaults.
    void Text7_GotFocus();
    // Shows the number, agency and supervisor of `d` and gives the row its client.
    void takeFollowOn(const FollowOnDefaults& d);
    // While another schedule of the case has the typed number, the follow-on
    // defaults. False when the database could not be read (told).
    bool renumberWhileTaken();
    bool writeNumbered();
};

} // namespace scheduling
