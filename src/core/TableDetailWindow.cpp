/*
 * Runs a table's detail window from the values of its spec. The derived window makes its controls
 * and binds them, which files each under its lower-cased column name; finishControls looks them up
 * there, so binding has to come first. OpenRecord fills the lookup lists, opens the row through
 * edit_ and then loads the unbound controls from it. At OK, IsValid settles the values and
 * writeUnbound puts the unbound ones back into the row.
 */
#include "core/TableDetailWindow.h"

#include "core/AddressBoxes.h"
#include "core/DataControls.h"
#include "core/FocusEvents.h"
#include "core/LayoutHelpers.h"
#include "core/Session.h"
#include "core/TextBoxTools.h"
#include "core/WindowParts.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/ValueText.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace core {

namespace {

template <class W> W* as(QWidget* w) { return qobject_cast<W*>(w); }

// What an unbound control holds for its column (Null when empty).
db::Value unboundValue(QWidget* control)
{
    QString text;
    // A combo box without a bound value gives its visible text instead. A control that is neither
    // a combo box nor a line edit leaves the text empty and so yields Null, as does a text of
    // blanks only.
    if (auto* combo = as<ui::DataCombo>(control)) {
        const db::Value bound = combo->boundText();
        text = bound.isNull() ? combo->currentText() : bound.toString();
    } else if (auto* box = as<QLineEdit>(control)) {
        text = box->text();
    }
    text = text.trimmed();
    return text.isEmpty() ? db::Value() : db::Value(text);
}

} // namespace

// Base classes are initialised before members, so the base reads lockTable and stamps before
// `spec` is moved into spec_.
TableDetailWindow::TableDetailWindow(const QString& name, TableDetailSpec spec)
    : core::DetailWindowBase(name, spec.lockTable, spec.stamps), spec_(std::move(spec))
{
}

TableDetailWindow::~TableDetailWindow() = default;

ui::DataSource* TableDetailWindow::lookup(const QString& controlName) const
{
    // The list is empty until finishControls has run, so an earlier call gives null whatever the
    // name.
    for (const Lookup& l : lookups_)
        if (l.list.controlName == controlName)
            return l.source.get();
    return nullptr;
}

void TableDetailWindow::bindUnbound(QWidget* control, const QString& column)
{
    // The entry becomes a QPointer, which turns null when the control is destroyed; loadUnbound
    // and writeUnbound test for that.
    unbound_.emplace_back(column, control);
    controls_.insert(column.toLower(), control);
}

QLineEdit* TableDetailWindow::lineBox(const char* name, int maxLength)
{
    return MakeLineBox(this, QString::fromLatin1(name), maxLength);
}

void TableDetailWindow::lineBoxes(std::initializer_list<LineBoxSpec> boxes) { MakeLineBoxes(this, boxes); }

ui::DataCombo* TableDetailWindow::comboBox(const char* name) { return MakeDataCombo(this, QString::fromLatin1(name)); }

QPlainTextEdit* TableDetailWindow::notesBox(const char* name, const QString& frameTitle, QGroupBox*& frame)
{
    // The box is a child of the frame, so the caller only has to lay out `frame`.
    frame = new QGroupBox(frameTitle, this);
    auto* box = new QPlainTextEdit(frame);
    box->setObjectName(QString::fromLatin1(name));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    (new QVBoxLayout(frame))->addWidget(box);
    return box;
}

Footer TableDetailWindow::makeFooter(QLabel* (&stamps)[4], const QString& name, const QString& updatedCaption)
{
    const Footer footer = MakeFooter(this, stamps, name, updatedCaption);
    // A stamp without a column name keeps its label unbound. The others are filled by loadUnbound
    // like any unbound control.
    for (int i = 0; i < 4; ++i)
        if (!spec_.stamps[i].isEmpty())
            bindUnbound(stamps[i], spec_.stamps[i].toString());
    // finishControls hands these two buttons to the base, so they must be set before it runs.
    OkButton = footer.ok;
    CancelButton = footer.cancel;
    return footer;
}

void TableDetailWindow::addFooter(QBoxLayout* layout, QLabel* (&stamps)[4]) { AddFooterAcross(layout, makeFooter(stamps)); }

void TableDetailWindow::addPrompted(QGridLayout* grid, int row, int column, const QString& prompt, QWidget* box, int span)
{
    auto* label = new QLabel(prompt, this);
    label->setBuddy(box);
    grid->addWidget(label, row, column);
    grid->addWidget(box, row, column + 1, 1, span);
}

QGridLayout* TableDetailWindow::promptedGrid(std::initializer_list<Prompted> rows)
{
    auto* grid = new QGridLayout;
    int row = 0;
    for (const Prompted& p : rows)
        addPrompted(grid, row++, 0, p.prompt, p.box);
    grid->setColumnStretch(1, 1);
    return grid;
}

void TableDetailWindow::bind(std::initializer_list<ColumnBinding> table)
{
    // bindAs was instantiated for the control's own type and casts the QWidget back to it, so one
    // table can mix kinds of controls and still reach the typed bind().
    for (const ColumnBinding& b : table)
        b.bindAs(*this, b.control, b.column);
}

