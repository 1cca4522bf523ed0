/*
 * Edits one entry linking a client to a skill, for a client and skill that the opener may fix in
 * advance. The constructor binds the controls to sources that start without rows; OpenRecord then
 * fills the two lists and opens the row, and LoadRecord prepares the entry and the title. Whatever
 * the opener left open is chosen in the boxes, and both the duplicate check and the final
 * validation take the client from entryClient, so they agree on whose entry it is.
 */
#include "clients/frmClientSkillMaint.h"

#include "core/Connections.h"
#include "core/DataControls.h"
#include "core/Session.h"
#include "core/TabOrder.h"
#include "core/WindowParts.h"
#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace clients {

namespace {
// Serves both as the table name handed to EntryDialog and as the Table_Name looked up in
// CV_Lock_Queue. The two must stay the same, or the clean-up in LoadRecord would not recognise
// entries that are open elsewhere.
const QString kLockTable = QStringLiteral("Clients/Skills Cross Reference");
const QString kRecordSql = QStringLiteral("SELECT * FROM [Clients/Skills Cross Reference] WHERE [ID] = ?");
} // namespace

// The controls must exist before they are bound. The ID = -1 queries are there to give the sources
// their columns without loading rows; OpenRecord reads the real ones.
frmClientSkillMaint::frmClientSkillMaint() : core::EntryDialog(QStringLiteral("frmClientSkillMaint"), kLockTable, kStamps)
{
    setWindowTitle(QStringLiteral("Client Skill Entry"));
    buildControls();
    setUpRecord(QStringLiteral("SELECT * FROM [Clients/Skills Cross Reference] WHERE [ID] = -1"));
    const QString& cs = core::session().MainConnectionString;
    core::SetupDataControl(adoSkills, cs, QStringLiteral("SELECT ID, Description FROM Skills WHERE [ID] = -1"),
                           ui::DataSource::adUseClient, 25);
    core::SetupDataControl(adoClients, cs, QStringLiteral("SELECT ID, [Last Name] FROM Clients WHERE ID = -1"),
                           ui::DataSource::adUseClient, 25);
    bindCommon({&adoSkills, &adoClients});
    DataCombo1->setRowSource(&adoSkills, QStringLiteral("Description"), QStringLiteral("ID"));
    fields_.bind(DataCombo1, QStringLiteral("Skill ID"), db::Value(0)); // no skill yet: 0, which the next addition clears
    // Full_Name is an alias made by the queries in OpenRecord, so it has to be spelled the same
    // there.
    dcClient->setRowSource(&adoClients, QStringLiteral("Full_Name"), QStringLiteral("ID"));
    fields_.bind(dcClient, QStringLiteral("Client ID"));
    fitFirstSize();
}

frmClientSkillMaint::~frmClientSkillMaint() = default;

