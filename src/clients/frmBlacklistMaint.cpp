/*
 * Edits one Blacklist row that ties a client to an agency. The constructor builds the controls,
 * points both lists at queries without rows and binds the boxes; LoadRecord then opens the entry,
 * and OpenRecord fills the lists. The parent IDs steer both steps: a side with a parent ID above 0
 * gets a list of one row and a disabled box, the other side gets a list to choose from. IsValid
 * refuses the entry until both sides hold an ID above 0.
 */
#include "clients/frmBlacklistMaint.h"

#include "core/DataControls.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "core/TabOrder.h"
#include "core/TextBoxTools.h"
#include "core/WindowParts.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace clients {

namespace {
// Both queries stop before their WHERE or ORDER BY and end in a blank, so that each use can append
// its own clause.
const QString kAgencyList = QStringLiteral("SELECT  ID, Name & ' (' & City & ', ' & State & ')' AS Full_Name FROM Agencies ");
const QString kClientList = QStringLiteral("SELECT  ID, [Last Name] & ', ' & [First Name] AS Full_Name FROM Clients ");
} // namespace

// The order matters: the controls must exist before they are bound, and the first size is taken
// last, when all of them are in the layout.
frmBlacklistMaint::frmBlacklistMaint()
    : core::EntryDialog(QStringLiteral("frmBlacklistMaint"), QStringLiteral("Blacklist"), kUnderscoredStamps)
{
    setWindowTitle(QStringLiteral("Disqualification Detail"));
    buildControls();
    setUpRecord(QStringLiteral("SELECT * FROM Blacklist WHERE ID = -1"));
    const QString& cs = core::session().MainConnectionString;
    // ID = -1 keeps both lists empty for now; OpenRecord replaces the queries once the parent IDs
    // are known.
    core::SetupDataControl(adoAgency, cs, kAgencyList + QStringLiteral("WHERE ID = -1"), ui::DataSource::adUseClient, 25);
    core::SetupDataControl(adoClient, cs, kClientList + QStringLiteral("WHERE ID = -1"), ui::DataSource::adUseClient, 25);
    bindCommon({&adoClient, &adoAgency});
    fields_.bind(chkManual, QStringLiteral("Manually_Entered"));
    dcClient->setRowSource(&adoClient, QStringLiteral("Full_Name"), QStringLiteral("ID"));
    fields_.bind(dcClient, QStringLiteral("Client_ID"));
    dcAgency->setRowSource(&adoAgency, QStringLiteral("Full_Name"), QStringLiteral("ID"));
    fields_.bind(dcAgency, QStringLiteral("Agency_ID"));
    // Label4 and the stamp columns share one order (created by, date created, updated by, last
    // updated), so the same index serves both.
    for (int i = 0; i < 4; ++i)
        fields_.bind(Label4[i], stampColumn(i).toString());
    fitFirstSize();
}

frmBlacklistMaint::~frmBlacklistMaint() = default;

void frmBlacklistMaint::buildControls()
{
    makeIdBox();
    dcClient = core::MakeDataCombo(this, QStringLiteral("dcClient"), 280);
    dcAgency = core::MakeDataCombo(this, QStringLiteral("dcAgency"));
    // room for an agency's long name
    dcAgency->setMinimumContentsLength(50);
    // With this policy the box's width follows the minimum length set above and not the longest
    // agency in the list, which could otherwise stretch the window.
    dcAgency->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    chkManual = new QCheckBox(QStringLiteral("Manual Entry"), this);
    chkManual->setObjectName(QStringLiteral("chkManual"));
    QGroupBox* notes = makeNotesAndButtons(false, false);
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    agencyPrompt_ = new QLabel(QStringLiteral("Agency"), this);
    QGridLayout* grid = startGrid(QStringLiteral("Database ID"));
    grid->addWidget(new QLabel(QStringLiteral("Client"), this), 1, 0);
    grid->addWidget(dcClient, 1, 1, 1, 2);
    grid->addWidget(agencyPrompt_, 2, 0);
    grid->addWidget(dcAgency, 2, 1, 1, 2);
    grid->addWidget(chkManual, 3, 1);
    // Date_Created over Created_By, Last_Updated over Updated_By
    finishGrid(grid, notes, 4, Label4, QStringLiteral("Label4"), {1, 0, 3, 2});
    core::SetTabOrder({Text3, dcClient, dcAgency, chkManual, Text2, OkButton, CancelButton});
}

