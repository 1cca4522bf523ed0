/*
 * Looks for another client that matches the one in the window and lets the user merge the two.
 * Each check reads the boxes, queries over a connection of its own and hands a match to
 * offerCombine, which asks for the direction. combineWith then drops the pending edit, merges the
 * records and shows the survivor. The window is reached only through the widgets and callbacks in
 * Parts.
 */
#include "clients/ClientMaintDuplicates.h"

#include "clients/DuplicateChecks.h"
#include "core/CombineClients.h"
#include "core/Connections.h"
#include "core/DateEntry.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace clients {

ClientMaintDuplicates::ClientMaintDuplicates(Parts parts) : c_(std::move(parts)) { }

void ClientMaintDuplicates::CheckDuplicateBirthdate()
{
    if (!c_.birthdateValid())
        return;
    const QString type = c_.DataCombo1->boundText().toString();
    // The look-up needs last name, gender, birthdate and client type together; with one of them
    // empty the check ends silently.
    if (c_.Text2->text().isEmpty() || c_.Text15->text().isEmpty() || c_.Text16->text().isEmpty() || type.isEmpty())
        return;
    const std::optional<QDate> born = core::ParseDateEntry(c_.Text16->text());
    if (!born)
        return;
    BirthdateKey key{type, c_.Text2->text(), *born, c_.Text15->text(), c_.clientId()};
    std::optional<DuplicateClient> sameName, swapped;
    {
        // The block ends the hourglass and closes the connection before a message box waits for
        // the user.
        ui::WaitCursor hourglass;
        db::Connection c;
        if (!core::OpenConnection(c, core::session().MainConnectionString))
            return;
        try {
            // One key serves both searches: its name is first the last name, then the first name.
            // If the second search fails, the error is reported and a match from the first is
            // still offered.
            sameName = FindBirthdateDuplicate(c, key);
            // a client entered with first and last name exchanged
            key.name = c_.Text1->text();
            swapped = FindBirthdateDuplicate(c, key);
        } catch (const db::DbError& e) {
            c_.adoClient->reportError(e);
        }
        core::CloseConnection(c);
    }
    const QString declined = QStringLiteral("Duplicate birthdate remains on file.");
    // After a combine the window shows the surviving client, so the swapped match no longer
    // applies and is not offered. After a refusal it still is.
    if (sameName && offerCombine(QString::fromLatin1(kBirthdateOnFile), *sameName, declined, c_.Text16))
        return;
    if (swapped)
        offerCombine(QString::fromLatin1(kBirthdateOnFileSwapped), *swapped, declined, c_.Text16);
}

void ClientMaintDuplicates::CheckDuplicateSSN()
{
    const QString ssn = c_.txtSSN->text().trimmed();
    const QString type = c_.DataCombo1->boundText().toString();
    std::optional<DuplicateClient> other;
    {
        ui::WaitCursor hourglass;
        db::Connection c;
        if (!core::OpenConnection(c, core::session().MainConnectionString))
            return;
        // A failed search is reported and leaves no match, so the connection is still closed and
        // nothing is offered.
        try {
            other = FindSSNDuplicate(c, ssn, type, c_.clientId());
        } catch (const db::DbError& e) {
            c_.adoClient->reportError(e);
        }
        core::CloseConnection(c);
    }
    if (other)
        offerCombine(QString::fromLatin1(kSSNOnFile), *other, QStringLiteral("Duplicate Social Security Number remains on file."),
                     c_.txtSSN);
}

// Yes to the first question merges this client into the other, and Yes to the second merges the
// other into this one. Two refusals show the declined text and return false, which lets the
// birthdate check go on to its next match.
bool ClientMaintDuplicates::offerCombine(const QString& firstLine, const DuplicateClient& other, const QString& declined,
                                         QWidget* focusAfter)
{
    if (ui::MsgBox(DuplicateMessage(firstLine, other), ui::vbYesNo | ui::vbInformation) == ui::vbYes) {
        combineWith(other.id, true, focusAfter);
        return true;
    }
    if (ui::MsgBox(QStringLiteral("Combine that client record into this one?"), ui::vbYesNo | ui::vbInformation) == ui::vbYes) {
        combineWith(other.id, false, focusAfter);
        return true;
    }
    ui::MsgBox(declined, ui::vbInformation);
    return false;
}

void ClientMaintDuplicates::combineWith(int otherId, bool intoOther, QWidget* focusAfter)
{
    // what was typed is given up; a new client's row stays as it was made
    if (c_.OkButton->isVisibleTo(c_.window))
        c_.abandonEdit();
    const int id = c_.clientId();
    // The surviving client's id goes first in both calls, and the same id is shown afterwards.
    if (intoOther)
        core::CombineClientRecords(otherId, id, c_.window);
    else
        core::CombineClientRecords(id, otherId, c_.window);
    c_.showClient(intoOther ? otherId : id);
    // The box belongs to the window, so it gets the focus only while the window is still loaded.
    if (c_.isLoaded())
        focusAfter->setFocus();
}

} // namespace clients
