/*
 * Decides from two version triples what start-up has to do, and writes the version numbers kept in
 * row 1 of [Parameters]. CompareVersions only compares and touches no database.
 * StampProgramVersion and AddVersionFields both go through writeVersion, which reports a missing
 * or unclaimed row itself but lets a database error pass up to them, so each has its own handler.
 */
#include "startup/VersionCheck.h"

#include "core/Connections.h"
#include "core/DatabaseStructure.h"
#include "core/RowWrites.h"
#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"
#include "startup/frmMessage.h"

#include <QtGlobal>

namespace startup {

namespace {

const QString kParametersRowSql = QStringLiteral("SELECT * FROM [Parameters] WHERE [ID] = 1");
// The order is fixed: writeVersion addresses major, minor and revision by index.
const char16_t* const kVersionColumns[] = {u"Major Version Number", u"Minor Version Number", u"Revision Number"};

// Claims row 1 and writes the three numbers.
void writeVersion(db::Connection& c, int major, int minor, int revision)
{
    db::Recordset rs;
    rs.Open(kParametersRowSql, c, db::CursorType::Keyset, db::LockType::Pessimistic);
    if (rs.Eof()) {
        ui::MsgBox(QStringLiteral("Cannot find parameters. This should never happen."), ui::vbCritical);
        return;
    }
    // The row is claimed through its first version column before a field is changed; if the claim
    // is refused, nothing is written.
    if (core::CanEditRecord(rs[kVersionColumns[0]], true) != core::ClaimGranted) {
        ui::MsgBox(QStringLiteral("Could not update Database Version in Parameters."), ui::vbCritical);
        return;
    }
    rs[kVersionColumns[0]] = db::Value(major);
    rs[kVersionColumns[1]] = db::Value(minor);
    rs[kVersionColumns[2]] = db::Value(revision);
    core::UpdateRecord(rs, false);
    core::CloseRecordset(rs);
}

} // namespace

// Compares major first, then minor, then revision. Against a 2.23.4 program, database 2.24.0 gives
// ProgramOlder, 2.23.1 gives StampRevision and 2.22.9 gives Update. The casts wrap above 32767, so
// 40000 would compare as -25536.
VersionOutcome CompareVersions(const ProgramVersion& program, const DatabaseVersion& database)
{
    const qint16 pMajor = qint16(program.major), pMinor = qint16(program.minor), pRevision = qint16(program.revision);
    const qint16 dMajor = qint16(database.major), dMinor = qint16(database.minor), dRevision = qint16(database.revision);
    const bool older = pMajor < dMajor || (pMajor == dMajor && pMinor < dMinor)
                       || (pMajor == dMajor && pMinor == dMinor && pRevision < dRevision);
    if (older)
        return VersionOutcome::ProgramOlder;
    // An older program has returned already, so a differing revision here means the program's is
    // higher.
    if (pMajor == dMajor && pMinor == dMinor)
        return pRevision != dRevision ? VersionOutcome::StampRevision : VersionOutcome::Same;
    return VersionOutcome::Update;
}

void StampProgramVersion()
{
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return;
    const ProgramVersion& v = programVersion();
    try {
        writeVersion(c, v.major, v.minor, v.revision);
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + u'\n' + e.description()
                       + QStringLiteral("\nCould not update Database Version in Parameters."),
                   ui::vbCritical);
    }
    core::CloseConnection(c);
}

void AddVersionFields(db::Connection& connection, const QString& caption)
{
    ShowMessageWindow(caption, QStringLiteral("Adding Version Fields to [Parameters]. Please wait..."));
    try {
        for (const char16_t* column : kVersionColumns)
            core::AddColumn(connection, QStringLiteral("Parameters"), QString::fromUtf16(column), 2);
        // Starting at 0.0.0 makes CompareVersions answer Update for a program such as 2.23.0.
        writeVersion(connection, 0, 0, 0);
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + u'\n' + e.description()
                       + QStringLiteral("\nCould not update Database Version in Parameters."),
                   ui::vbCritical);
    }
    // The pause keeps the notice on screen for a second; it and the close run after a database
    // error too, because that was caught above.
    platform::clock().sleep(1000);
    CloseMessageWindow();
}

QString VersionText(int major, int minor, int revision)
{
    return QString::number(major) + u'.' + QString::number(minor) + u'.' + QString::number(revision);
}

} // namespace startup
