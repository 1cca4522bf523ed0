#pragma once
// Queueing an agency for a rebuild of its disqualifications: when its
// inactive flag or one of its four offence exclusions changed at a save, or
// when the person asked for a rebuild. At most one queue row per agency.
#include <QDateTime>
#include <QString>

#include <cstdint>

namespace db {
class Connection;
}

namespace agencies {

// The five flags that decide a rebuild, as read or as they stand now.
struct RebuildFlags {
    bool inactive = false;
    bool noDrug = false;
    bool noSex = false;
    bool noTheft = false;
    bool noViolent = false;
    bool operator==(const RebuildFlags&) const = default;
};

// True when a flag differs from its value at loading (either way) or the
// rebuild was asked for.
bool NeedsRebuild(const RebuildFlags& loaded, const RebuildFlags& now, bool rebuildRequested);

enum class QueueOutcome { Queued, AlreadyQueued };

// Adds the agency's Disqualifications_Queue row (Table_Name "Agencies",
// Created_By `user`, Creation_Date `now`) unless it has one already. Runs on
// the caller's connection, inside the caller's transaction when there is
// one; throws db::DbError.
QueueOutcome QueueAgencyRebuild(db::Connection& connection, std::int32_t agencyId, const QString& user, const QDateTime& now);

// True when the agency has a queue row.
bool IsAgencyQueued(db::Connection& connection, std::int32_t agencyId);

// The information box after a save that queued (or found queued) the agency.
QString QueueMessage(QueueOutcome outcome);

} // namespace agencies
