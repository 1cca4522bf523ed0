#pragma once
// The follow-on of a case's latest work schedule, which the quick-add window
// records as completed: numbered next, at the same agency and under the same
// supervisor, dated from the day after the latest completion to eight days
// after it.
#include <QDateTime>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace db {
class Connection;
}

namespace scheduling {

// What a follow-on takes over from the case's highest-numbered schedule
// (the first by ID among equal numbers) and from the case.
struct FollowOnDefaults {
    int nextOccurrence = 1; // its number + 1; 1 when the case has none
    qint32 agencyId = 0; // 0 when none or Null
    QString supervisor; // "" when none or Null
    std::optional<QDateTime> lastCompleted; // its Date_Completed
    qint32 clientId = 0; // the case's People ID; 0 when the case is not on file
};

// Reads the defaults on the connection (committed rows, or the caller's
// transaction). Throws db::DbError.
FollowOnDefaults GetLastScheduleDefaults(db::Connection& connection, qint32 caseId);

// Writes the follow-on row of the case, numbered under the case's numbering
// lock with the defaults read under it: completed, its dates from the last
// completion (+1 and +8 days, the time of day kept; Null without one), no
// hours yet. Answers its ID; `used` gets the defaults. Throws db::DbError,
// and nothing is written then.
qint32 AddFollowOnSchedule(db::Connection& connection, qint32 caseId, FollowOnDefaults& used);

} // namespace scheduling
