#pragma once
// The date checks of the work-schedule windows, when a date box is left and
// before a save, and how they end an edit at Cancel.
class QLineEdit;

namespace core {
class DetailWindowSession;
}

namespace scheduling {

// A disabled box passes; otherwise ValidateDateEntry, the focus back in
// the box when it fails.
bool CheckDateBox(QLineEdit* box, bool required);
// The ending date: ValidateDateEntry, then not before the starting date
// ("Ending date cannot preceed start date."); the comparison is skipped
// while the starting box holds no date.
bool CheckEndingDate(QLineEdit* box, const QLineEdit* starting, bool required);

// Cancel of a schedule window: a new row goes again, an edit is rolled back,
// the lock released. False, with the window to stay open, when the new row
// could not be removed ("Unable to remove new entry.") or the edit not undone.
bool CancelScheduleEdit(core::DetailWindowSession& edit);

} // namespace scheduling
