/*
 * Reads options from row 1 of [Parameters]: a reader passes its column name to readSetting and
 * turns the result into text, a flag or a number with its own default. Outside a SettingsReadOnce
 * each call opens a connection and selects one column. Inside one, the first reader fetches every
 * option in kOptions into the thread's readOnce, and later readers answer from that row until the
 * outermost guard ends. A query error reaches the caller as db::DbError, except from the combined
 * read, which falls back to single reads.
 */
#include "core/SettingsReaders.h"

#include "core/Connections.h"
#include "core/Session.h"

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Application.h"
#include "platform/ui/MousePointer.h"

#include <optional>

namespace core {

namespace {

// Hourglass shows the wait cursor and reads forward-only; Keep leaves the pointer alone and reads
// with a keyset cursor.
enum class Pointer { Keep, Hourglass };

// The options the readers know, as [Parameters] names them.
const char* const kOptions[] = {
    "Agency_Name",     "Agency_Name_Menu",     "Agency_Name_Menu_Plural", "Work_Increment_Minutes",
    "Track_Ethnicity", "Work Schedule Report", "Use File Number",         "Use Social Security Number",
    "Capture_Photos",  "Use_Waiting_List",     "Track_Processing_Stats"};

// Columns A and B give SELECT [A], [B] FROM [Parameters] WHERE [ID] = 1. The brackets are needed
// because names such as Use File Number contain spaces.
QString optionsSql(const QStringList& columns)
{
    return QStringLiteral("SELECT [") + columns.join(QStringLiteral("], ["))
           + QStringLiteral("] FROM [Parameters] WHERE [ID] = 1");
}

// What a SettingsReadOnce keeps: the options' row once read (no row: an
// empty table).
struct ReadOnce {
    // Counts the SettingsReadOnce objects alive on this thread, so that an inner one ending does
    // not drop the row.
    int depth = 0;
    std::optional<db::ResultTable> options;
};
thread_local ReadOnce readOnce;

// The first row of the query: nothing when the connection cannot be opened
// or there is no row.
std::optional<db::ResultTable> readOptions(const QStringList& columns, db::CursorType cursor, const QString& sql = {})
{
    db::Connection connection;
    if (!OpenConnection(connection, session().MainConnectionString))
        return std::nullopt;
    db::Recordset rs;
    // A text passed in sql must select the columns in the order of the list, since the values are
    // taken by position.
    rs.Open(sql.isEmpty() ? optionsSql(columns) : sql, connection, cursor, db::LockType::ReadOnly);
    db::ResultTable row;
    row.columns = columns;
    if (!rs.Eof()) {
        row.rows.emplace_back();
        for (int i = 0; i < columns.size(); ++i)
            row.rows.back().push_back(rs.Fields(i).value());
    }
    CloseRecordset(rs);
    CloseConnection(connection);
    return row;
}

const QStringList& allOptions()
{
    static const QStringList all = [] {
        QStringList names;
        for (const char* option : kOptions)
            names << QString::fromLatin1(option);
        return names;
    }();
    return all;
}

// The read of every option, its text made once.
const QString& allOptionsSql()
{
    static const QString sql = optionsSql(allOptions());
    return sql;
}

// The option: nothing when the connection cannot be opened or there is no
// row.
std::optional<db::Value> readSetting(const char* column, db::CursorType cursor)
{
    const QString name = QString::fromLatin1(column);
    // Empty options under a guard mean that no combined read has succeeded yet, so each reader
    // tries it again.
    if (readOnce.depth > 0 && !readOnce.options) {
        try {
            readOnce.options = readOptions(allOptions(), db::CursorType::ForwardOnly, allOptionsSql());
        } catch (const db::DbError&) {
            // a record without one of them: each option is read on its own
        }
    }
    // Must outlive row, which points into it when the option is read on its own.
    std::optional<db::ResultTable> own;
    const db::ResultTable* row = readOnce.options ? &*readOnce.options : nullptr;
    if (!row) {
        own = readOptions({name}, cursor);
        if (!own)
            return std::nullopt;
        row = &*own;
    }
    if (row->rows.empty())
        return std::nullopt;
    return row->rows.front()[size_t(row->columnIndex(name))];
}

// A Null field and a missing row can have different defaults, as in GetWorkScheduleReportFile:
// "cvr006.rpt" for Null, empty text for no row. A connection that cannot be opened counts as no
// row.
QString readText(const char* column, const QString& ifNull, const QString& ifNoRow, Pointer pointer)
{
    std::optional<ui::WaitCursor> wait;
    if (pointer == Pointer::Hourglass)
        wait.emplace();
    const auto v = readSetting(column, pointer == Pointer::Hourglass ? db::CursorType::ForwardOnly : db::CursorType::Keyset);
    if (!v)
        return ifNoRow;
    return v->isNull() ? ifNull : v->toString();
}

bool readFlag(const char* column)
{
    const auto v = readSetting(column, db::CursorType::Keyset);
    return v && v->toBool();
}

} // namespace

void ShowSettingReadError(const db::DbError& error) { ui::ShowUnexpectedError(error); }

SettingsReadOnce::SettingsReadOnce() { ++readOnce.depth; }

std::optional<db::ReadAheadStatement> SettingsReadAhead()
{
    // Outside a guard the readers send single-column texts, which this statement would not match;
    // once the row is held, no further read is coming.
    if (readOnce.depth == 0 || readOnce.options)
        return std::nullopt;
    return db::ReadAheadStatement{allOptionsSql(), {}};
}

SettingsReadOnce::~SettingsReadOnce()
{
    if (--readOnce.depth == 0)
        readOnce.options.reset();
}

QString GetAgencyTerm()
{
    return readText("Agency_Name", QStringLiteral("Agency"), QStringLiteral("Agency"), Pointer::Hourglass);
}

QString GetAgencyMenuTerm()
{
    return readText("Agency_Name_Menu", QStringLiteral("&Agency"), QStringLiteral("&Agency"), Pointer::Hourglass);
}

QString GetAgenciesMenuTerm()
{
    return readText("Agency_Name_Menu_Plural", QStringLiteral("&Agencies"), QStringLiteral("&Agencies"), Pointer::Hourglass);
}

int GetWorkIncrementMinutes()
{
    const auto v = readSetting("Work_Increment_Minutes", db::CursorType::Keyset);
    return v ? v->toInt() : 0;
}

bool GetTrackEthnicity() { return readFlag("Track_Ethnicity"); }

QString GetWorkScheduleReportFile()
{
    return readText("Work Schedule Report", QStringLiteral("cvr006.rpt"), QString(), Pointer::Keep);
}

bool GetUseFileNumber() { return readFlag("Use File Number"); }

bool GetUseSSN() { return readFlag("Use Social Security Number"); }

bool GetCapturePhotos() { return readFlag("Capture_Photos"); }

bool GetUseWaitingList() { return readFlag("Use_Waiting_List"); }

bool GetTrackProcessingStats() { return readFlag("Track_Processing_Stats"); }

db::ReadAheadStatement SkillsExistRead() { return {QStringLiteral("SELECT TOP 1 * FROM Skills"), {}}; }

// One row is enough, as only Eof is tested. The answer is also false when the connection cannot be
// opened.
bool SkillsExist()
{
    ui::WaitCursor wait;
    db::Connection connection;
    if (!OpenConnection(connection, session().MainConnectionString))
        return false;
    db::Recordset rs;
    rs.Open(SkillsExistRead().sql, connection, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
    const bool any = !rs.Eof();
    CloseRecordset(rs);
    CloseConnection(connection);
    return any;
}

} // namespace core
