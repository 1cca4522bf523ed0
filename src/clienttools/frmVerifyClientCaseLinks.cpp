/*
 * Runs the link check over clients, cases, payments and work schedules, with a progress line for
 * each pass. The check runs inside the click handler and reports through hooks, which move the
 * bars, let pending events in and pass on a request to stop. Cancel therefore has two roles: it
 * stops a run in progress and otherwise closes the window. When discrepancies were found, the log
 * is offered before the run ends.
 */
#include "clienttools/frmVerifyClientCaseLinks.h"

#include "clienttools/LinkCheck.h"
#include "core/Connections.h"
#include "core/Session.h"
#include "core/WindowParts.h"
#include "platform/db/Connection.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace clienttools {

frmVerifyClientCaseLinks::frmVerifyClientCaseLinks() : RunWindow(QStringLiteral("frmVerifyClientCaseLinks"))
{
    setWindowTitle(QStringLiteral("Verify Client/Case Links"));
    auto* outer = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("This function will do integrity checks on tables within the application that are "
                                       "beyond the scope of the repair data base utility. This function could run for "
                                       "several minutes."),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    outer->addWidget(Label1);
    auto* grid = new QGridLayout;
    clientProgress = core::MakeProgressLine(this, QStringLiteral("Clients Verified"), QStringLiteral("lblClientProgress"),
                                            QStringLiteral("pnlClientProgress"));
    caseProgress = core::MakeProgressLine(this, QStringLiteral("Cases Verified"), QStringLiteral("lblCaseProgress"),
                                          QStringLiteral("pnlCaseProgress"));
    paymentProgress = core::MakeProgressLine(this, QStringLiteral("Payments Verified"), QStringLiteral("lblPaymentProgress"),
                                             QStringLiteral("pnlPaymentProgress"));
    workProgress = core::MakeProgressLine(this, QStringLiteral("Work Schedules Verified"), QStringLiteral("lblWorkProgress"),
                                          QStringLiteral("pnlWorkProgress"));
    int row = 0;
    // The row number goes up only in the second call, so a caption and its bar share a row.
    for (const core::ProgressLine& line : {clientProgress, caseProgress, paymentProgress, workProgress}) {
        line.bar->setMinimumWidth(320);
        grid->addWidget(line.caption, row, 0);
        grid->addWidget(line.bar, row++, 1);
    }
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid);
    outer->addStretch(1);
    makeProceedAndCancel(this, QStringLiteral("&Proceed"), QStringLiteral("Close"));
    // Lets eventFilter see the press itself, before the button turns it into a click.
    cmdCancel->installEventFilter(this);
    auto* buttons = core::ButtonsAtRight({cmdProceed, cmdCancel});
    outer->addLayout(buttons);
    setCancelButton(cmdCancel);
    connect(cmdProceed, &QPushButton::clicked, this, &frmVerifyClientCaseLinks::cmdProceed_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] {
        if (running())
            askStop(); // a run stops before its next row
        else
            unload();
    });
    resize(560, 260);
    setMinimumSize(size());
}

// Acts on the press, while clicked comes only on release. The event still goes on to the base
// class, so the button behaves as usual.
bool frmVerifyClientCaseLinks::eventFilter(QObject* watched, QEvent* event)
{
    // a key or mouse press on Cancel stops a run at once
    if (watched == cmdCancel && running() && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress))
        askStop();
    return ui::Form::eventFilter(watched, event);
}

void frmVerifyClientCaseLinks::cmdProceed_Click()
{
    const QString logPath = DiscrepancyLogPath();
    // Events are handled during the run, so Proceed is disabled first to keep a second click from
    // starting another run inside this one.
    cmdProceed->setEnabled(false);
    cmdCancel->setText(QStringLiteral("Cancel"));
    // by pass number, from 1
    const core::ProgressLine passes[] = {clientProgress, caseProgress, paymentProgress, workProgress};
    // Hides the lines left from an earlier run until their passes start again.
    for (const core::ProgressLine& line : passes)
        line.setVisible(false);
    // a close during the run stops it before its next row
    const bool open = run(Close::StopsTheRun, [&] {
        // The hooks refer to locals of this function, so they must not be kept beyond the check.
        LinkCheckHooks hooks;
        hooks.started = [&](int pass, qint64 total) {
            // Passes count from 1 and the array from 0, so pass 3, payments, uses passes[2].
            passes[pass - 1].begin(total);
            // Paints at once, without waiting for the event loop, which this handler is holding
            // up.
            repaint();
        };
        hooks.progress = [&](int pass, qint64 done) {
            passes[pass - 1].setDone(done);
            // Without this, a press on Cancel or a close would not be delivered until the check
            // was over, and stopAsked could not change in time.
            ui::DoEvents();
        };
        hooks.stopRequested = [this] { return stopAsked(); };
        LinkCheckResult result;
        db::Connection c;
        if (core::OpenConnection(c, core::session().MainConnectionString)) {
            try {
                result = VerifyClientCaseLinks(c, logPath, hooks);
                if (!result.logCreated)
                    ui::MsgBox(QStringLiteral("Unable to create the log file ") + logPath + QStringLiteral("."), ui::vbCritical);
            } catch (const db::DbError& e) {
                ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral("\r\n") + e.description(),
                           ui::vbCritical);
            }
            // Reached after a database error too, as the catch above ends with its message. The
            // connection is closed before the log is offered.
            core::CloseConnection(c);
        }
        if (result.discrepancies > 0)
            offerLog(logPath);
    });
    // False means the window did not stay open, so its buttons must not be touched.
    if (!open)
        return;
    cmdProceed->setEnabled(true);
    cmdCancel->setText(QStringLiteral("Close"));
}

void frmVerifyClientCaseLinks::offerLog(const QString& path)
{
    const int answer = ui::MsgBox(QStringLiteral("Errors found during verify.\r\n\rView the log now?"), ui::vbYesNo);
    // A No still tells the user the path, so the log can be opened later.
    if (answer == ui::vbYes)
        ui::ShowInTextEditor(path);
    else
        ui::MsgBox(QStringLiteral("Log file is called ") + path, ui::vbInformation);
}

} // namespace clienttools
