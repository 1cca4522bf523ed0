// The client window's duplicate checks: another client with this birthdate
// (or Social Security Number), and the offer to combine the two.
#include "clients/frmClientMaint.h"

#include "clients/DuplicateChecks.h"
#include "core/CombineClients.h"
#include "core/Connections.h"
#include "core/DateEntry.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QLineEdit>
#include <QPushButton>

namespace clients {

// Looks for another client who may be the same person, by birthdate or by Social Security Number,
// and offers to combine the two records. Each check searches on a connection of its own, closes
// it, and only then lets offerCombine ask which record is to be kept. combineWith does the merge
// and reloads the window on the surviving record, so a check must not go on with its earlier
// results after an accepted offer.
void frmClientMaint::CheckDuplicateBirthdate()
{
    if (CancelPressed || !IsBirthdateValid())
        return;
    const QString type = DataCombo1->boundText().toString();
    if (Text2->text().isEmpty() || Text15->text().isEmpty() || Text16->text().isEmpty() || type.isEmpty())
        return;
    const std::optional<QDate> born = core::ParseDateEntry(Text16->text());
    if (!born)
        return;
    // The window's own id goes into the key along with the search values, as it does in the SSN
    // search.
    BirthdateKey key{type, Text2->text(), *born, Text15->text(), dataId_};
    std::optional<DuplicateClient> sameName, swapped;
    {
        // The inner block ends the hourglass and the connection before a question is put to the
        // person.
        ui::WaitCursor hourglass;
        db::Connection c;
        if (!core::OpenConnection(c, core::session().MainConnectionString))
            return;
        try {
            sameName = FindBirthdateDuplicate(c, key);
            // a client entered with first and last name exchanged
            key.name = Text1->text();
            swapped = FindBirthdateDuplicate(c, key);
        } catch (const db::DbError& e) {
            // A failure in the second search still leaves the first one's result to be offered
            // below.
            adoClient.reportError(e);
        }
        core::CloseConnection(c);
    }
    const QString declined = QStringLiteral("Duplicate birthdate remains on file.");
    // After a combine the swapped match is out of date, so stop; after a refusal it is still
    // offered.
    if (sameName && offerCombine(QString::fromLatin1(kBirthdateOnFile), *sameName, declined, Text16))
        return;
    if (swapped)
        offerCombine(QString::fromLatin1(kBirthdateOnFileSwapped), *swapped, declined, Text16);
}

void frmClientMaint::CheckDuplicateSSN()
{
    const QString ssn = txtSSN->text().trimmed();
    const QString type = DataCombo1->boundText().toString();
    std::optional<DuplicateClient> other;
    {
        ui::WaitCursor hourglass;
        db::Connection c;
        if (!core::OpenConnection(c, core::session().MainConnectionString))
            return;
        try {
            other = FindSSNDuplicate(c, ssn, type, dataId_);
        } catch (const db::DbError& e) {
            adoClient.reportError(e);
        }
        core::CloseConnection(c);
    }
    if (other)
        offerCombine(QString::fromLatin1(kSSNOnFile), *other, QStringLiteral("Duplicate Social Security Number remains on file."),
                     txtSSN);
}

// Yes to the first question merges this client into the other, Yes to the second does the reverse.
// Two refusals show the declined text and return false; true tells the caller that the window was
// reloaded.
bool frmClientMaint::offerCombine(const QString& firstLine, const DuplicateClient& other, const QString& declined,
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

void frmClientMaint::combineWith(int otherId, bool intoOther, QWidget* focusAfter)
{
    // what was typed is given up; a new client's row stays as it was made
    if (OkButton->isVisibleTo(this))
        edit_.abandon();
    // The record to keep is passed first. With 12 in the window and 40 found, merging into the
    // other passes (40, 12) and the window moves to 40; otherwise it passes (12, 40) and stays on
    // 12. dataId_ may change only after this call, which needs the old id.
    if (intoOther)
        core::CombineClientRecords(otherId, dataId_, this);
    else
        core::CombineClientRecords(dataId_, otherId, this);
    ResetClientWindow();
    if (intoOther)
        dataId_ = otherId;
    // The surviving record already exists, so the window leaves add mode before it is activated
    // again.
    addMode_ = false;
    Form_Activate();
    // The focus moves only if the reload succeeded.
    if (isLoaded())
        focusAfter->setFocus();
}

} // namespace clients
