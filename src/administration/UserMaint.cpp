/*
 * Edits one user's row and shows that user's logon sessions below it. The constructor builds and
 * lays out the controls; LoadRecord opens the entry, keeps the two flags as stored and fills the
 * password box. IsValid decides whether OK may go on, and writeUnbound adds the password to the
 * row. The last-administrator rule starts from the stored flags, since the boxes change with each
 * click.
 */
#include "administration/UserMaint.h"

#include "administration/DetailParts.h"
#include "administration/PasswordBox.h"
#include "administration/SessionsGrid.h"
#include "administration/UserQueries.h"
#include "core/FocusEvents.h"
#include "core/TabOrder.h"
#include "core/WindowParts.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace administration {

namespace {

// The trailing space lets a WHERE clause be appended. The inner join drops sessions whose computer
// has no workstation row.
const QString kSessions = QStringLiteral(
    "SELECT [Access Log].[ID], [Time In], [Time Out], [Workstation Name], [Terminated] FROM [Access Log] "
    "INNER JOIN [Application Workstation List] ON [Access Log].[Computer ID] = [Application Workstation List].[ID] ");

QList<ui::GridColumn> sessionColumns()
{
    const QString format = QString::fromLatin1(kSessionTimeFormat);
    return {ui::GridColumn(QStringLiteral("ID"), QString(), 50),
            ui::GridColumn(QStringLiteral("Time In"), QString(), 120).asDateTime(format),
            ui::GridColumn(QStringLiteral("Time Out"), QString(), 120).asDateTime(format),
            ui::GridColumn(QStringLiteral("Terminated"), QString(), 80)
                .yesNo(QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Unknown")),
            ui::GridColumn(QStringLiteral("Workstation Name"), QString(), 150)};
}

const QString kMustHaveAdministrator = QStringLiteral("Must have at least one administrator on file.");

} // namespace

UserMaint::UserMaint()
    : AccessEntryWindow(QStringLiteral("UserMaint"), QStringLiteral("Application User List"), QStringLiteral("User Name"),
                        QStringLiteral("UserData"))
{
    setWindowTitle(QStringLiteral("Application User Detail"));
    makeBoxes();
    Text3 = core::MakeLineBox(this, QStringLiteral("Text3"), 0);
    password_ = new PasswordBox(Text3);
    const core::Footer footer = makeFlagsAndFooter(QStringLiteral("Administrator"));
    // The query for user -1 serves until LoadRecord refreshes the grid with the real ID.
    sessions_ = new SessionsGrid(this, QStringLiteral("dtaAccessLog"), QStringLiteral("grdAccessLog"),
                                 kSessions + QStringLiteral("WHERE [User ID] = -1"),
                                 kSessions + QStringLiteral("WHERE [User ID] = ? ORDER BY [Time In] DESC"), sessionColumns(),
                                 core::Parent::UserID);
    grdAccessLog = sessions_->grid();

    auto* grid = new QGridLayout(this);
    int row = 0;
    // The three boxes take rows 0 to 2, which leaves `row` at 3 for Check1 and 4 for Check2, above
    // the sessions in row 6.
    for (auto [caption, control] :
         {std::pair<const char*, QWidget*>{"Database ID", Text1}, {"User Name", Text2}, {"Password", Text3}}) {
        grid->addWidget(new QLabel(QString::fromLatin1(caption), this), row, 0);
        grid->addWidget(control, row++, 1);
    }
    grid->addWidget(Check1, row++, 1);
    grid->addWidget(Check2, row++, 1);
    AddDetailFooter(grid, footer, 3);
    grid->addWidget(sessions_->frame(), 6, 0, 1, 4);
    // No other row has a stretch, so extra height goes to the sessions.
    grid->setRowStretch(6, 1);
    grid->setColumnStretch(1, 1);

    setUpEntry();
    core::OnLostFocus(Check2, [this] { Check2_LostFocus(); });
    core::SetTabOrder({Text2, Text3, Check1, Check2, grdAccessLog, OkButton, CancelButton});
    sizeWindow(620, 460);
}

void UserMaint::LoadRecord()
{
    // Starting values for a new user: neither flag is set until its box is ticked.
    const bool opened = openEntry([](db::Recordset& rs) {
        rs[u"Administrator"] = false;
        rs[u"Allow Access"] = false;
    });
    if (!opened) {
        // An ID below 1 in add mode means that no row was made.
        if (AddMode() && DataID() < 1)
            ui::MsgBox(QStringLiteral("Unable to create new user record."), ui::vbCritical);
        return;
    }
    sessions_->refresh(DataID());
    const db::Recordset& rs = *edit_.recordset();
    // Kept as read, to tell later whether this user's change could take away the last
    // administrator.
    storedAdministrator_ = rs.value(u"Administrator").toBool();
    storedAccess_ = rs.value(u"Allow Access").toBool();
    password_->show(rs.value(u"Password"));
    showStamps(Label4);
}

void UserMaint::Check2_LostFocus()
{
    // The rule matters only when a stored administrator has just been unticked. Leaving the box by
    // pressing Cancel must not bring up the message.
    if (!editable() || cancelPressed() || Check2->isChecked() || !storedAdministrator_)
        return;
    // An empty optional does not equal false, so a failed read leaves the box as it is; IsValid
    // asks again at OK.
    if (OtherAdministratorExists(DataID()) == false) {
        ui::MsgBox(kMustHaveAdministrator);
        Check2->setChecked(true);
    }
}

// The database is asked only when a stored administrator with access would lose either flag. With
// both flags stored, clearing Allow Access alone leads to the count; a user stored without access
// passes at once.
bool UserMaint::IsValid()
{
    // Enter presses OK with the focus still in the box, and Allow Access
    // counts too: OK itself keeps one administrator with access
    if (!(storedAdministrator_ && storedAccess_) || (Check1->isChecked() && Check2->isChecked()))
        return true;
    const std::optional<bool> other = OtherAdministratorExists(DataID());
    // Here an unknown answer refuses OK, unlike in Check2_LostFocus, because the row would be
    // written next.
    if (!other)
        return false;
    if (!*other) {
        ui::MsgBox(kMustHaveAdministrator);
        return false;
    }
    return true;
}

void UserMaint::writeUnbound(db::Recordset& rs)
{
    // Without this test an untouched box would replace the stored password.
    if (password_->changed())
        rs[u"Password"] = password_->valueToStore();
}

} // namespace administration
