/*
 * Edits one row that links an agency to a skill. The constructor lays out the controls and binds
 * them to provisional queries; LoadRecord opens the entry with its two parent IDs, and OpenRecord
 * fills the lists and opens the row for editing. A parent ID of 1 or more fixes that side: its
 * list holds one row and its box is disabled. IsValid refuses the record until both sides have an
 * ID above 0.
 */
#include "agencies/frmAgencySkillMaint.h"

#include "core/DataControls.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "core/TabOrder.h"
#include "core/WindowParts.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace agencies {

namespace {
// The brackets are needed because the table name holds a slash and spaces.
const QString kAgencySkillRecordSql = QStringLiteral("SELECT * FROM [Agency/Skills Cross Reference] WHERE [ID] = ?");
} // namespace

frmAgencySkillMaint::frmAgencySkillMaint()
    : core::EntryDialog(QStringLiteral("frmAgencySkillMaint"), core::GetAgencyTerm() + QStringLiteral("/Skills Cross Reference"),
                        kStamps)
{
    setWindowTitle(QStringLiteral("Agency Skills Detail"));
    makeIdBox();
    DataCombo2 = core::MakeDataCombo(this, QStringLiteral("DataCombo2"), 200);
    DataCombo1 = core::MakeDataCombo(this, QStringLiteral("DataCombo1"), 200);
    QGroupBox* notes = makeNotesAndButtons(false, true);
    QGridLayout* grid = startGrid(QStringLiteral("Database ID"));
    grid->addWidget(new QLabel(QStringLiteral("Agency"), this), 1, 0);
    grid->addWidget(DataCombo2, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Skill"), this), 2, 0);
    grid->addWidget(DataCombo1, 2, 1, 1, 2);
    finishGrid(grid, notes, 3, Label1, QStringLiteral("Label1"), {0, 1, 2, 3});
    core::SetTabOrder({Text3, DataCombo2, DataCombo1, Text2, OkButton, CancelButton});

    // The queries set up here ask for ID -1, so that the controls can be bound to their columns
    // before the record is known. OpenRecord puts the real lists in.
    setUpRecord(QStringLiteral("SELECT * FROM [Agency/Skills Cross Reference] WHERE ID = -1"));
    const QString& cs = core::session().MainConnectionString;
    core::SetupDataControl(adoSkills, cs, QStringLiteral("SELECT ID, Description FROM Skills WHERE [ID] = -1"),
                           ui::DataSource::adUseClient, 25);
    core::SetupDataControl(adoAgencies, cs, QStringLiteral("SELECT ID, Name FROM Agencies WHERE [ID] = -1"),
                           ui::DataSource::adUseClient, 25);
    bindCommon({&adoSkills, &adoAgencies});
    // The box shows the name, but its bound value is the ID, and that is what goes into the cross
    // reference row.
    DataCombo2->setRowSource(&adoAgencies, QStringLiteral("Name"), QStringLiteral("ID"));
    fields_.bind(DataCombo2, QStringLiteral("Agency ID"));
    DataCombo1->setRowSource(&adoSkills, QStringLiteral("Description"), QStringLiteral("ID"));
    fields_.bind(DataCombo1, QStringLiteral("Skill ID"));
    fitFirstSize();
}

frmAgencySkillMaint::~frmAgencySkillMaint() = default;

void frmAgencySkillMaint::LoadRecord()
{
    const int agency = parentId(core::Parent::AgencyID);
    const int skill = parentId(core::Parent::SkillID);
    // The callback presets both sides of the row it is handed. A side that is not fixed gets its
    // number below 1 as well, which IsValid refuses until the user has chosen.
    if (!openEntry([&](db::Recordset& rs) {
            rs[u"Agency ID"] = db::Value(agency);
            rs[u"Skill ID"] = db::Value(skill);
        }))
        return;
    setWindowTitle(AddMode() ? QStringLiteral("New Skill for Agency") : QStringLiteral("Skill Detail for Agency"));
    // the fixed side cannot be changed, also in a read-only window
    DataCombo2->setEnabled(agency < 1);
    // Opened from agency 7 with no skill given, the agency box is disabled and this one stays open
    // for a choice; opened from a skill it is the other way round.
    DataCombo1->setEnabled(skill < 1);
    showStamps(Label1);
}

bool frmAgencySkillMaint::OpenRecord()
{
    ui::WaitCursor hourglass;
    const int agency = parentId(core::Parent::AgencyID);
    const int skill = parentId(core::Parent::SkillID);
    // With no agency fixed the list offers all of them by name. With agency 7 it holds that one
    // row, enough to show the name in the disabled box. The skills below follow the same rule.
    if (agency < 1)
        core::RefreshDataControl(adoAgencies, QStringLiteral("SELECT ID, Name FROM Agencies ORDER BY [Name]"));
    else
        core::RefreshDataControl(adoAgencies, QStringLiteral("SELECT ID, Name FROM Agencies WHERE [ID] = ?"),
                                 {db::Value(agency)});
    if (skill < 1)
        core::RefreshDataControl(adoSkills, QStringLiteral("SELECT ID, Description FROM Skills ORDER BY Description"));
    else
        core::RefreshDataControl(adoSkills, QStringLiteral("SELECT ID, Description FROM Skills WHERE [ID] = ?"),
                                 {db::Value(skill)});
    return useAccess(edit_.open(DataID(), kAgencySkillRecordSql, QStringLiteral("Notes")));
}

bool frmAgencySkillMaint::IsValid()
{
    // a row pointing nowhere is not stored
    auto chosen = [](const ui::DataCombo* box) {
        // Null and numbers below 1 both count as no choice.
        const db::Value v = box->boundText();
        return !v.isNull() && v.toInt() > 0;
    };
    // The agency is checked before the skill, and the first side missing gets the message and the
    // focus, so one call shows at most one message.
    if (!chosen(DataCombo2)) {
        ui::MsgBox(QStringLiteral("Please choose the agency of this skill entry."), ui::vbInformation);
        DataCombo2->setFocus();
        return false;
    }
    if (!chosen(DataCombo1)) {
        ui::MsgBox(QStringLiteral("Please choose the skill of this skill entry."), ui::vbInformation);
        DataCombo1->setFocus();
        return false;
    }
    return true;
}

} // namespace agencies
