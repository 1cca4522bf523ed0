/*
 * Supplies what a new case starts with: one function reads whether the installation hands out file
 * numbers, the other puts the default values into the row. The answer of the first is meant as the
 * last argument of the second.
 */
#include "cases/NewCase.h"

#include "core/Connections.h"
#include "core/Session.h"

#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Application.h"

namespace cases {

bool ReadAutoAssignFileNumber()
{
    db::Connection connection;
    if (!core::OpenConnection(connection, core::session().MainConnectionString))
        return false;
    bool on = false;
    try {
        on = connection.QueryValue(QStringLiteral("SELECT Auto_Assign_File_Number FROM [Parameters] WHERE ID = 1")).toBool();
    } catch (const db::DbError& e) {
        ui::ShowUnexpectedError(e); // the case opens without an automatic number
    }
    // Reached after a failed query too, since the error is caught above; the answer is then still
    // false.
    core::CloseConnection(connection);
    return on;
}

// Only sets fields: the caller must already have started the new row and must save it. Without
// automatic numbers the file number is not touched at all.
void ApplyNewCaseDefaults(db::Recordset& row, int clientId, bool autoAssignFileNumber)
{
    const db::Value zero(db::Currency{});
    row[u"People ID"] = db::Value(clientId);
    row[u"Records Check Code"] = db::Value(QStringLiteral("N"));
    row[u"Classification_ID"] = db::Value(1);
    row[u"Office_Location_ID"] = db::Value(1);
    row[u"Total Fee"] = zero;
    row[u"Fee Balance Due"] = zero;
    row[u"Total Restitution"] = zero;
    row[u"Restitution Balance Due"] = zero;
    if (autoAssignFileNumber)
        row[u"File Number"] = db::Value(0);
    row[u"Jail Time"] = db::Value(0);
    row[u"Probation_Officer_ID"] = db::Value(0);
    row[u"Release_To_Counsel"] = db::Value(false);
}

} // namespace cases
