/*
 * Turns what the database holds about one client and one agency into a yes or no for the schedule
 * windows. A single read folds all rows into a few flags, and the check then turns those flags
 * into message boxes, a status line and the answer. Reading is kept apart from showing, so the
 * connection is given back before a refusal or warning box can wait for the user.
 */
#include "scheduling/AgencyCheck.h"

#include "core/Connections.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MsgBox.h"

#include <QLabel>

namespace scheduling {

AgencyDisqualification ReadAgencyDisqualification(db::Connection& connection, qint32 agencyId, qint32 clientId)
{
    // The sort is by Queued and then ID, so the client's entries come first in ID order and the
    // queue rows last. The loop relies on this order for the notes it keeps.
    AgencyDisqualification found;
    // every entry, not only the first one returned (a manual one always
    // refuses), by ID, and after them a row for each queue row of the agency:
    // one read
    const db::ResultTable rows = connection.Query(
        QStringLiteral("SELECT Manually_Entered, Notes, ID, 0 AS Queued FROM Blacklist WHERE Client_ID = ? AND Agency_ID = ? "
                       "UNION ALL SELECT NULL, NULL, NULL, 1 FROM Disqualifications_Queue WHERE Table_Name = 'Agencies' "
                       "AND Table_ID = ? ORDER BY 4, 3"),
        {db::Value(clientId), db::Value(agencyId), db::Value(agencyId)});
    const db::Column queued(rows, u"Queued"), manual(rows, u"Manually_Entered"), notes(rows, u"Notes");
    for (const auto& row : rows.rows) {
        // Queue rows carry Null in the other columns, so they are sorted out first; otherwise they
        // would fall through to the automatic branch and cause a warning.
        if (queued(row).toInt() != 0) {
            found.queued = true;
        } else if (manual(row).toBool()) {
            // Tested before the flag is set, so the lowest ID wins even when its notes are empty:
            // entries 4 (no notes) and 9 ("late") give no notes.
            if (!found.manual)
                found.manualNotes = notes(row).toString();
            found.manual = true;
        } else {
            found.automatic = true;
        }
    }
    return found;
}

QString RefusalMessage(const QString& notes)
{
    QString text = QStringLiteral("This client has been disqualified from this agency.\n");
    if (notes.isEmpty())
        return text + QStringLiteral("No notes on file as to why.");
    return text + QStringLiteral("Notes on file:\n") + notes;
}

bool CheckAgencyDisqualification(bool cancelPressed, ui::DataCombo* agencyBox, qint32 clientId, QLabel* queueStatus,
                                 db::Connection* own)
{
    if (cancelPressed)
        return false;
    // This return and the next one leave the queue line as it was, since no agency is looked up.
    if (!agencyBox->isEnabled())
        return true;
    const QString agency = agencyBox->boundText().toString();
    if (agency.isEmpty())
        return true;
    db::Connection pooled;
    // A null or closed connection from the caller leads to a pooled one, which is closed again on
    // both the failing and the normal path. The caller's own connection is left open.
    const bool borrowed = !own || !own->IsOpen();
    if (borrowed && !core::OpenConnection(pooled, core::session().MainConnectionString))
        return false; // told; nothing is saved without the check
    db::Connection& c = borrowed ? pooled : *own;
    AgencyDisqualification found;
    try {
        found = ReadAgencyDisqualification(c, agency.toInt(), clientId);
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral("\n\n") + e.description(),
                   ui::vbCritical);
        if (borrowed)
            core::CloseConnection(pooled);
        return false;
    }
    if (borrowed)
        core::CloseConnection(pooled);
    bool allowed = true;
    if (found.manual) {
        ui::MsgBox(RefusalMessage(found.manualNotes), ui::vbInformation);
        allowed = false;
        agencyBox->setFocus();
    } else if (found.automatic) {
        ui::MsgBox(QStringLiteral("This client has an automatic disqualification entry for this Agency.\n"
                                  "Make sure this is the agency to which you wish to assign the client."),
                   ui::vbInformation);
    }
    // Runs after a refusal too, so the line matches the agency just looked up and an older message
    // is cleared.
    queueStatus->setText(found.queued ? core::GetAgencyTerm()
                                            + QStringLiteral(" is scheduled to have disqualifications rebuilt. Verify manually.")
                                      : QString());
    queueStatus->repaint();
    return allowed;
}

} // namespace scheduling
