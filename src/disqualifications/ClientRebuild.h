#pragma once
// The recomputation of one client's automatic disqualifications, which the
// client and case windows call after their changes.
class QWidget;

namespace disqualifications {

// Recomputes the automatic Blacklist rows of the client from the offence
// flags of the charges on its cases and criminal-history entries; manual rows
// are never touched. `caller` is the window that the progress display
// belongs to. The client and case windows pass quiet false, detailed progress
// true and keep existing false.
// For now it changes nothing and shows nothing: the rules come with the
// disqualification subsystem.
void RebuildClientDisqualifications(int clientId, QWidget* caller = nullptr, bool quiet = false,
                                    bool detailedProgress = true, bool keepExisting = false);

} // namespace disqualifications
