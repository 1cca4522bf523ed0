#pragma once
// First-run initialisation: an administrator is asked, once per database,
// whether to empty the logs, the saved queries and (on a second Yes) the
// case data, with the ID counters restarted and the files compacted.

namespace startup {

// InitializeDatabases, then "CV" \ "Control" \ "Initialized" = "Yes".
void MarkDataInitialized();
// Makes sure row 1 of [Parameters] exists; asks an administrator while its
// "Data Initialized" is False, and does the work on Yes.
void InitializeDatabases();

void ClearUsersDatabase();
void ClearQueryDatabase();
void ClearApplicationData();

} // namespace startup
