/*
 * Puts a search box, an "Active Only" tick and two sort choices above a grid of agencies. The
 * controls hold all the search state: query() turns them into SQL text with its parameters, and
 * listQuery() and listParameters() hand the two halves to the base class. Typing, clicking a
 * choice or activating the window ends in RefreshList(). An event filter on the search box turns
 * Insert and Delete into adding and removing an agency, so the focus can stay in the text.
 */
#include "agencies/frmAgencyList.h"

#include "agencies/AgencyRemoval.h"
#include "agencies/frmAgencyMaint.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MousePointer.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace agencies {

namespace {

QList<ui::GridColumn> agencyColumns()
{
    // each captioned with its column's name
    const char* columns[] = {"ID",
                             "Name",
                             "Contact Name",
                             "Address Line 1",
                             "Address Line 2",
                             "Postal Code",
                             "City",
                             "State",
                             "County",
                             "Inactive",
                             "Phone Number",
                             "Phone Extension",
                             "Fax Number",
                             "Visit Date",
                             "Follow Up Visiit",
                             "SIC",
                             "FEIN",
                             "Restrictions",
                             "Notes",
                             "Date Created",
                             "Created By",
                             "Last Updated",
                             "Updated By",
                             "E_Mail"};
    QList<ui::GridColumn> out;
    for (const char* c : columns)
        out.append(ui::GridColumn(QString::fromLatin1(c), QString::fromLatin1(c)));
    // These positions count from zero in the array above: 0 is ID, 1 is Name, 9 is Inactive. A
    // column inserted earlier in the array shifts them, and RemoveAgency() also reads the name
    // from position 1.
    out[0].width = 4;
    out[1].width = 180;
    out[9].yesNo(QStringLiteral("Yes"), QString(), QStringLiteral("Not Set"));
    return out;
}

} // namespace

frmAgencyList::frmAgencyList()
    : core::ListWindowBase(QStringLiteral("frmAgencyList"), QStringLiteral("adoAgencies"),
                           QStringLiteral("SELECT * FROM Agencies WHERE ID = -1"))
{
    ui::WaitCursor hourglass;
    setWindowTitle(QStringLiteral("Agencies"));
    Label1 = new QLabel(QStringLiteral("Search For:"), this);
    txtSearchString = new QLineEdit(this);
    txtSearchString->setObjectName(QStringLiteral("txtSearchString"));
    txtSearchString->setMinimumWidth(220);
    // Needed for eventFilter() to see Insert and Delete while the text box has the focus.
    txtSearchString->installEventFilter(this);
    Label1->setBuddy(txtSearchString);
    chkActiveOnly = new QCheckBox(QStringLiteral("Active Only"), this);
    chkActiveOnly->setObjectName(QStringLiteral("chkActiveOnly"));
    chkActiveOnly->setChecked(true);
    // Both radio buttons have this window as parent, so Qt keeps them exclusive; query() therefore
    // reads optPostal alone and takes its being off as alphabetical.
    optAlpha = new QRadioButton(QStringLiteral("Alphabetical"), this);
    optAlpha->setObjectName(QStringLiteral("optAlpha"));
    optAlpha->setChecked(true);
    optPostal = new QRadioButton(QStringLiteral("Postal"), this);
    optPostal->setObjectName(QStringLiteral("optPostal"));
    grdAgencies = grid();
    grdAgencies->setObjectName(QStringLiteral("grdAgencies"));
    grdAgencies->setColumns(agencyColumns());

    auto* top = new QHBoxLayout;
    top->addWidget(Label1);
    top->addWidget(txtSearchString);
    top->addWidget(chkActiveOnly);
    top->addWidget(optAlpha);
    top->addWidget(optPostal);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(grdAgencies, 1);

    // textEdited and clicked fire for the user's own actions, not for setText() or setChecked().
    // Code that changes these controls has to call RefreshList() itself.
    connect(txtSearchString, &QLineEdit::textEdited, this, &frmAgencyList::txtSearchString_Change);
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(chkActiveOnly), static_cast<QAbstractButton*>(optAlpha),
                               static_cast<QAbstractButton*>(optPostal)})
        connect(b, &QAbstractButton::clicked, this, [this] { RefreshList(); });
    resize(820, 520);
    setMinimumSize(size());
}

frmAgencyList::~frmAgencyList() = default;

Query frmAgencyList::query() const
{
    // Built afresh from the controls on each call, so the SQL and its parameters match as long as
    // no control changes between the two calls.
    return AgencyListQuery(txtSearchString->text(), chkActiveOnly->isChecked(), optPostal->isChecked());
}

QString frmAgencyList::listQuery() const { return query().sql; }

db::Params frmAgencyList::listParameters() const { return query().params; }

void frmAgencyList::onActivate()
{
    // A minimized window skips both the read and the focus change; a later activation at normal
    // size does them.
    if (isMinimized())
        return;
    RefreshList();
    txtSearchString->setFocus();
}

void frmAgencyList::txtSearchString_Change()
{
    RefreshList();
    // The caret goes to the end after each edit, even one made in the middle of the text, and
    // typing continues from there.
    txtSearchString->setCursorPosition(int(txtSearchString->text().size()));
    txtSearchString->setFocus();
}

void frmAgencyList::NewAgency() { showDetail<frmAgencyMaint>(true); }

void frmAgencyList::ShowAgencyDetail() { showDetail<frmAgencyMaint>(false); }

void frmAgencyList::RemoveAgency()
{
    // the question names the agency of the chosen row
    core::RemoveSteps steps = AgencyRemovalSteps();
    // With no rows the question stays in its general form, and there is no cell to read a name
    // from.
    if (hasRows())
        steps.question += QStringLiteral("\n\n") + grdAgencies->text(grdAgencies->row(), 1);
    removeRow(steps);
}

bool frmAgencyList::eventFilter(QObject* watched, QEvent* event)
{
    // as the key goes down, on the row chosen then: the key's own effect on
    // the text (and the list read again for it) comes after
    if (watched == txtSearchString && event->type() == QEvent::KeyPress) {
        // Both keys break out of the switch instead of returning true, so the event still goes on
        // to the base class filter.
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Insert:
            NewAgency();
            break;
        case Qt::Key_Delete:
            RemoveAgency();
            break;
        default:
            break;
        }
    }
    return core::ListWindowBase::eventFilter(watched, event);
}

} // namespace agencies
