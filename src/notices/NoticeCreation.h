#pragma once
// Creating the notices of a notice type for a date: the type's stored rule
// selects the cases (read-only, one statement), then one row per selected
// case is written to [Mail Merge Notices].
#include "platform/db/Value.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace db {
class Connection;
}

namespace notices {

// The first row `sql` (its one "?" the ID) finds; none for a Null or empty
// ID.
std::optional<std::vector<db::Value>> FirstRowById(db::Connection& c, const QString& sql, const db::Value& id);

struct CreationRequest {
    int noticeTypeId = 0;
    QDate noticeDate;
    QDate dateSent;
    int ruleTimeoutSeconds = 18; // the selection's own time-out
};

// What the run shows while it works (each may be empty).
struct CreationProgress {
    std::function<void(const QString&)> text;
    std::function<void(int value, int maximum)> bar; // maximum 0 hides it
};

struct CreationResult {
    enum class Outcome { Done, NoType, RuleRefused, NoCases, Cancelled, ClearFailed, Failed };
    Outcome outcome = Outcome::Failed;
    int selected = 0;
    int written = 0;
    int skipped = 0;
};

// The run, with the system's messages (count, notices on file, skipped
// cases).
CreationResult CreateNotices(const CreationRequest& request, const CreationProgress& progress = {});

// The selection of a type before its rule is added ("AND " + rule): the
// completion date, or the type's notice dates, against the date with `op`.
// Its values: the date, or the type's ID and the date.
QString NoticeSelectionSql(bool completionDate, const QString& op);

// "=", "<=", ">=", "<" or ">": the operators a type's rule may use.
bool IsNoticeDateOperator(const QString& op);

} // namespace notices
