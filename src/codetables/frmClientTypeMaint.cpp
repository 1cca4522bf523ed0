/*
 * Lets the user edit one client type and lists clients of that type below. The grid is loaded when
 * a record opens and is not read again on activation, so changes made in a client window show only
 * after the type is opened anew. Activation rewrites the count label and then returns the focus.
 * For that, the editable boxes and the grid each note themselves in lastLeft_ when they lose the
 * focus. A chosen client opens through a function taken from the menu targets.
 */
#include "codetables/frmClientTypeMaint.h"

#include "codetables/CodeLetterBox.h"
#include "codetables/CodeTables.h"
#include "codetables/TypeCodes.h"
#include "codetables/TypeRowsGrid.h"
#include "core/FocusEvents.h"
#include "core/MenuTargets.h"
#include "core/TabOrder.h"
#include "platform/ui/DataGrid.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace codetables {

namespace {

// ID has to stay first, as OpenClientEntry reads column 0 by number. The order of the other
// columns matters only for display.
QList<ui::GridColumn> clientColumns()
{
    QList<ui::GridColumn> columns{{QStringLiteral("ID"), QString(), 2}};
    for (const char* field : {"First Name",
                              "Last Name",
                              "Address Line 1",
                              "Address Line 2",
                              "City",
                              "State",
                              "Postal Code",
                              "Home Phone Number",
                              "Unlisted Phone",
                              "Gender",
                              "Birthdate",
                              "Social Security Number",
                              "Employer",
                              "Employer Phone Extension",
                              "Other Phone Description",
                              "Date Created",
                              "Created By",
                              "Last Updated",
                              "Updated By",
                              "Employer Phone",
                              "Other Phone",
                              "Alert_Message"})
        columns.append(ui::GridColumn(QString::fromLatin1(field)));
    return columns;
}

} // namespace

frmClientTypeMaint::frmClientTypeMaint() : core::TableDetailWindow(QStringLiteral("frmClientTypeMaint"), ClientTypes().detail)
{
    setWindowTitle(QStringLiteral("Client Type Detail"));
    Text3 = lineBox("Text3");
    Text3->setEnabled(false);
    Text4 = lineBox("Text4", 1);
    Text1 = lineBox("Text1", 30);
    auto* fields = new QGridLayout;
    addPrompted(fields, 0, 0, QStringLiteral("Database ID"), Text3);
    addPrompted(fields, 1, 0, QStringLiteral("Code"), Text4);
    addPrompted(fields, 2, 0, QStringLiteral("Description"), Text1, 2);
    fields->setColumnStretch(2, 1);
    auto* whole = new QVBoxLayout(this);
    whole->addLayout(fields);
    QGroupBox* frameText2 = nullptr;
    Text2 = notesBox("Text2", QStringLiteral("Notes"), frameText2);
    whole->addWidget(frameText2, 0);

    auto* frame = new QGroupBox(QStringLiteral("Clients"), this);
    frame->setObjectName(QStringLiteral("Frame2"));
    lblClientCount = new QLabel(frame);
    lblClientCount->setObjectName(QStringLiteral("lblClientCount"));
    grdClients = new ui::DataGrid(frame);
    grdClients->setObjectName(QStringLiteral("grdClients"));
    // The starting query is meant to match no client, so the grid has its fields but no rows until
    // recordOpened loads it.
    clients_ = new TypeRowsGrid(
        grdClients, QStringLiteral("adoClients"), QStringLiteral("SELECT * FROM [Clients] WHERE [ID] = -1"),
        {QStringLiteral("You may only add clients from the client list under Files."),
         QStringLiteral("You may only remove clients from the client list under Files.")},
        [this] { OpenClientEntry(); }, this);
    grdClients->setColumns(clientColumns());
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(lblClientCount);
    frameLayout->addWidget(grdClients, 1);
    whole->addWidget(frame, 1);
    addFooter(whole, Label4);

    bind(Text3, QStringLiteral("ID"));
    bind(Text4, QStringLiteral("Code"));
    bind(Text1, QStringLiteral("Description"));
    bind(Text2, QStringLiteral("Notes"));

    // the box last left gets the focus back at the next activation
    lastLeft_ = Text4;
    // Each lambda copies its own box pointer, so the loop variable may change afterwards. OK and
    // Cancel are left out on purpose of the mechanism: after a click on a button, the box that was
    // left before it is still the one remembered. Text3 is disabled and can't take the focus.
    for (QWidget* box : std::initializer_list<QWidget*>{Text1, Text2, grdClients})
        core::OnLostFocus(box, [this, box] { lastLeft_ = box; });
    core::OnLostFocus(Text4, [this] { lastLeft_ = Text4; });
    WatchCodeLetter(this, Text4, QStringLiteral("Client Types"));
    core::SetTabOrder({Text3, Text4, Text1, Text2, grdClients, OkButton, CancelButton});
    resize(820, 560);
    finishControls();
}

// Takes the code from the bound box, so the box must already hold the record's value here. Null
// and an empty code look the same in a line edit, and both lead to the statement without a
// parameter; the case type window tells them apart.
void frmClientTypeMaint::recordOpened()
{
    const QString code = Text4->text();
    if (code.isEmpty())
        clients_->load(ClientGridSql(false), {});
    else
        clients_->load(ClientGridSql(true), {db::Value(code)});
}

// The label is written here and not in recordOpened, so a load shows its count only at the next
// activation. After Cancel neither the label nor the focus is touched.
void frmClientTypeMaint::Activated()
{
    if (cancelPressed())
        return;
    const long shown = clients_->rows();
    // A full grid can't tell whether more clients exist, so the wording changes at the limit. With
    // a limit of 1000, 999 rows read "There are 999 clients displayed" and 1000 rows read "The
    // first 1000 clients displayed", even if there are exactly 1000.
    lblClientCount->setText(shown < kClientGridLimit ? QStringLiteral("(There are %1 clients displayed)").arg(shown)
                                                     : QStringLiteral("(The first %1 clients displayed)").arg(shown));
    RestoreFocus();
}

// lastLeft_ is a QPointer and turns null if its widget is destroyed, so the first test also covers
// a box that no longer exists. A disabled or hidden box leaves the focus where it is.
void frmClientTypeMaint::RestoreFocus()
{
    if (lastLeft_ && lastLeft_->isEnabled() && lastLeft_->isVisible())
        lastLeft_->setFocus();
}

void frmClientTypeMaint::OpenClientEntry()
{
    // The opener may be unset, and then nothing happens. This method does not check for rows
    // itself: it relies on TypeRowsGrid calling it only while there are some, and currentNumber
    // gives 0 if none is chosen.
    const core::ClientWindowOpener& open = core::menuTargets().clientWindowOpener();
    if (open)
        open({false, clients_->currentNumber(0), {}, {}, {}});
}

} // namespace codetables
