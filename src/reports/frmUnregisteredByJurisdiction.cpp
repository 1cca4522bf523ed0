/*
 * Collects a jurisdiction type, a jurisdiction and an optional referral date range, and turns them
 * into a report request. The lists are filled on the first activation, and choosing a type refills
 * the jurisdiction list to match. Dates are checked when their box loses the focus and again by
 * IsValid, both through the same methods. While the dialog is being cancelled these checks return
 * false at once, without messages or focus changes. The request carries each date both as typed
 * and as a parsed date.
 */
#include "reports/frmUnregisteredByJurisdiction.h"

#include "core/DataControls.h"
#include "core/DateEntry.h"
#include "core/FocusEvents.h"
#include "core/TextBoxTools.h"
#include "core/WindowParts.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace reports {

namespace {

// Used to build the combo with its columns; onActivate replaces it with kTypes.
const QString kNoJurisdictionTypes = QStringLiteral("SELECT ID, Description FROM [Jurisdiction Types] WHERE [ID] = -1");
const QString kTypes = QStringLiteral("SELECT ID, Description FROM [Jurisdiction Types] ORDER BY Description");
// & joins texts with Null parts as empty text, so a jurisdiction without a
// contact's title still shows
const QString kJurisdictionText = QStringLiteral(
    "SELECT ID, [Office Name] & ', ' & [Contact's Title] & ' ' & [Contact's Name] AS BigDescription FROM Jurisdictions");
// Must stay below kJurisdictionText: constants of one source file that are built at run time are
// initialized in the order of their definition, and this one is joined from the other.
const QString kNoJurisdictions = kJurisdictionText + QStringLiteral(" WHERE [ID] = -1");

// Turns off the base dialog's own date fields, since this window adds its own range in Frame1. It
// is a free function because its result is needed as a base constructor argument, before the
// object exists.
CriteriaDialog::Shape shape()
{
    CriteriaDialog::Shape s;
    s.dates = CriteriaDialog::Dates::None;
    return s;
}

// The visible text is always taken, while the id is set only when the list has a bound value and
// otherwise keeps its default.
ListChoice choiceOf(const ui::DataCombo* list)
{
    ListChoice c;
    c.text = list->currentText();
    const db::Value id = list->boundText();
    if (!id.isNull())
        c.id = qint32(id.toLong());
    return c;
}

} // namespace

