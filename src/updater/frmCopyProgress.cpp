/*
 * Shows how far a copy has come and lets the user stop it. The copying code calls progress with
 * its counts; Cancel only sets a flag, which progress answers after letting events run, so
 * stopping is up to the caller.
 */
#include "updater/frmCopyProgress.h"

#include "platform/ui/DoEvents.h"
#include "platform/ui/MsgBox.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace updater {

frmCopyProgress::frmCopyProgress() : ui::Form(QStringLiteral("frmCopyProgress"))
{
    setWindowTitle(ui::programTitle() + QStringLiteral(" Data Base Update"));
    lblMessage = new QLabel(this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->setWordWrap(true);
    prgCopy = new QProgressBar(this);
    prgCopy->setObjectName(QStringLiteral("prgCopy"));
    prgCopy->setRange(0, 100);
    prgCopy->setValue(0);
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cancelled_ = true; });
    setCancelButton(cmdCancel);
    setCloseButtonDisabled(true);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdCancel);
    auto* column = new QVBoxLayout(this);
    column->addWidget(lblMessage);
    column->addWidget(prgCopy);
    column->addLayout(buttons);
    setMinimumWidth(420);
}

bool frmCopyProgress::progress(qint64 done, qint64 total)
{
    // 50 of 200 gives 25. A total of 0 shows a full bar and avoids a division by zero.
    prgCopy->setValue(total > 0 ? int(done * 100 / total) : 100);
    prgCopy->repaint();
    // A waiting click on Cancel is handled here, so the answer below already reflects it.
    ui::DoEvents();
    return !cancelled_;
}

} // namespace updater
