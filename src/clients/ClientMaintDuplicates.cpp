#include "clients/ClientMaintDuplicates.h"

#include "clients/DuplicateChecks.h"
#include "clients/frmClientMaint.h"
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

void ClientMaintDuplicates::CheckDuplicateBirthdate()
{
    if (!w_.IsBirthdateValid())
        return;
    const QString type = w_.DataCombo1->boundText().toString();
    if (w_.Text2->text().isEmpty() || w_.Text15->text().isEmpty() || w_.Text16->text().isEmpty() || type.isEmpty())
        return;
    const std::optional<QDate> born = core::ParseDateEntry(w_.Text16->text());
    if (!born)
        return;
    BirthdateKey key{type, w_.Text2->text(), *born, w_.Text15->text(), w_.DataID()};
    std::optional<DuplicateClient> sameName, swapped;
    {
        ui::WaitCursor hourglass;
        db::Connection c;
        if (!core::OpenConnection(c, core::session().MainConnectionString))
            return;
        try {
            sameName = FindBirthdateDuplicate(c, key);
            // a client entered with first and last name exchanged
            key.name = w_.Text1->text();
            swapped = FindBirthdateDuplicate(c, key);
        } catch (const db::DbError& e) {
            w_.adoClient.reportError(e);
        }
        core::CloseConnection(c);
    }
    const QString declined = QStringLiteral("Duplicate birthdate remains on file.");
    if (sameName && offerCombine(QString::fromLatin1(kBirthdateOnFile), *sameName, declined, w_.Text16))
        return;
    if (swapped)
        offerCombine(QString::fromLatin1(kBirthdateOnFileSwapped), *swapped, declined, w_.Text16);
}

void ClientMaintDuplicates::CheckDuplicateSSN()
{
    const QString ssn = w_.txtSSN->text().trimmed();
    const QString type = w_.DataCombo1->boundText().toString();
    std::optional<DuplicateClient> other;
    {
        ui::WaitCursor hourglass;
        db::Connection c;
        if (!core::OpenConnection(c, core::session().MainConnectionString))
            return;
        try {
            other = FindSSNDuplicate(c, ssn, type, w_.DataID());
        } catch (const db::DbError& e) {
            w_.adoClient.reportError(e);
        }
        core::CloseConnection(c);
    }
    if (other)
        offerCombine(QString::fromLatin1(kSSNOnFile), *other, QStringLiteral("Duplicate Social Security Number remains on file."),
                     w_.txtSSN);
}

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
    if (w_.OkButton->isVisibleTo(&w_))
        w_.abandonEdit();
    const int id = w_.DataID();
    if (intoOther)
        core::CombineClientRecords(otherId, id, &w_);
    else
        core::CombineClientRecords(id, otherId, &w_);
    w_.showClient(intoOther ? otherId : id);
    w_.Form_Activate();
    if (w_.isLoaded())
        focusAfter->setFocus();
}

} // namespace clients
