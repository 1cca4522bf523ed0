#pragma once
// What the client window reads about its client besides the row itself: the
// alcohol-related offences of the DWI warning and the newest records check
// of the client's cases.
#include <QDateTime>
#include <QString>

#include <optional>

namespace db {
class Connection;
struct ReadAheadStatement;
}

namespace clients {

// The client's cases and criminal-history entries whose court charge is
// alcohol-related. Throws db::DbError.
int AlcoholRelatedOffenses(db::Connection& connection, int clientId);
// Its read, to send ahead.
db::ReadAheadStatement AlcoholRelatedOffensesRead(int clientId);

// "This client currently has <n> alcohol related offenses." from two
// offences on; empty below.
QString DwiWarningText(int offences);

// The records-check date the client takes from its cases: the newest
// Records_Check_Date of its cases when the client has none yet or when that
// date is at least a day later than the client's; nothing otherwise.
// Throws db::DbError.
std::optional<QDateTime> NewerRecordsCheckDate(db::Connection& connection, int clientId, const QDateTime& current);

// What the client's save takes from elsewhere, in one read: the office's
// Track_Ethnicity option (false without the options' row) and
// NewerRecordsCheckDate's date. Throws db::DbError.
struct SaveFacts {
    bool trackEthnicity = false;
    std::optional<QDateTime> newerRecordsCheck;
};
SaveFacts ReadSaveFacts(db::Connection& connection, int clientId, const QDateTime& current);

} // namespace clients
