#pragma once
// What a saved case carries over to its client: the newest records-check
// date, the client named in the client box, and the automatic
// disqualifications of the clients a save touched.
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace db {
class Connection;
}

namespace cases {

// The client ID that the client box holds: a whole number of a client on
// file; nothing otherwise (also a text that is no whole number).
std::optional<int> ClientOnFile(const QString& clientBoxText);

// The client box was left: a client on file is taken ("In Case Detail,
// Changed Client ID for Case ID <case> to <client>" in the activity log,
// also when the ID did not change); otherwise "That Client ID is not on
// file." is shown. The client taken, if any.
std::optional<int> TakeClientChange(const QString& caseIdText, const QString& clientBoxText);

enum class RollUp {
    NothingToDo, // no case of the client has a date, or the client's is as new
    Moved,       // the client's Last_Records_Check_Date now holds the newest date
    Busy,        // the client row could not be claimed ("Currently unable ..." shown)
};
// Moves the client's Last_Records_Check_Date forward to the newest non-Null
// Records_Check_Date among the client's cases when it is Null or at least
// one calendar day older.
RollUp RollUpRecordsCheckDate(int clientId);

// Inside the save's transaction on `connection`: the roll-up's read of the
// newest date of the client of the client box goes with the save's COMMIT
// (PostgreSQL, under the OK button's held connection), so the roll-up after
// the save waits for no exchange of its own; it reads what the save wrote.
// Nothing for a client box that is no whole number, or outside a transaction.
void ReadNewestRecordsCheckWithCommit(db::Connection& connection, const QString& clientBoxText);

// The clients whose automatic disqualifications a save rebuilds: the
// case's client when the court charge changed (also to none), and both the
// old and the new client when the case moved to another client. Each once.
std::vector<int> ClientsToRebuild(int loadedClientId, int savedClientId, int loadedChargeId, int savedChargeId);

// What follows a written save: the records-check roll-up to the client of
// the client box and the rebuilds of ClientsToRebuild. A client box that is
// no whole number skips both. The clients rebuilt.
std::vector<int> CarryOverSavedCase(const QString& clientBoxText, int loadedClientId, int loadedChargeId, int savedChargeId,
                                    QWidget* caller);

// The rebuild the case window calls (disqualifications::RebuildClientDisqualifications
// unless a test puts another in its place).
using RebuildFunction = std::function<void(int clientId, QWidget* caller)>;
RebuildFunction& caseRebuildFunction();

} // namespace cases
