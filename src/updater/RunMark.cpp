#include "updater/RunMark.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "startup/Parameters.h"

namespace updater {

namespace {

// "CV" in the upper half; the lower half the version a run began from
// (major * 256 + minor), or all ones for a rebuilt file.
constexpr qint64 kTag = 0x43560000;
constexpr qint64 kRebuilt = kTag | 0xFFFF;

bool onFile(db::Connection& database) { return database.engine() == db::Engine::Sqlite; }

void write(db::Connection& database, qint64 value)
{
    if (onFile(database))
        database.Execute(QStringLiteral("PRAGMA application_id = ") + QString::number(value));
}

} // namespace

FileMark ReadFileMark(db::Connection& database)
{
    FileMark mark;
    if (!onFile(database))
        return mark;
    const qint64 v = database.QueryValue(QStringLiteral("PRAGMA application_id")).toLong();
    if ((v & ~qint64(0xFFFF)) != kTag)
        return mark;
    if (v == kRebuilt)
        mark.rebuilt = true;
    else
        mark.changedFrom = schema::Version{int((v >> 8) & 0xFF), int(v & 0xFF)};
    return mark;
}

void MarkRebuilt(db::Connection& database) { write(database, kRebuilt); }

void MarkChangedFrom(db::Connection& database, const schema::Version& stored)
{
    write(database, kTag | (qint64(stored.major & 0xFF) << 8) | qint64(stored.minor & 0xFF));
}

void ClearFileMark(db::Connection& database) { write(database, 0); }

schema::Version StoredVersion(db::Connection& database)
{
    startup::DatabaseVersion v;
    try {
        if (startup::ReadDatabaseVersion(database, v))
            return schema::Version{v.major, v.minor};
    } catch (const db::DbError&) {
        // no [Parameters] or no version columns: nothing stored
    }
    return schema::Version{0, 0};
}

} // namespace updater
