/*
 * Changes the name this workstation registers under, after checking it against the workstation
 * list. Opening the window shows the registered name, and leaving the box looks up what was typed.
 * OK saves a listed name at once; an unlisted one must first get through confirmUnknownName, where
 * an administrator can also add it to the list. Only the settings store is changed here, and the
 * window closes after the save.
 */
#include "administration/frmChangeWorkstationName.h"

#include "administration/WorkstationNames.h"
#include "core/FocusEvents.h"
#include "core/Session.h"
#include "core/SystemInfo.h"
#include "core/TabOrder.h"
#include "core/WindowParts.h"
#include "platform/ui/MsgBox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace administration {

namespace {

// Example: false with "Computer" gives "(Computer name NOT set up in Workstations)".
QString listedText(bool listed, const char* whose)
{
    return QStringLiteral("(%1 name %2 set up in Workstations)")
        .arg(QString::fromLatin1(whose), listed ? QStringLiteral("already") : QStringLiteral("NOT"));
}

} // namespace

frmChangeWorkstationName::frmChangeWorkstationName()
    : ui::Form(QStringLiteral("frmChangeWorkstationName"))
{
    setWindowTitle(QStringLiteral("Change Workstation Name"));
    txtWorkstation = new QLineEdit(this);
    txtWorkstation->setObjectName(QStringLiteral("txtWorkstation"));
    txtWorkstation->setMaxLength(20);
    lblNetworkName = new QLabel(this);
    lblNetworkName->setObjectName(QStringLiteral("lblNetworkName"));
    lblAvailability = new QLabel(this);
    lblAvailability->setObjectName(QStringLiteral("lblAvailability"));
    lblComputerName = new QLabel(this);
    lblComputerName->setObjectName(QStringLiteral("lblComputerName"));
    cmdOK = core::MakeButton(this, QStringLiteral("OK"), QStringLiteral("cmdOK"));
    cmdCancel = core::MakeButton(this, QStringLiteral("Cancel"), QStringLiteral("cmdCancel"));
    setCancelButton(cmdCancel);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Workstation Name:"), this), 0, 0);
    grid->addWidget(txtWorkstation, 0, 1);
    grid->addWidget(lblComputerName, 1, 1);
    grid->addWidget(lblNetworkName, 2, 0, 1, 2);
    grid->addWidget(lblAvailability, 3, 0, 1, 2);
    grid->addWidget(cmdOK, 0, 2);
    grid->addWidget(cmdCancel, 1, 2);
    connect(cmdOK, &QPushButton::clicked, this, &frmChangeWorkstationName::ChangeWorkstationName);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { unload(); });
    core::SelectAllOnFocus(txtWorkstation);
    // Looks the name up when the box is left rather than at each key, since each lookup opens a
    // database connection.
    core::OnLostFocus(txtWorkstation, [this] { txtWorkstation_LostFocus(); });
    core::SetTabOrder({txtWorkstation, cmdOK, cmdCancel});

    txtWorkstation->setText(RegisteredWorkstationName());
    const QString computer = core::GetComputerNameText();
    lblNetworkName->setText(QStringLiteral("Computer Name: ") + computer);
    // Other users start with both labels empty; the one for the typed name is filled once they
    // leave the box.
    if (core::session().IsAdministrator) {
        lblAvailability->setText(listedText(WorkstationNameExists(computer), "Computer"));
        lblComputerName->setText(listedText(WorkstationNameExists(txtWorkstation->text()), "Workstation"));
    }
    adjustSize();
    setMinimumSize(size());
}

void frmChangeWorkstationName::txtWorkstation_LostFocus()
{
    lblComputerName->setText(listedText(WorkstationNameExists(txtWorkstation->text()), "Workstation"));
    // Paints the new text at once instead of waiting for the next paint event.
    lblComputerName->repaint();
}

// Asks up to two questions about a name that was not found, and answers true when the name may be
// saved. A failed lookup also counts as not found, so these questions can follow a database error.
bool frmChangeWorkstationName::confirmUnknownName(const QString& name)
{
    if (ui::MsgBox(QStringLiteral("That workstation is not defined. Using the new workstation name will keep you from being "
                                  "able to access the application. \n\nAre you sure you wish to continue?"),
                   ui::vbYesNo | ui::vbQuestion, QStringLiteral("Changing Workstation Name"))
        != ui::vbYes) {
        txtWorkstation->setFocus();
        return false;
    }
    // Someone who is not an administrator cannot add the name, so the first yes is enough.
    if (!core::session().IsAdministrator)
        return true;
    // After yes, the result of the write decides: if the row could not be added, the name is not
    // saved and the window stays open. After no, the last question decides.
    if (ui::MsgBox(QStringLiteral("Do you want to add this name to the workstation list?"), ui::vbYesNo | ui::vbQuestion,
                   QStringLiteral("Adding Workstation Name"))
        == ui::vbYes)
        return AddWorkstationName(name);
    return ui::MsgBox(QStringLiteral("You will not be able to use this workstation. Continue anyway?"), ui::vbYesNo | ui::vbQuestion,
                      QStringLiteral("Continue with Changing Workstation Name?"))
           == ui::vbYes;
}

void frmChangeWorkstationName::ChangeWorkstationName()
{
    const QString name = txtWorkstation->text();
    // The lookup is made again here, because the label may show an earlier state of the list. A
    // listed name skips the questions.
    if (!WorkstationNameExists(name) && !confirmUnknownName(name))
        return;
    SaveWorkstationName(name);
    unload();
}

} // namespace administration
