#pragma once
// Adding one automatic disqualification: a client and an agency get a row
// only when no row at all (manual or automatic) pairs them yet.
#include "disqualifications/RuleTypes.h"
#include "platform/db/Value.h"

#include <QString>

#include <functional>
#include <vector>

namespace db {
class Connection;
}

namespace disqualifications {

// Adds the automatic row (Manually_Entered false, Date_Created now, Notes,
// Created_By the user's numeric ID as text) unless the pair has a row. The
// test runs on `connection`, so inside a transaction it sees the rows that
// transaction added. True when a row was added; a failed test or write
// throws db::DbError, so the caller's rebuild fails instead of losing it.
bool AddDisqualificationEntry(db::Connection& connection, int clientId, int agencyId, const QString& notes,
                              int createdBy);

namespace detail {

// A row that a rebuild adds.
struct NewEntry {
    int clientId = 0;
    int agencyId = 0;
    QString notes;
};

// Writes the rows, many in each statement.
void insertEntries(db::Connection& connection, const std::vector<NewEntry>& rows, int createdBy);

// Removes the automatic rows that `where` (with its values) picks, found
// and locked in one look, then `batch` of them a statement by their IDs; a
// row that a window elsewhere holds (claimed or record-locked) stays and is
// counted in `held`. Runs inside the rebuild's transaction. afterBatch gets
// the running count. Answers the rows removed. inOneStatement: on the
// server the free rows go by `where` in one statement, with no look before it
// (core::RemoveFreeRows), for a set whose rows `where` finds on a few pages of
// an index while their IDs lie all over the key's. afterLook is called
// between the look and the first delete (there: between the delete and the
// look after it).
long long removeAutomaticRows(db::Connection& connection, const QString& where, const db::Params& whereParams, int batch,
                              long long& held, const std::function<void(long long removed)>& afterBatch = {},
                              bool inOneStatement = false, const std::function<void()>& afterLook = {});

// The first statement of every rebuild's transaction: rebuilds that add
// rows run one at a time on the server as they do on the file database, so
// each one reads the pairs that the others have committed and no pair is
// written twice. A rebuild waits for the other's transaction (the full
// rebuild's sized one, or a queue's agency) up to the command time-out,
// as the file database's writer waits for the file, not the batch
// session's short lock time-out; so do its row locks after it.
void takeTurn(db::Connection& connection);

// Runs `work` in a real transaction on the open connection; a busy database
// rolls it back and runs it again, up to limits.attempts times in all. Any
// other error, or the last busy one, rolls it back and is the answer.
RuleResult inTransaction(db::Connection& connection, const RuleLimits& limits,
                         const std::function<void(RuleResult&)>& work);

// Opens the main database for batch work; the error as a failed result.
RuleResult openMainDatabase(db::Connection& connection);

// The user ID that automatic rows carry: `createdBy`, or the logged-on
// user's when it is negative.
int createdByOrSession(int createdBy);

} // namespace detail

} // namespace disqualifications
