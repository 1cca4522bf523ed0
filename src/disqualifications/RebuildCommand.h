#pragma once
// Administration > Utilities > Rebuild Disqualifications.
namespace disqualifications {

// Runs the full rebuild with its progress in the message window. A second
// start while a run is going is refused.
void RebuildDisqualifications(bool waitingListShown);

} // namespace disqualifications
