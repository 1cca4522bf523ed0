/*
 * Turns ADO type numbers into the database layer's column types and back, and passes questions
 * about tables, fields and indexes to a connection. AddColumn builds its definition through
 * ColumnOfAdoType, which gets the type from columnTypeOfAdo. GetFieldType opens and closes a
 * connection of its own, while AddColumn and the Exists calls use the caller's. CompactJetDatabase
 * works on a file path and turns the layer's errors into messages.
 */
#include "core/DatabaseStructure.h"

#include "core/Connections.h"
#include "core/WindowClosing.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Maintenance.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

namespace core {

namespace {

// Several numbers fold into one column type: 7, 133 and 135 all become DateTime, so the number
// passed in cannot be told from the result. A number without a case throws, which keeps a column
// from being made with a guessed type.
db::ColumnType columnTypeOfAdo(int adoType)
{
    switch (adoType) {
    case 11:
        return db::ColumnType::YesNo;
    case 2:
        return db::ColumnType::Integer;
    case 17:
        return db::ColumnType::Byte;
    case 4:
        return db::ColumnType::Single;
    case 5:
        return db::ColumnType::Double;
    case 6:
        return db::ColumnType::Currency;
    case 7:
    case 133:
    case 135:
        return db::ColumnType::DateTime;
    case 130:
    case 200:
    case 202:
        return db::ColumnType::Text;
    case 201:
    case 203:
        return db::ColumnType::Memo;
    case 128:
    case 204:
    case 205:
        return db::ColumnType::Binary;
    case 3:
        return db::ColumnType::Long;
    default:
        throw db::DbError(db::err::Command, QStringLiteral("Type is invalid (%1).").arg(adoType));
    }
}

// SQLite's extended result codes keep the primary code in the low byte, so CompactJetDatabase
// masks with 0xff before comparing: 269 & 0xff is 13 and counts as full too.
constexpr int kSqliteFull = 13;

} // namespace

bool TableExists(db::Connection& connection, const QString& table) { return connection.TableExists(table); }

bool FieldExists(db::Connection& connection, const QString& table, const QString& field)
{
    if (!TableExists(connection, table)) {
        ui::MsgBox(QStringLiteral("Table '") + table + QStringLiteral("' not found in database."), ui::vbInformation);
        return false;
    }
    return connection.FieldExists(table, field);
}

bool IndexExists(db::Connection& connection, const QString& table, const QString& index)
{
    return connection.IndexExists(table, index);
}

void GetFieldType(const QString& connectionString, const QString& table, const QString& field, std::int16_t& dataType,
                  std::int16_t& errorCode)
{
    dataType = 0;
    if (table.isEmpty() || field.isEmpty()) {
        errorCode = 1;
        return;
    }
    db::Connection connection;
    if (!OpenConnection(connection, connectionString))
        return;
    if (const auto type = connection.FieldType(table, field))
        dataType = std::int16_t(db::adoTypeOf(*type));
    CloseConnection(connection);
}

db::ColumnDef ColumnOfAdoType(const QString& column, int adoType, int width)
{
    db::ColumnDef def;
    def.name = column;
    def.type = columnTypeOfAdo(adoType);
    // A width passed with any other type is dropped: type 202 with width 50 keeps 50, type 3 with
    // width 50 gets 0.
    def.width = def.type == db::ColumnType::Text ? width : 0;
    if (def.type == db::ColumnType::YesNo)
        def.nullable = false; // the layer gives Yes/No columns the default false
    return def;
}

void AddColumn(db::Connection& connection, const QString& table, const QString& column, int adoType, int width)
{
    // The definition is made first, so an unknown type number throws before events run or the
    // table is touched.
    const db::ColumnDef def = ColumnOfAdoType(column, adoType, width);
    if (def.type == db::ColumnType::YesNo)
        ui::DoEvents();
    connection.AddColumn(table, def);
}

void CompactJetDatabase(const QString& path, const QString& tempPrefix, bool showMessage)
{
    Q_UNUSED(tempPrefix);
    const int saved = ui::mousePointer();
    ui::setMousePointer(ui::vbHourglass);
    try {
        db::CompactDatabaseFile(path);
        // The pointer goes back before a message box opens, here and in the handler, so the user
        // does not answer under an hourglass.
        ui::setMousePointer(saved);
        if (showMessage) {
            // the wait is over: its message window goes before the message
            ShowMessageStatus(QString(), QString());
            ui::MsgBox(QStringLiteral("Compacting complete."), ui::vbInformation);
        }
        return;
    } catch (const db::DbError& e) {
        ui::setMousePointer(saved);
        ShowMessageStatus(QString(), QString());
        const QString number = QString::number(e.number());
        // Only the last branch ends the program; a failure that is to be survived has to be
        // recognised in one of the tests before it.
        if (e.number() == db::err::InUse) {
            ui::MsgBox(QStringLiteral("Cannot compact at this time. Currently in use."), ui::vbInformation);
        } else if (e.description().startsWith(QLatin1String("Unable to get a temporary file name"))) {
            ui::MsgBox(QStringLiteral("Unable to get a temporary file name. Compression cancelled."), ui::vbOKCancel);
        } else if ((e.nativeError() & 0xff) == kSqliteFull) {
            ui::MsgBox(QStringLiteral("Error #") + number + QStringLiteral(".\n") + e.description()
                           + QStringLiteral("\nFree up space and try again."),
                       ui::vbInformation);
        } else {
            ui::MsgBox(QStringLiteral("Error #") + number + QStringLiteral(".\n") + e.description()
                           + QStringLiteral("\nApplication terminated."),
                       ui::vbCritical);
            EndProgram();
        }
    }
}

} // namespace core