void TableDetailWindow::finishControls()
{
    setOkCancel(OkButton, CancelButton);
    setDefaultButton(OkButton);
    disableOkWhenReadOnly();
    setUpRecord(spec_.emptySql);
    ignoreDataErrors({});

    for (const LookupList& list : spec_.lookups) {
        lookups_.push_back({list, std::make_unique<ui::DataSource>(list.controlName)});
        // The source lives on the heap, so this pointer stays valid when lookups_ grows and moves
        // its entries.
        ui::DataSource* source = lookups_.back().source.get();
        core::SetupListControl(*source, list.systemDatabase ? core::ControlDatabase::System : core::ControlDatabase::Main,
                               list.emptySql, this);
        // A lookup whose column has no combo box still gets its source, which lookup() can hand
        // out.
        if (auto* combo = as<ui::DataCombo>(control(list.column)))
            combo->setRowSource(source, list.listField, list.boundColumn);
    }

    // textEdited comes from typing only, not from setText, so text loaded from the record keeps
    // its capitals as stored.
    for (const QString& column : spec_.properCase)
        if (auto* box = as<QLineEdit>(control(column)))
            connect(box, &QLineEdit::textEdited, box, [box] { core::ProperCaseText(box); });

    if (spec_.sortName)
        if (QWidget* from = control(spec_.sortName->from))
            core::OnLostFocus(from, [this] { deriveSortName(); });

    if (spec_.address) {
        const AddressRules& a = *spec_.address;
        AddressBoxes::Boxes boxes{as<ui::DataCombo>(control(a.country)),
                                  as<QLineEdit>(control(a.postalCode)),
                                  as<QLineEdit>(control(a.city)),
                                  as<QLineEdit>(control(a.state)),
                                  as<ui::DataCombo>(control(a.county)),
                                  a.focusAfterLookUp.isEmpty() ? nullptr : control(a.focusAfterLookUp),
                                  a.lookUpWhileCityEmpty,
                                  a.defaultCountryOnFocus};
        address_ = new AddressBoxes(boxes, fields_, this);
        // without a system data folder there are no countries to choose
        if (boxes.country && a.hideCountryWithoutSystemFolder && core::session().SystemDataFolder.isEmpty()) {
            boxes.country->hide();
            // The prompt is recognised by its buddy, as addPrompted sets it; a label without that
            // link would stay visible.
            for (QLabel* label : findChildren<QLabel*>())
                if (label->buddy() == boxes.country)
                    label->hide();
        }
    }

    // The size is taken after the country box may have been hidden, so a hidden row does not count
    // towards the minimum.
    setMinimumSize(sizeHint());
    core::FitFormToWorkArea(this);
}

void TableDetailWindow::LoadRecord() { openEntry(spec_.addDefaults); }

bool TableDetailWindow::OpenRecord()
{
    const bool systemFound = core::session().SystemDatabaseFound;
    // Without the system database, its lists are not read here and stay on the empty query given
    // in finishControls.
    for (Lookup& l : lookups_)
        if (!l.list.systemDatabase || systemFound)
            core::RefreshDataControl(*l.source, l.list.sql, l.list.params);
    if (spec_.missing)
        edit_.setMissingMessage(spec_.missing);
    const auto access = edit_.open(DataID(), spec_.recordSql, spec_.claimField);
    // Other results, read-only access included, go on to fill the window; useAccess settles them
    // at the end.
    if (access == core::DetailWindowSession::Access::Missing || access == core::DetailWindowSession::Access::Refused)
        return false;
    // The county list depends on the country and state just loaded, and has to be there before
    // loadUnbound selects the row's county.
    if (address_)
        address_->LoadCountyList();
    loadUnbound();
    // A spec without a caption function shows addCaption for existing rows too.
    if (db::Recordset* row = edit_.recordset())
        setWindowTitle(AddMode() || !spec_.caption ? spec_.addCaption : spec_.caption(*row));
    recordOpened();
    return useAccess(access);
}

void TableDetailWindow::loadUnbound()
{
    db::Recordset* row = edit_.recordset();
    if (!row)
        return;
    for (const auto& [column, control] : unbound_) {
        if (!control)
            continue;
        const db::Value v = row->Fields(column).value();
        const QString text = ui::valueText(v, row->Fields(column).type());
        // The combo box gets the raw value to match against its bound column, with Null turned
        // into an empty string; line edits and labels get the text formatted for the column's
        // type.
        if (auto* combo = as<ui::DataCombo>(control))
            combo->setBoundText(v.isNull() ? db::Value(QString()) : v);
        else if (auto* box = as<QLineEdit>(control))
            box->setText(text);
        else if (auto* label = as<QLabel>(control))
            label->setText(text);
    }
}

void TableDetailWindow::deriveSortName()
{
    // Only an empty target is filled: "Smith" gives "SMITH", but a later change to "Smyth" leaves
    // "SMITH" in place.
    auto* from = as<QLineEdit>(control(spec_.sortName->from));
    auto* to = as<QLineEdit>(control(spec_.sortName->to));
    if (from && to && to->text().isEmpty())
        to->setText(from->text().toUpper());
}

bool TableDetailWindow::IsValid()
{
    // Validation comes first, so a refused OK leaves the boxes as typed. The sort name is then
    // derived here for the case that its source box never lost the focus.
    if (!ValidateRecord())
        return false;
    if (spec_.sortName)
        deriveSortName();
    applySaveDefaults();
    return true;
}

void TableDetailWindow::writeUnbound(db::Recordset& row)
{
    // A control destroyed since it was bound is passed over, and its column keeps the value it
    // has.
    for (const auto& [column, control] : unbound_)
        if (control && !as<QLabel>(control))
            row[column] = unboundValue(control);
}

} // namespace core
