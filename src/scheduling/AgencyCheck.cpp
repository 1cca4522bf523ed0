#include "scheduling/AgencyCheck.h"

#include "core/Connections.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MsgBox.h"

#include <QLabel>

namespace scheduling {

AgencyDisqualification ReadAgencyDisqualification(db::Connection& connection, qint32 agencyId, qint32 clientId)
{
    AgencyDisqualification found;
    // every entry, not only the first one returned: a manual one always refuses
    const db::ResultTable entries =
        connection.Query(QStringLiteral("SELECT Manually_Entered, Notes FROM Blacklist WHERE Client_ID = ? AND Agency_ID = ? "
                                        "ORDER BY ID"),
                         {db::Value(clientId), db::Value(agencyId)});
    for (const auto& row : entries.rows) {
        if (row[0].toBool()) {
            if (!found.manual)
                found.manualNotes = row[1].toString();
            found.manual = true;
        } else {
            found.automatic = true;
        }
    }
    found.queued = !connection
                        .Query(QStringLiteral("SELECT TOP 1 ID FROM Disqualifications_Queue WHERE Table_Name = 'Agencies' "
                                              "AND Table_ID = ?"),
                               {db::Value(agencyId)})
                        .rows.empty();
    return found;
}

QString RefusalMessage(const QString& notes)
{
    QString text = QStringLiteral("This client has been disqualified from this agency.\n");
    if (notes.isEmpty())
        return text + QStringLiteral("No notes on file as to why.");
    return text + QStringLiteral("Notes on file:\n") + notes;
}

bool CheckAgencyDisqualification(bool cancelPressed, ui::DataCombo* agencyBox, qint32 clientId, QLabel* queueStatus)
{
    if (cancelPressed)
        return false;
    if (!agencyBox->isEnabled())
        return true;
    const QString agency = agencyBox->boundText().toString();
    if (agency.isEmpty())
        return true;
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return false; // told; nothing is saved without the check
    AgencyDisqualification found;
    try {
        found = ReadAgencyDisqualification(c, agency.toInt(), clientId);
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral("\n\n") + e.description(),
                   ui::vbCritical);
        core::CloseConnection(c);
        return false;
    }
    core::CloseConnection(c);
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
    queueStatus->setText(found.queued ? core::GetAgencyTerm()
                                            + QStringLiteral(" is scheduled to have disqualifications rebuilt. Verify manually.")
                                      : QString());
    queueStatus->repaint();
    return allowed;
}

} // namespace scheduling
