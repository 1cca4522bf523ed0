#pragma once
// Readers of single options of the settings record ([Parameters] row 1),
// read from the main database on every call (but see SettingsReadOnce). A
// Null value, a missing row or a connection that cannot be opened give the
// defaults named below; errors of the query itself reach the caller
// (db::DbError).
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include <QString>

#include <optional>

namespace core {

// A setting read where an error of the query counts as `fallback`:
//   if (core::SettingOr(false, core::GetCapturePhotos)) ...
template <class T, class Read>
T SettingOr(T fallback, Read read)
{
    try {
        return read();
    } catch (const db::DbError&) {
        return fallback;
    }
}

// The same where the error is shown first (a window's handler that goes on
// with the default):
//   r.ReportTitle = core::SettingOrShown(QStringLiteral("Agency"), core::GetAgencyTerm) + ...
void ShowSettingReadError(const db::DbError& error);
template <class T, class Read>
T SettingOrShown(T fallback, Read read)
{
    try {
        return read();
    } catch (const db::DbError& e) {
        ShowSettingReadError(e);
        return fallback;
    }
}

// While one lives on a thread, the readers below on that thread answer from
// one read of every option they know, taken when the first of them is
// asked (a window's opening reads the record once). The outermost one ends
// it: a reader after it reads the record again.
class SettingsReadOnce {
public:
    SettingsReadOnce();
    ~SettingsReadOnce();
    SettingsReadOnce(const SettingsReadOnce&) = delete;
    SettingsReadOnce& operator=(const SettingsReadOnce&) = delete;
};

// Inside a SettingsReadOnce whose options are not read yet: the read the
// first reader will make, to send ahead.
std::optional<db::ReadAheadStatement> SettingsReadAhead();

QString GetAgencyTerm();             // Agency_Name; "Agency"
QString GetAgencyMenuTerm();         // Agency_Name_Menu; "&Agency"
QString GetAgenciesMenuTerm();       // Agency_Name_Menu_Plural; "&Agencies"
int GetWorkIncrementMinutes();       // Work_Increment_Minutes; 0 (whole hours)
bool GetTrackEthnicity();            // Track_Ethnicity
QString GetWorkScheduleReportFile(); // Work Schedule Report; "cvr006.rpt" when Null, "" without row 1
bool GetUseFileNumber();             // Use File Number
bool GetUseSSN();                    // Use Social Security Number
bool GetCapturePhotos();             // Capture_Photos
bool GetUseWaitingList();            // Use_Waiting_List
bool GetTrackProcessingStats();      // Track_Processing_Stats

// True when the Skills table has a row.
bool SkillsExist();
// Its read, to send ahead.
db::ReadAheadStatement SkillsExistRead();

} // namespace core