void frmClientSkillMaint::buildControls()
{
    makeIdBox();
    clientPrompt_ = new QLabel(QStringLiteral("Client"), this);
    dcClient = core::MakeDataCombo(this, QStringLiteral("dcClient"));
    DataCombo1 = core::MakeDataCombo(this, QStringLiteral("DataCombo1"));
    // room for a skill's long description
    DataCombo1->setMinimumContentsLength(40);
    // Sizes the box by the 40 characters set above instead of by its items, so one very long
    // description can't stretch the window.
    DataCombo1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    checkOnLeaving(DataCombo1, [this] { DataCombo1_LostFocus(); });
    QGroupBox* notes = makeNotesAndButtons(false, true);

    QGridLayout* grid = startGrid(QStringLiteral("Database ID"));
    grid->addWidget(clientPrompt_, 1, 0);
    grid->addWidget(dcClient, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Skill"), this), 2, 0);
    grid->addWidget(DataCombo1, 2, 1, 1, 2);
    finishGrid(grid, notes, 3, Label1, QStringLiteral("Label1"), {0, 1, 2, 3});
    // The client row starts hidden; LoadRecord shows it only when the opener gave no client.
    clientPrompt_->hide();
    dcClient->hide();
    core::SetTabOrder({Text3, dcClient, DataCombo1, Text2, OkButton, CancelButton});
}

// The opener's client wins over the box. 0 means that no client is known yet, which
// IsSkillEntryValid refuses.
int frmClientSkillMaint::entryClient() const
{
    if (parentId(core::Parent::ClientID) > 0)
        return parentId(core::Parent::ClientID);
    const db::Value chosen = dcClient->boundText();
    return chosen.isNull() ? 0 : chosen.toInt();
}

void frmClientSkillMaint::LoadRecord()
{
    const core::Session& s = core::session();
    if (AddMode()) {
        // entries of this client left without a skill, unless a window has one open
        db::Connection c;
        // Has to run before openEntry, since the new row may itself start with skill 0. If the
        // connection can't be opened, the old leftovers simply stay until another addition.
        if (core::OpenConnection(c, s.MainConnectionString)) {
            core::ExecuteSQL(c,
                             QStringLiteral("DELETE FROM [Clients/Skills Cross Reference] WHERE [Client ID] = ? AND [Skill ID] = 0 "
                                            "AND ID NOT IN (SELECT Table_ID FROM CV_Lock_Queue WHERE Table_Name = ?)"),
                             {db::Value(parentId(core::Parent::ClientID)), db::Value(kLockTable)});
            core::CloseConnection(c);
        }
    }
    // The lambda puts the opener's client and skill on the row it is handed, so an entry opened
    // from the client window already belongs to that client.
    const bool opened = openEntry([this](db::Recordset& rs) {
        rs[u"Client ID"] = db::Value(parentId(core::Parent::ClientID));
        rs[u"Skill ID"] = db::Value(parentId(core::Parent::SkillID));
    });
    if (!opened)
        return;
    db::Recordset* rs = edit_.recordset();
    showStamps(Label1);

    // without a client given, the entry's client is chosen here (once)
    const int rowClient = rs->value(u"Client ID").toInt();
    if (parentId(core::Parent::ClientID) <= 0) {
        clientPrompt_->show();
        dcClient->show();
        // A client already stored can't be changed: a row with client 7 shows the box disabled,
        // while one with 0 lets the user choose, provided the entry is editable.
        dcClient->setEnabled(edit_.editable() && rowClient <= 0);
    }
    if (AddMode()) {
        setWindowTitle(QStringLiteral("New Skill for Client"));
    } else {
        const int client = parentId(core::Parent::ClientID) > 0 ? parentId(core::Parent::ClientID) : rowClient;
        // This title stands if the connection, the query or the lookup brings nothing, for example
        // "Skill Detail for Unknown Client #12". A row found replaces it, and a Null first name is
        // left out together with its space.
        QString title = QStringLiteral("Skill Detail for Unknown Client #") + QString::number(client);
        db::Connection c;
        if (core::OpenConnection(c, s.MainConnectionString)) {
            try {
                const db::ResultTable t = c.Query(QStringLiteral("SELECT [First Name], [Last Name] FROM [Clients] WHERE [ID] = ?"),
                                                  {db::Value(client)});
                if (const auto row = db::FirstNamedRow(t)) {
                    title = QStringLiteral("Skill Detail for ");
                    if (!(*row)[u"First Name"].isNull())
                        title += (*row)[u"First Name"].toString() + u' ';
                    title += (*row)[u"Last Name"].toString();
                }
            } catch (const db::DbError&) {
            }
            core::CloseConnection(c);
        }
        setWindowTitle(title);
    }
    // A skill fixed by the opener can't be exchanged here.
    if (parentId(core::Parent::SkillID) > 0)
        DataCombo1->setEnabled(false);
}

// The lists are read before the record is opened, so the bound boxes have rows to match their IDs
// against. A given skill or client cuts its list down to that one row.
bool frmClientSkillMaint::OpenRecord()
{
    ui::WaitCursor hourglass;
    if (parentId(core::Parent::SkillID) < 1)
        core::RefreshDataControl(adoSkills, QStringLiteral("SELECT ID, Description FROM Skills ORDER BY [Description]"));
    else
        core::RefreshDataControl(adoSkills, QStringLiteral("SELECT ID, Description FROM Skills WHERE [ID] = ?"),
                                 {db::Value(parentId(core::Parent::SkillID))});
    // the client box lists every client when none was given, else that one
    const QString clients = QStringLiteral("SELECT ID, [Last Name] & ', ' & [First Name] AS Full_Name FROM Clients ");
    if (parentId(core::Parent::ClientID) <= 0)
        core::RefreshDataControl(adoClients, clients + QStringLiteral("ORDER BY [Last Name], [First Name]"));
    else
        core::RefreshDataControl(adoClients, clients + QStringLiteral("WHERE ID = ?"), {db::Value(parentId(core::Parent::ClientID))});
    return useAccess(edit_.open(DataID(), kRecordSql, QStringLiteral("Skill ID")));
}

// True means that no duplicate was found. It is also the answer when no skill is chosen, when the
// connection can't be opened or when the query fails, so only a proven duplicate holds the user
// up.
bool frmClientSkillMaint::CheckDuplicateSkill()
{
    if (DataCombo1->currentText().isEmpty())
        return true;
    const db::Value skill = DataCombo1->boundText();
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return true;
    bool unique = true;
    try {
        // The entry's own row is left out, or saving it unchanged would count as a duplicate. With
        // client 5, skill 3 and entry 12, row 12 is ignored, but a row 8 with the same pair makes
        // the result false.
        unique = c.QueryValue(QStringLiteral("SELECT ID FROM [Clients/Skills Cross Reference] WHERE [Client ID] = ? "
                                             "AND [Skill ID] = ? AND ID <> ?"),
                              {db::Value(entryClient()), skill, db::Value(DataID())})
                     .isNull();
    } catch (const db::DbError& e) {
        record_.reportError(e);
    }
    core::CloseConnection(c);
    if (!unique)
        ui::MsgBox(QStringLiteral("That skill has already been selected for this client."), ui::vbInformation);
    return unique;
}

// The client comes first, because the duplicate query has nothing to compare with until one is
// known.
bool frmClientSkillMaint::IsSkillEntryValid()
{
    if (entryClient() <= 0) {
        ui::MsgBox(QStringLiteral("Please choose the client of this skill entry."), ui::vbInformation);
        dcClient->setFocus();
        return false;
    }
    return CheckDuplicateSkill();
}

// Only warns: the result is dropped and the focus is free to move on. After Cancel the check is
// skipped, so leaving the window brings up no message about an entry being given up.
void frmClientSkillMaint::DataCombo1_LostFocus()
{
    if (!cancelPressed())
        CheckDuplicateSkill();
}

} // namespace clients
