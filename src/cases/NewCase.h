#pragma once
// A new case: the defaults it is written with when the case window opens in
// add mode.
namespace db { class Recordset; }

namespace cases {

// [Parameters].Auto_Assign_File_Number of row 1: new cases take their file
// number from the installation-wide counter. False without the row.
bool ReadAutoAssignFileNumber();

// Fills the row being added: the client, records-check code "N",
// classification and office location 1, the four money columns, jail time
// and probation officer 0, counsel access off, and file number 0 when the
// installation-wide counter hands out the numbers.
void ApplyNewCaseDefaults(db::Recordset& row, int clientId, bool autoAssignFileNumber);

} // namespace cases