void frmBlacklistMaint::LoadRecord()
{
    // The configured word for an agency is a nicety: when it can't be read, the label keeps
    // "Agency" and the entry still loads.
    try {
        agencyPrompt_->setText(core::GetAgencyTerm());
    } catch (const db::DbError&) {
    }
    // The defaults of a new row. Opened from agency 12 with a client parent ID of 0, the row
    // starts with Agency_ID 12 and Client_ID 0, and IsValid holds OK back until a client is
    // chosen.
    const bool opened = openEntry([this](db::Recordset& rs) {
        rs[u"Agency_ID"] = db::Value(parentId(core::Parent::AgencyID));
        rs[u"Client_ID"] = db::Value(parentId(core::Parent::ClientID));
        rs[u"Manually_Entered"] = db::Value(true);
    });
    if (!opened)
        return;
    ui::WaitCursor hourglass;
    setWindowTitle(AddMode() ? QStringLiteral("New Disqualification Detail") : QStringLiteral("Disqualification Detail for Agency"));
    // the side it was opened from is fixed; an existing entry has both fixed
    if (parentId(core::Parent::AgencyID) > 0) {
        // Comes after openEntry because the list must already hold the agency's row for its name
        // to show.
        dcAgency->setEnabled(false);
        dcAgency->setBoundText(db::Value(parentId(core::Parent::AgencyID)));
    }
    if (parentId(core::Parent::ClientID) > 0) {
        dcClient->setEnabled(false);
        dcClient->setBoundText(db::Value(parentId(core::Parent::ClientID)));
    }
    // A manual entry can't be turned back into an automatic one. New rows start as manual, so
    // their box is disabled too; an automatic entry leaves it free to be ticked.
    if (edit_.recordset()->value(u"Manually_Entered").toBool())
        chkManual->setEnabled(false);
}

bool frmBlacklistMaint::OpenRecord()
{
    ui::WaitCursor hourglass;
    const QString yes = core::session().SQLTrue;
    // Missing or Refused ends here, before any list is loaded, and the false tells the caller that
    // the window must unload.
    const core::DetailWindowSession::Access access =
        edit_.open(DataID(), QStringLiteral("SELECT * FROM Blacklist WHERE ID = ?"), QStringLiteral("Manually_Entered"));
    if (access == core::DetailWindowSession::Access::Missing || access == core::DetailWindowSession::Access::Refused)
        return false;
    // Without a fixed agency the list offers those not marked inactive, sorted by name. A fixed
    // agency is fetched by its ID alone, so it shows even when it is inactive.
    if (parentId(core::Parent::AgencyID) <= 0)
        core::RefreshDataControl(adoAgency,
                                 kAgencyList + QStringLiteral("WHERE Inactive <> ") + yes
                                     + QStringLiteral(" ORDER BY Name NULLS FIRST, City NULLS FIRST, State NULLS FIRST"));
    else
        core::RefreshDataControl(adoAgency, kAgencyList + QStringLiteral("WHERE ID = ?"), {db::Value(parentId(core::Parent::AgencyID))});
    if (parentId(core::Parent::ClientID) <= 0)
        core::RefreshDataControl(adoClient, kClientList + QStringLiteral("ORDER BY [Last Name], [First Name]"));
    else
        core::RefreshDataControl(adoClient, kClientList + QStringLiteral("WHERE ID = ?"), {db::Value(parentId(core::Parent::ClientID))});
    // the lists came after the record: show its two sides
    fields_.read();
    return useAccess(access);
}

// The steps LoadRecord takes after opening the entry only disable boxes, so none of them undoes
// this.
void frmBlacklistMaint::MakeReadOnly()
{
    dcAgency->setEnabled(false);
    dcClient->setEnabled(false);
    chkManual->setEnabled(false);
    core::DisableInputControls(this);
}

bool frmBlacklistMaint::IsValid()
{
    // Null means that nothing is chosen; 0 is what a new row holds for a side without a parent.
    // Both are refused, and the focus goes to the box to be filled.
    const db::Value client = dcClient->boundText();
    if (client.isNull() || client.toInt() <= 0) {
        ui::MsgBox(QStringLiteral("Please choose the client of this disqualification entry."), ui::vbInformation);
        dcClient->setFocus();
        return false;
    }
    const db::Value agency = dcAgency->boundText();
    if (agency.isNull() || agency.toInt() <= 0) {
        // Stands in for the configured word when that can't be read, so a failed setting doesn't
        // suppress the message.
        QString term = QStringLiteral("agency");
        try {
            term = core::GetAgencyTerm().toLower();
        } catch (const db::DbError&) {
        }
        ui::MsgBox(QStringLiteral("Please choose the ") + term + QStringLiteral(" of this disqualification entry."),
                   ui::vbInformation);
        dcAgency->setFocus();
        return false;
    }
    return true;
}

} // namespace clients