frmUnregisteredByJurisdiction::frmUnregisteredByJurisdiction()
    : CriteriaDialog(QStringLiteral("frmUnregisteredByJurisdiction"), QStringLiteral("Unregistered By Jurisdiction"), shape())
{
    const core::CodeCombo types =
        core::MakeCodeCombo(this, {QStringLiteral("dcmbTypes"), QStringLiteral("adoTypes"), kNoJurisdictionTypes,
                                   QStringLiteral("Description"), QStringLiteral("ID"), 420, 50});
    const core::CodeCombo jurisdictions =
        core::MakeCodeCombo(this, {QStringLiteral("dcmbJurisdictions"), QStringLiteral("adoJurisdictions"), kNoJurisdictions,
                                   QStringLiteral("BigDescription"), QStringLiteral("ID"), 420, 50});
    dcmbTypes = types.combo;
    adoTypes = types.source;
    dcmbJurisdictions = jurisdictions.combo;
    adoJurisdictions = jurisdictions.source;
    // activated fires only on a choice by the user, so changes the program makes to the type list
    // do not refill the jurisdictions.
    connect(dcmbTypes, &QComboBox::activated, this, [this] { FillJurisdictions(); });

    addField(QStringLiteral("Jurisdiction Type"), dcmbTypes);
    addField(QStringLiteral("Jurisdiction"), dcmbJurisdictions);
    Frame1 = new QGroupBox(QStringLiteral("Referral Date Range (Blank for All) "), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Text1 = new QLineEdit(Frame1);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit(Frame1);
    Text2->setObjectName(QStringLiteral("Text2"));
    auto* dates = new QGridLayout(Frame1);
    const auto prompt = [this](const char* text, QWidget* box) {
        auto* label = new QLabel(QString::fromLatin1(text), Frame1);
        label->setBuddy(box);
        return label;
    };
    dates->addWidget(prompt("Start Date", Text1), 0, 0);
    dates->addWidget(Text1, 0, 1);
    dates->addWidget(prompt("End Date", Text2), 1, 0);
    dates->addWidget(Text2, 1, 1);
    dates->setColumnStretch(2, 1);
    for (QLineEdit* box : {Text1, Text2}) {
        box->setMaximumWidth(160);
        core::OnFocusIn(box, [box] { core::SelectAllText(box); });
        core::KeepSelectionOnClick(box);
    }
    // The results are dropped here; what counts is the effect, namely the focus going back to a
    // box and, for a reversed range, the message.
    core::OnLostFocus(Text1, [this] { IsValidStartDate(); });
    core::OnLostFocus(Text2, [this] { IsValidEndDate(); });
    addRow(Frame1);
    finish({dcmbTypes, dcmbJurisdictions, Text1, Text2});
}

// Fills the lists once; later activations return early and so keep what the user has chosen. Types
// come first because FillJurisdictions reads the current type.
void frmUnregisteredByJurisdiction::onActivate()
{
    if (loaded_)
        return;
    ui::WaitCursor hourglass;
    core::RefreshDataControl(*adoTypes, kTypes);
    FillJurisdictions();
    loaded_ = true;
}

// Filters only when the type has both visible text and a bound id: with id 3 the query keeps rows
// whose [Type] is 3. Once the text is cleared, all jurisdictions are listed even if an id is still
// bound. NULLS FIRST puts jurisdictions without an office name at the top.
void frmUnregisteredByJurisdiction::FillJurisdictions()
{
    ui::WaitCursor hourglass;
    const db::Value type = dcmbTypes->boundText();
    if (!dcmbTypes->currentText().isEmpty() && !type.isNull())
        core::RefreshDataControl(*adoJurisdictions,
                                 kJurisdictionText + QStringLiteral(" WHERE [Type] = ? ORDER BY [Office Name] NULLS FIRST"),
                                 {type});
    else
        core::RefreshDataControl(*adoJurisdictions, kJurisdictionText + QStringLiteral(" ORDER BY [Office Name] NULLS FIRST"));
}

// An empty box is valid and means no limit on that side. A rejected entry gets the focus back, so
// a caller need only pass on the false.
bool frmUnregisteredByJurisdiction::checkBox(QLineEdit* box)
{
    if (box->text().isEmpty())
        return true;
    if (!core::ValidateDateEntry(box->text(), false)) {
        box->setFocus();
        return false;
    }
    return true;
}

bool frmUnregisteredByJurisdiction::IsValidStartDate()
{
    if (cancelling())
        return false;
    return checkBox(Text1);
}

// Checks the end date by itself first, then the order of the two. The order is compared only when
// both dates are valid and from 1800 on, so an open or unfinished start date causes no range
// message here.
bool frmUnregisteredByJurisdiction::IsValidEndDate()
{
    if (cancelling())
        return false;
    if (!checkBox(Text2))
        return false;
    const QDate start = dateOf(Text1->text());
    const QDate end = dateOf(Text2->text());
    // A start of 10 May 2024 with an end of 1 May 2024 is refused and the focus goes to the start
    // box; equal dates pass as a range of one day.
    if (start.isValid() && end.isValid() && start.year() >= 1800 && end.year() >= 1800 && start > end) {
        ui::MsgBox(QStringLiteral("Start Date must be on or before the end date."), ui::vbInformation);
        Text1->setFocus();
        return false;
    }
    return true;
}

bool frmUnregisteredByJurisdiction::IsValid()
{
    if (cancelling())
        return false;
    // The start date goes first, and && stops at its failure, so the end check cannot then move
    // the focus away from the start box.
    return IsValidStartDate() && IsValidEndDate();
}

// Reads the controls as they are and checks nothing itself; a blank date goes in as empty text
// beside whatever dateOf makes of it.
ReportRequest frmUnregisteredByJurisdiction::request() const
{
    return UnregisteredByJurisdictionRequest(choiceOf(dcmbTypes), choiceOf(dcmbJurisdictions),
                                             DateEntry{Text1->text(), dateOf(Text1->text())},
                                             DateEntry{Text2->text(), dateOf(Text2->text())});
}

} // namespace reports
