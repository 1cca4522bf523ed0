/*
 * Creates, opens and reads the single settings row through the caller's connection.
 * OpenParametersRow looks for the row, has CreateDefaultParameters add it when the recordset comes
 * up empty, and reopens to see whether it is there. ReadDatabaseVersion uses a read-only recordset
 * of its own and creates nothing.
 */
#include "startup/Parameters.h"

#include "core/RowWrites.h"
#include "core/Session.h"
#include "platform/db/Recordset.h"
#include "startup/ProgramVersion.h"

namespace startup {

namespace {
const QString kRowSql = QStringLiteral("SELECT * FROM [Parameters] WHERE [ID] = 1");
constexpr int kCreateAttempts = 3;
}

bool CreateDefaultParameters(db::Connection& connection, db::Recordset& recordset)
{
    const core::Session& s = core::session();
    core::AddNewRecordWithID(s.IsAccess ? QStringLiteral("Access") : QStringLiteral("SQL Server"), connection, recordset,
                             QStringLiteral("Parameters"), 1);
    if (!recordset.IsOpen() || recordset.Eof())
        return false;
    for (const char* column : {"Licensee", "Address Line 1", "Address Line 2", "Address Line 3"})
        recordset[QString::fromLatin1(column)] = db::Value(QString(""));
    recordset[u"Data Initialized"] = db::Value(false);
    const ProgramVersion& v = programVersion();
    // an older database may not have the version columns yet
    if (recordset.HasField(u"Major Version Number")) {
        // The three version columns are taken as a set: finding the major one is enough to write
        // them all.
        recordset[u"Major Version Number"] = db::Value(v.major);
        recordset[u"Minor Version Number"] = db::Value(v.minor);
        recordset[u"Revision Number"] = db::Value(v.revision);
    }
    return core::UpdateRecord(recordset, false);
}

bool OpenParametersRow(db::Connection& connection, db::Recordset& recordset)
{
    recordset.Open(kRowSql, connection, db::CursorType::Keyset, db::LockType::Pessimistic);
    // With the row missing, attempts 0, 1 and 2 each create and reopen; if the recordset is still
    // empty at attempt 3, the method gives up.
    for (int attempt = 0; recordset.Eof(); ++attempt) {
        if (attempt == kCreateAttempts)
            return false;
        // The result is not needed, because the reopened recordset shows whether the row exists.
        CreateDefaultParameters(connection, recordset);
        recordset.Close();
        recordset.Open(kRowSql, connection, db::CursorType::Keyset, db::LockType::Pessimistic);
    }
    return true;
}

bool ReadDatabaseVersion(db::Connection& connection, DatabaseVersion& version)
{
    db::Recordset rs;
    rs.Open(kRowSql, connection, db::CursorType::Keyset, db::LockType::ReadOnly);
    if (rs.Eof())
        return false;
    // A missing column reads as 0, and a value is cut to 16 bits, so 65537 would come back as 1.
    auto read = [&rs](const char16_t* column) { return rs.HasField(column) ? int(qint16(rs.value(column).toInt())) : 0; };
    version.major = read(u"Major Version Number");
    version.minor = read(u"Minor Version Number");
    version.revision = read(u"Revision Number");
    return true;
}

} // namespace startup
