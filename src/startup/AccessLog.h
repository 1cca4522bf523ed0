#pragma once
// The session's row in [Access Log] of the users database.

namespace startup {

// Closes the open sessions of this workstation (Time Out now, Terminated)
// and adds the row of the new session, whose ID becomes AccessLogID.
void WriteAccessLogIn();

} // namespace startup
