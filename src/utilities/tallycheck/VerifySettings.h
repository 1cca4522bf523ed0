#pragma once
// Tallycheck's data location, read from the workstation's settings store
// by the rules the queue processor follows.
namespace tallycheck {

// Sets the session's dialect, data folder and main database from the
// settings "CV" \ "Data" (no users database). Each missing or invalid item
// shows the critical box "This workstation has an incomplete setup for
// Corvane. Receipts will not be verified."; false when any did.
bool BuildVerifyConnectionStrings();

} // namespace tallycheck
