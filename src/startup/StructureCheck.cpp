/*
 * Compares the indexes of a main database table with those the schema expects, and repairs some
 * differences. CheckTableStructure goes through the expected names first, then the missing ones,
 * then the extra ones, and ends with a count. When no expected index is a primary key, it calls
 * RecreatePrimaryKey, which works over a connection of its own. Findings are shown in message
 * boxes as they come, and a database error caught by the check ends it with a result of false.
 */
#include "startup/StructureCheck.h"

#include "core/Connections.h"
#include "core/DatabaseStructure.h"
#include "core/RowWrites.h"
#include "core/Session.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"
#include "schema/Schema.h"

namespace startup {

namespace {

const QString kPrimaryKey = QStringLiteral("PrimaryKey");

void reportError(const db::DbError& e, const QString& table)
{
    ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral(" while checking the indexes of [") + table
                   + QStringLiteral("].\n") + e.description(),
               ui::vbCritical);
}

} // namespace

// keyMessagesMarkProblems decides whether primary-key findings and a wrong index count make the
// result false. An unexpected index, or a missing one that is not created here, does so
// regardless.
bool CheckTableStructure(const QString& table, bool keyMessagesMarkProblems)
{
    const QStringList expected = schema::expectedIndexes(schema::Database::Main, table);
    bool problems = false;
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return false;
    try {
        // Runs parallel to expected: found[i] tells whether expected[i] existed at the start.
        QList<bool> found;
        bool keySeen = false;
        for (const QString& name : expected) {
            const bool exists = core::IndexExists(c, table, name);
            found << exists;
            // the primary-key flag as the engine's catalog has it
            if (!exists || !c.IndexIsPrimaryKey(table, name))
                continue;
            // The first primary key should be named PrimaryKey and a later one is extra: with
            // IdKey and then PrimaryKey both flagged, IdKey is reported as unexpected and
            // PrimaryKey as extra.
            QString finding;
            if (keySeen)
                finding = QStringLiteral("Extra Primary Key for table '");
            else if (name != kPrimaryKey)
                finding = QStringLiteral("Unexpected Primary Key for table '");
            keySeen = true;
            if (finding.isEmpty())
                continue;
            ui::MsgBox(finding + table + QStringLiteral("' of '") + name + u'\'', ui::vbCritical);
            if (keyMessagesMarkProblems)
                problems = true;
        }
        // Changes neither problems nor found, so an expected key index that was missing at the
        // start still goes through the loop below.
        if (!keySeen)
            RecreatePrimaryKey(table);
        const schema::TableSpec* spec = schema::findTable(schema::Database::Main, table);
        for (int i = 0; i < expected.size(); ++i) {
            if (found[i])
                continue;
            // an index of the port's own that an older database lacks is made here
            const schema::IndexSpec* own = spec ? spec->index(expected[i]) : nullptr;
            if (own && own->own) {
                // Making the index settles the matter, so problems stays as it was.
                c.CreateIndex(table, own->def);
                continue;
            }
            ui::MsgBox(QStringLiteral("Index of '") + expected[i] + QStringLiteral("' for table '") + table
                           + QStringLiteral("' not found."),
                       ui::vbCritical);
            problems = true;
        }
        // Read after the loop above, so that indexes just made are on the list and recognised as
        // expected.
        const QStringList onFile = c.IndexNames(table);
        for (const QString& name : onFile) {
            if (expected.contains(name))
                continue;
            const int answer = ui::MsgBox(QStringLiteral("Found unexpected Index of '") + name + QStringLiteral("' for table '")
                                              + table + QStringLiteral("'.\r\n\r\nRemove it now?"),
                                          ui::vbYesNo | ui::vbCritical);
            if (answer == ui::vbYes)
                c.DropIndex(table, name);
            // Counts as a problem whatever the answer, even when the index has just been dropped.
            problems = true;
        }
        // Read once more after the drops: with 3 expected indexes present and one extra kept, 4 is
        // reported against 3.
        const qsizetype count = c.IndexNames(table).size();
        if (count != expected.size()) {
            ui::MsgBox(QStringLiteral("Table ") + table + QStringLiteral(" has ") + QString::number(count)
                           + QStringLiteral(" indeces on file for ") + table + QStringLiteral(" instead of ")
                           + QString::number(expected.size()),
                       ui::vbCritical);
            if (keyMessagesMarkProblems)
                problems = true;
        }
    } catch (const db::DbError& e) {
        reportError(e, table);
        problems = true;
    }
    core::CloseConnection(c);
    return !problems;
}

// Removes leading rows without an ID, since a primary key cannot hold nulls, and then makes the
// key on ID. Nothing is returned, so a failure shows only in the boxes.
void RecreatePrimaryKey(const QString& table)
{
    ui::MsgBox(QStringLiteral("Recreating PrimaryKey for the [") + table + QStringLiteral("] table."), ui::vbInformation);
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return;
    try {
        // Tests the name alone: an existing index called PrimaryKey is left as it is.
        if (!core::IndexExists(c, table, kPrimaryKey)) {
            bool failed = false;
            db::Recordset rs;
            rs.Open(QStringLiteral("SELECT * FROM [") + table + QStringLiteral("] ORDER BY ID"), c, db::CursorType::ForwardOnly,
                    db::LockType::Pessimistic);
            // Ends at the first row that has an ID.
            while (!rs.Eof() && rs.value(u"ID").isNull()) {
                if (core::DeleteRecord(rs)) {
                    ui::MsgBox(QStringLiteral("Bad record in [") + table + QStringLiteral("] removed."), ui::vbInformation);
                } else {
                    ui::MsgBox(QStringLiteral("Bad record(s) in [") + table
                                   + QStringLiteral("] prevent creating a primary key.\r\nContact Technical Support for more help."),
                               ui::vbCritical);
                    // One row that could not be deleted is enough to skip the index, though the
                    // loop still goes on to the following rows.
                    failed = true;
                }
                rs.MoveNext();
            }
            rs.Close();
            if (!failed) {
                db::IndexDef key;
                key.name = kPrimaryKey;
                key.columns = {QStringLiteral("ID")};
                key.unique = true;
                key.primary = true;
                c.CreateIndex(table, key);
            }
        }
    } catch (const db::DbError& e) {
        reportError(e, table);
    }
    core::CloseConnection(c);
}

} // namespace startup
