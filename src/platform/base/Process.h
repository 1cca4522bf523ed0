#pragma once
// Set-up that every program (and the tests) do first, before Qt starts.

namespace platform {

// The time zone is read once (TZ pointing at the system's zone file when it
// is unset), so that date conversions do not look at the zone file each time.
// Without regional settings the United States forms are the default locale.
// The heap keeps the memory freed for the process's threads to reuse.
void prepareProcess();

} // namespace platform
