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

enum class Pointer { Keep, Hourglass };

// The first column of the query's first row: nothing when the connection
// cannot be opened or there is no row.
std::optional<db::Value> readSetting(const QString& sql, db::CursorType cursor)
{
    db::Connection connection;
    if (!OpenConnection(connection, session().MainConnectionString))
        return std::nullopt;
    db::Recordset rs;
    rs.Open(sql, connection, cursor, db::LockType::ReadOnly);
    std::optional<db::Value> value;
    if (!rs.Eof())
        value = rs.Fields(0).value();
    CloseRecordset(rs);
    CloseConnection(connection);
    return value;
}

QString readText(const QString& sql, const QString& ifNull, const QString& ifNoRow, Pointer pointer)
{
    std::optional<ui::WaitCursor> wait;
    if (pointer == Pointer::Hourglass)
        wait.emplace();
    const auto v = readSetting(sql, pointer == Pointer::Hourglass ? db::CursorType::ForwardOnly : db::CursorType::Keyset);
    if (!v)
        return ifNoRow;
    return v->isNull() ? ifNull : v->toString();
}

bool readFlag(const QString& sql)
{
    const auto v = readSetting(sql, db::CursorType::Keyset);
    return v && v->toBool();
}

} // namespace

void ShowSettingReadError(const db::DbError& error) { ui::ShowUnexpectedError(error); }

QString GetAgencyTerm()
{
    return readText(QStringLiteral("SELECT Agency_Name FROM [Parameters] WHERE [ID] = 1"), QStringLiteral("Agency"),
                    QStringLiteral("Agency"), Pointer::Hourglass);
}

QString GetAgencyMenuTerm()
{
    return readText(QStringLiteral("SELECT Agency_Name_Menu FROM [Parameters] WHERE [ID] = 1"), QStringLiteral("&Agency"),
                    QStringLiteral("&Agency"), Pointer::Hourglass);
}

QString GetAgenciesMenuTerm()
{
    return readText(QStringLiteral("SELECT Agency_Name_Menu_Plural FROM [Parameters] WHERE [ID] = 1"),
                    QStringLiteral("&Agencies"), QStringLiteral("&Agencies"), Pointer::Hourglass);
}

int GetWorkIncrementMinutes()
{
    const auto v = readSetting(QStringLiteral("SELECT Work_Increment_Minutes FROM [Parameters] WHERE [ID] = 1"),
                               db::CursorType::Keyset);
    return v ? v->toInt() : 0;
}

bool GetTrackEthnicity() { return readFlag(QStringLiteral("SELECT Track_Ethnicity FROM [Parameters] WHERE [ID] = 1")); }

QString GetWorkScheduleReportFile()
{
    return readText(QStringLiteral("SELECT [Work Schedule Report] FROM [Parameters] WHERE [ID] = 1"), QStringLiteral("cvr006.rpt"),
                    QString(), Pointer::Keep);
}

bool GetUseFileNumber() { return readFlag(QStringLiteral("SELECT [Use File Number] FROM [Parameters] WHERE [ID] = 1")); }

bool GetUseSSN() { return readFlag(QStringLiteral("SELECT [Use Social Security Number] FROM [Parameters] WHERE [ID] = 1")); }

bool GetCapturePhotos() { return readFlag(QStringLiteral("SELECT [Capture_Photos] FROM [Parameters] WHERE [ID] = 1")); }

bool GetUseWaitingList() { return readFlag(QStringLiteral("SELECT Use_Waiting_List FROM [Parameters] WHERE ID = 1")); }

bool GetTrackProcessingStats() { return readFlag(QStringLiteral("SELECT Track_Processing_Stats FROM [Parameters] WHERE ID = 1")); }

bool SkillsExist()
{
    ui::WaitCursor wait;
    db::Connection connection;
    if (!OpenConnection(connection, session().MainConnectionString))
        return false;
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT TOP 1 * FROM Skills"), connection, db::CursorType::ForwardOnly, db::LockType::ReadOnly);
    const bool any = !rs.Eof();
    CloseRecordset(rs);
    CloseConnection(connection);
    return any;
}

} // namespace core
