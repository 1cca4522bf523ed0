/*
 * Lets the user pick tables and runs the index check on them, one after another. The constructor
 * builds eight boxes, all ticked, and cmdProceed_Click walks a list that ties each box to its
 * database table, calls CheckTableStructure and writes the outcome into the box's own caption. The
 * boxes are therefore both the input and the report, and nothing else is kept here between runs.
 */
#include "startup/frmCheckDataStructure.h"

#include "core/WindowParts.h"
#include "platform/ui/MousePointer.h"
#include "startup/CenterOnScreen.h"
#include "startup/StructureCheck.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace startup {

namespace {

QCheckBox* check(const QString& name, const QString& text, QWidget* parent)
{
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(name);
    // Ticked from the start, so pressing Verify straight away checks all eight tables.
    c->setChecked(true);
    return c;
}

} // namespace

frmCheckDataStructure::frmCheckDataStructure()
    : ui::Form(QStringLiteral("frmCheckDataStructure"))
{
    setWindowTitle(QStringLiteral("Verify Corvane Data Structure"));
    Frame1 = new QGroupBox(QStringLiteral("What to Check... "), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    chkAgencies = check(QStringLiteral("chkAgencies"), QStringLiteral("Agencies"), Frame1);
    chkCases = check(QStringLiteral("chkCases"), QStringLiteral("Cases"), Frame1);
    chkClients = check(QStringLiteral("chkClients"), QStringLiteral("Clients"), Frame1);
    chkFeePayments = check(QStringLiteral("chkFeePayments"), QStringLiteral("Fee Payments"), Frame1);
    chkNoticeDates = check(QStringLiteral("chkNoticeDates"), QStringLiteral("Notice Dates"), Frame1);
    chkRestitutionOrders = check(QStringLiteral("chkRestitutionOrders"), QStringLiteral("Restitution Orders"), Frame1);
    chkRestitutionPayments = check(QStringLiteral("chkRestitutionPayments"), QStringLiteral("Restitution Payments"), Frame1);
    chkWorkSchedules = check(QStringLiteral("chkWorkSchedules"), QStringLiteral("Work Schedules"), Frame1);
    auto* grid = new QGridLayout(Frame1);
    QCheckBox* left[] = {chkAgencies, chkCases, chkClients, chkFeePayments};
    QCheckBox* right[] = {chkNoticeDates, chkRestitutionOrders, chkRestitutionPayments, chkWorkSchedules};
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(left[i], i, 0);
        grid->addWidget(right[i], i, 1);
    }
    Label1 = new QLabel(QStringLiteral("This is used on the Corvane SQLite database to ensure that the index structure has not "
                                       "become corrupted. This should be run whenever your users report getting a \"Compacting "
                                       "Corvane database\" message without expliciting choosing the option."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    cmdProceed = core::MakeButton(this, QStringLiteral("&Verify"), QStringLiteral("cmdProceed"));
    cmdClose = core::MakeButton(this, QStringLiteral("Close"), QStringLiteral("cmdClose"));
    auto* buttons = core::ButtonsAtRight({cmdProceed, cmdClose});
    auto* column = new QVBoxLayout(this);
    column->addWidget(Label1);
    column->addWidget(Frame1);
    column->addLayout(buttons);
    resize(480, 300);
    setMinimumSize(sizeHint());
    CenterOnScreen(*this);
    setDefaultButton(cmdProceed);
    setCancelButton(cmdClose);

    connect(cmdProceed, &QPushButton::clicked, this, &frmCheckDataStructure::cmdProceed_Click);
    connect(cmdClose, &QPushButton::clicked, this, [this] { unload(); });
}

void frmCheckDataStructure::cmdProceed_Click()
{
    struct Check {
        QCheckBox* box;
        const char* table;
        bool keyMessagesMarkProblems;
    };
    // Table names differ from some captions: Fee Payments checks Payments Received and Notice
    // Dates checks Case Notice Dates. Agencies alone passes false, so its primary-key and count
    // messages do not turn the result into Problems.
    const Check checks[] = {
        {chkAgencies, "Agencies", false},
        {chkCases, "Cases", true},
        {chkClients, "Clients", true},
        {chkFeePayments, "Payments Received", true},
        {chkNoticeDates, "Case Notice Dates", true},
        {chkRestitutionOrders, "Restitution Orders", true},
        {chkRestitutionPayments, "Restitution Received", true},
        {chkWorkSchedules, "Work Schedules", true},
    };
    // Both buttons are off while the loop runs, since the check can stop at a message box and
    // neither a second run nor a close should be started from them in between.
    cmdProceed->setEnabled(false);
    cmdClose->setEnabled(false);
    for (const Check& c : checks) {
        if (!c.box->isChecked())
            continue;
        // Made anew for each table, so the wait cursor lasts for one pass of the loop.
        ui::WaitCursor wait;
        const QString table = QString::fromLatin1(c.table);
        const bool ok = CheckTableStructure(table, c.keyMessagesMarkProblems);
        // The caption is rebuilt from the table name, not extended, so a second run replaces the
        // earlier result; Fee Payments becomes Payments Received - OK. Unticked boxes keep the
        // caption they had.
        c.box->setText(table + (ok ? QStringLiteral(" - OK") : QStringLiteral(" - Problems")));
        // The loop does not return to the event loop between tables, so without this the results
        // could all appear only at the end.
        c.box->repaint();
    }
    cmdProceed->setEnabled(true);
    cmdClose->setEnabled(true);
}

} // namespace startup
