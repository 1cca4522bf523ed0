/*
 * Builds the parts that entry dialogs share: ID box, date box, notes, OK and Cancel, their grid
 * and their bindings. The calls depend on each other's widgets: makeIdBox() comes before
 * startGrid() and bindCommon(), and makeNotesAndButtons() before finishGrid() and bindCommon().
 * Boxes checked on leaving must be registered before makeNotesAndButtons(), which sets Cancel's
 * focus policy by them.
 */
#include "core/EntryDialog.h"

#include "core/DateEntry.h"
#include "core/FocusEvents.h"
#include "core/GeneralDate.h"
#include "core/LayoutHelpers.h"
#include "core/NotesBox.h"
#include "core/WindowParts.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ValueText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <iterator>

namespace core {

EntryDialog::EntryDialog(const QString& name, const QString& lockTable, StampColumns stamps)
    : DetailWindowBase(name, lockTable, stamps)
{
}

EntryDialog::~EntryDialog() = default;

void EntryDialog::makeIdBox()
{
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setReadOnly(true);
    // nothing to type there: a click still selects the number, Tab passes it by
    Text3->setFocusPolicy(Qt::ClickFocus);
}

void EntryDialog::makeDateBox()
{
    Text7 = new QLineEdit(this);
    Text7->setObjectName(QStringLiteral("Text7"));
    checkOnLeaving(Text7, [this] { CheckDateField(false); });
}

bool EntryDialog::CheckDateField(bool required)
{
    if (ValidateDateEntry(Text7->text(), required))
        return true;
    // Puts the user back in the box to correct the entry.
    Text7->setFocus();
    return false;
}

void EntryDialog::showDate(const db::Recordset& rs)
{
    const db::Value date = rs.value(u"Date");
    Text7->setText(date.isNull() ? QString() : ShortDateText(date.toDate()));
}

void EntryDialog::writeDate(db::Recordset& rs) const
{
    // Text that does not parse as a date is written as Null, just like an empty box, so
    // CheckDateField() has to pass before this runs.
    const auto date = ParseDateEntry(Text7->text().trimmed());
    rs[u"Date"] = date ? db::Value(*date) : db::Value();
}

void EntryDialog::checkOnLeaving(QWidget* box, std::function<void()> check)
{
    // Read once, when the buttons are made; a check added later still runs but no longer changes
    // how Cancel takes the focus.
    checksOnLeaving_ = true;
    OnLostFocus(box, [this, check = std::move(check)] {
        if (!cancelPressed())
            check();
    });
}

QGroupBox* EntryDialog::makeNotesAndButtons(bool stampKey, bool okDefault)
{
    auto* frame = new QGroupBox(QStringLiteral("Notes "), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Text2 = new QPlainTextEdit(frame);
    Text2->setObjectName(QStringLiteral("Text2"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(Text2);
    if (stampKey)
        frameLayout->addWidget(new QLabel(QStringLiteral("Press F12 for user/date/time stamp."), frame));
    // the stamp labels take their names in finishGrid
    footer_ = MakeFooter(this, stamps_, QString());
    OkButton = footer_.ok;
    CancelButton = footer_.cancel;
    // a click on Cancel leaves the focus where it is: no lost-focus checks
    if (checksOnLeaving_)
        CancelButton->setFocusPolicy(Qt::TabFocus);
    // without it OK becomes the default button when the notes box first loses the focus
    if (okDefault)
        setDefaultButton(OkButton);
    setOkCancel(OkButton, CancelButton);
    new NotesBox(Text2, this, OkButton, stampKey);
    return frame;
}

QGridLayout* EntryDialog::startGrid(const QString& idCaption)
{
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(idCaption, this), 0, 0);
    grid->addWidget(Text3, 0, 1);
    return grid;
}

void EntryDialog::finishGrid(QGridLayout* grid, QGroupBox* notes, int row, QLabel* (&labels)[4], const QString& name,
                             const StampRows& rows)
{
    // With row 3 the notes fill rows 3 to 6 in columns 0 to 2, and the stamps start beside them at
    // row 3, column 3. Row 6 takes the spare height, so the notes box grows with the window.
    grid->addWidget(notes, row, 0, 4, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    grid->addLayout(buttons, 0, 3, 1, 2);
    // Hands the footer's labels to the dialog's own array, which must be filled before they are
    // named.
    std::copy(std::begin(stamps_), std::end(stamps_), std::begin(labels));
    NameStampLabels(labels, name);
    AddStampsDown(grid, footer_, row, 3, rows, Qt::AlignTop);
    grid->setRowStretch(row + 3, 1);
}

void EntryDialog::bindCommon(std::initializer_list<ui::DataSource*> lists)
{
    ignoreDataErrors(lists);
    // Only these two are bound here; the date goes through showDate() and writeDate() instead.
    fields_.bind(Text2, QStringLiteral("Notes"));
    fields_.bind(Text3, QStringLiteral("ID"));
}

void EntryDialog::fitFirstSize()
{
    adjustSize();
    // The size the layout asks for now becomes the least size, so call this after the controls are
    // made and shown or hidden.
    setMinimumSize(size());
    FitFormToWorkArea(this);
}

} // namespace core
