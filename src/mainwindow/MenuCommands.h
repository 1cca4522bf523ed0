#pragma once
// The commands behind the menu items that the main window does not do
// itself: opening windows, the report requests, posting's confirmation.
#include <QString>

namespace mainwindow {

// Shows the window's one instance modeless (an open one comes to the front
// as it is) under the hourglass; false when its window is not registered.
bool OpenMenuWindow(const QString& windowClass);

// Report request R1 .. R8 (R4 for the given date) to the report window
// under the hourglass; false when the report window is not registered.
bool RunMenuReport(const QString& id);

// Summary By Entry Person: asks for the date ("Enter Date to Report:") until
// it is a valid one or the answer is empty, then makes request R4.
void RunSummaryByEntryPerson();

// "Posting requires that no one be using Corvane ..." and, on Yes, the
// posting window.
void ConfirmPosting();

// "Not yet implemented."
void ShowNotYetImplemented();

} // namespace mainwindow
