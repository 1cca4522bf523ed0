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
    const char* captions[] = {"Clients Verified", "Cases Verified", "Payments Verified", "Work Schedules Verified"};
    const char* labelNames[] = {"lblClientProgress", "lblCaseProgress", "lblPaymentProgress", "lblWorkProgress"};
    const char* barNames[] = {"pnlClientProgress", "pnlCaseProgress", "pnlPaymentProgress", "pnlWorkProgress"};
    QLabel** labels[] = {&lblClientProgress, &lblCaseProgress, &lblPaymentProgress, &lblWorkProgress};
    QProgressBar** bars[] = {&pnlClientProgress, &pnlCaseProgress, &pnlPaymentProgress, &pnlWorkProgress};
    for (int i = 0; i < 4; ++i) {
        *labels[i] = new QLabel(QString::fromLatin1(captions[i]), this);
        (*labels[i])->setObjectName(QString::fromLatin1(labelNames[i]));
        *bars[i] = new QProgressBar(this);
        (*bars[i])->setObjectName(QString::fromLatin1(barNames[i]));
        (*bars[i])->setMinimumWidth(320);
        (*labels[i])->hide();
        (*bars[i])->hide();
        grid->addWidget(*labels[i], i, 0);
        grid->addWidget(*bars[i], i, 1);
    }
    grid->setColumnStretch(1, 1);
    outer->addLayout(grid);
    outer->addStretch(1);
    makeProceedAndCancel(this, QStringLiteral("&Proceed"), QStringLiteral("Close"));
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
    cmdProceed->setEnabled(false);
    cmdCancel->setText(QStringLiteral("Cancel"));
    QLabel* labels[] = {lblClientProgress, lblCaseProgress, lblPaymentProgress, lblWorkProgress};
    QProgressBar* bars[] = {pnlClientProgress, pnlCaseProgress, pnlPaymentProgress, pnlWorkProgress};
    for (int i = 0; i < 4; ++i) {
        labels[i]->hide();
        bars[i]->hide();
    }
    // a close during the run stops it before its next row
    const bool open = run(Close::StopsTheRun, [&] {
        LinkCheckHooks hooks;
        hooks.started = [&](int pass, qint64 total) {
            labels[pass - 1]->show();
            // the bar counts in steps that fit its range
            bars[pass - 1]->setRange(0, int(std::min<qint64>(total, 1 << 30)));
            bars[pass - 1]->setValue(0);
            bars[pass - 1]->show();
            repaint();
        };
        hooks.progress = [&](int pass, qint64 done) {
            bars[pass - 1]->setValue(int(std::min<qint64>(done, bars[pass - 1]->maximum())));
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
            core::CloseConnection(c);
        }
        if (result.discrepancies > 0)
            offerLog(logPath);
    });
    if (!open)
        return;
    cmdProceed->setEnabled(true);
    cmdCancel->setText(QStringLiteral("Close"));
}

void frmVerifyClientCaseLinks::offerLog(const QString& path)
{
    const int answer = ui::MsgBox(QStringLiteral("Errors found during verify.\r\n\rView the log now?"), ui::vbYesNo);
    if (answer == ui::vbYes)
        ui::ShowInTextEditor(path);
    else
        ui::MsgBox(QStringLiteral("Log file is called ") + path, ui::vbInformation);
}

} // namespace clienttools
