/*
 * Supplies the client-specific half of a two-box combine window whose boxes, layout and flow come
 * from core::CombineWindow. linesOf turns the text of a box into the lines shown for that client,
 * and combine checks both boxes before handing the two IDs to core::CombineClientRecords. Each
 * lookup opens its own connection and closes it again, so none is held between keystrokes or while
 * the records are combined.
 */
#include "clienttools/frmCombineClients.h"

#include "clienttools/CombineLookup.h"
#include "core/CombineClients.h"
#include "core/Connections.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"

#include <QLineEdit>

namespace clienttools {

namespace {

core::CombineWindow::Design design()
{
    core::CombineWindow::Design d;
    d.lineWidth = 380;
    d.elideLines = true; // a long name or address is shortened with "...", whole in its tool tip
    // every typed digit looks the client up again; an emptied box keeps its
    // side until the box loses the focus
    d.emptiedBoxClears = false;
    d.reshowOnLeave = true;
    d.bottomLeft = true;
    return d;
}

} // namespace

frmCombineClients::frmCombineClients()
    : core::CombineWindow(QStringLiteral("frmCombineClients"),
                          {QStringLiteral("Combine Clients"), QStringLiteral("Client ID to move:"),
                           QStringLiteral("Destination Client ID:"), QStringLiteral("Client to Move "),
                           QStringLiteral("Destination Client "), QStringLiteral("Frame1"), QStringLiteral("Frame2"),
                           QStringLiteral("SSCommand1")},
                          design())
{
}

QStringList frmCombineClients::linesOf(const QString& idText)
{
    const std::optional<int> id = ParseClientId(idText);
    if (!id)
        return {QStringLiteral("ID not on File")};
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return {};
    QStringList shown;
    try {
        for (const QString& line : CombineDisplayLines(c, *id))
            shown << line;
    } catch (const db::DbError& e) {
        // The error is shown but does not return from here, so the connection is closed below on
        // this path too.
        ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral("\r\n") + e.description(),
                   ui::vbCritical);
    }
    core::CloseConnection(c);
    return shown;
}

bool frmCombineClients::validId(int box, int& id)
{
    // Returns false after the message, so a failed check can end with "return refuse(...)".
    const auto refuse = [this, box](const QString& text) {
        ui::MsgBox(text, ui::vbInformation);
        Text1[box]->setFocus();
        return false;
    };
    const std::optional<int> parsed = ParseClientId(Text1[box]->text());
    if (!parsed)
        return refuse(QStringLiteral("\"") + Text1[box]->text() + QStringLiteral("\" is not a client ID."));
    // The ID is written before the client is looked up, so it means something to the caller only
    // when the method returns true.
    id = *parsed;
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return false;
    bool onFile = false;
    try {
        onFile = ClientOnFile(c, id);
    } catch (const db::DbError& e) {
        // Closed before the message, so no connection stays open while the box waits for an
        // answer.
        core::CloseConnection(c);
        return refuse(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral("\r\n") + e.description());
    }
    core::CloseConnection(c);
    if (!onFile)
        return refuse(QStringLiteral("Client ID ") + QString::number(id) + QStringLiteral(" is not on file."));
    return true;
}

bool frmCombineClients::combine(const QString&, const QString&)
{
    int source = 0;
    int destination = 0;
    // Both IDs are read again from the boxes, not from the parameters. Box 1 is checked only once
    // box 0 has passed, so the user gets one refusal at a time.
    if (!validId(0, source) || !validId(1, destination))
        return false;
    // Compares the parsed numbers, not the typed texts.
    if (source == destination) {
        ui::MsgBox(QStringLiteral("The client to move and the destination client are the same client."), ui::vbInformation);
        Text1[1]->setFocus();
        return false;
    }
    // The destination goes first here, the reverse of the order of the boxes.
    const core::CombineOutcome outcome = core::CombineClientRecords(destination, source, this);
    if (outcome == core::CombineOutcome::Complete)
        ui::MsgBox(QStringLiteral("Combine complete."), ui::vbInformation);
    return outcome == core::CombineOutcome::Complete;
}

} // namespace clienttools
