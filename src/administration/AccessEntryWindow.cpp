/*
 * Base code for a window that edits one row of a table in the users database, where a derived
 * class supplies the table, the name column and the flag column. Its steps share member state and
 * must run in order: makeBoxes and makeFlagsAndFooter create the widgets and keep the flag column,
 * and setUpEntry then binds those widgets to columns. OpenRecord later claims and reads the row
 * through the inherited edit session.
 */
#include "administration/AccessEntryWindow.h"

#include "core/LayoutHelpers.h"
#include "core/RereadError.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace administration {

AccessEntryWindow::AccessEntryWindow(const QString& name, const QString& table, const QString& nameColumn,
                                     const QString& dataName)
    : core::DetailWindowBase(name, table, kStamps, dataName), table_(table), nameColumn_(nameColumn)
{
}

void AccessEntryWindow::makeBoxes()
{
    Text1 = core::MakeLineBox(this, QStringLiteral("Text1"), 0);
    Text1->setEnabled(false);
    Text2 = core::MakeLineBox(this, QStringLiteral("Text2"), 20);
}

core::Footer AccessEntryWindow::makeFlagsAndFooter(const QString& flagColumn)
{
    // The same text serves as caption of Check2 and, in setUpEntry, as the column it is bound to,
    // so rewording the caption would also change the column.
    flagColumn_ = flagColumn;
    Check1 = new QCheckBox(QStringLiteral("Allow Access"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check2 = new QCheckBox(flagColumn, this);
    Check2->setObjectName(QStringLiteral("Check2"));
    const core::Footer footer = core::MakeFooter(this, Label4, QStringLiteral("Label4"));
    OkButton = footer.ok;
    CancelButton = footer.cancel;
    setDefaultButton(OkButton);
    setOkCancel(OkButton, CancelButton);
    return footer;
}

void AccessEntryWindow::setUpEntry()
{
    setUpRecord(QStringLiteral("SELECT * FROM [") + table_ + QStringLiteral("] WHERE [ID] = -1"), core::ControlDatabase::Users);
    ignoreDataErrors({});
    keepUpdateStampsOnAdd();
    fields_.bind(Text1, QStringLiteral("ID"));
    fields_.bind(Text2, nameColumn_);
    fields_.bind(Check1, QStringLiteral("Allow Access"));
    fields_.bind(Check2, flagColumn_);
}

void AccessEntryWindow::sizeWindow(int width, int height)
{
    resize(width, height);
    setMinimumSize(size());
    core::FitFormToWorkArea(this);
}

bool AccessEntryWindow::OpenRecord()
{
    const auto access = edit_.openClaimOnly(
        DataID(), QStringLiteral("SELECT * FROM [") + table_ + QStringLiteral("] WHERE [ID] = ?"), nameColumn_);
    if (access == core::DetailWindowSession::Access::Missing)
        core::ShowRereadError(DataID());
    // A missing row is passed on too, after its message, so useAccess decides the result for each
    // outcome.
    return useAccess(access);
}

} // namespace administration
