/*
 * Lays out the verification window and runs the verification from its Proceed button. Form_Load
 * must come first, as it settles whether the setup can be used; without a usable setup Proceed
 * does nothing. During a run VerifyReceipts reports through the functions made by display(), which
 * write straight into the labels.
 */
#include "utilities/tallycheck/frmVerifyReceipts.h"

#include "core/Twips.h"
#include "core/WindowParts.h"
#include "utilities/tallycheck/VerifySettings.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

namespace tallycheck {

namespace {

QLabel* label(QWidget* parent, const QString& name, double left, double top, double width, bool bold)
{
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    // Positions and sizes are in twips; every label has the same height, 285.
    core::SetControlGeometry(l, {left, top, width, 285});
    return l;
}

QPushButton* button(QWidget* parent, const char* name, const char* text, double left)
{
    QPushButton* b = core::MakeNonDefaultButton(parent, QString::fromLatin1(text), QString::fromLatin1(name));
    core::SetControlGeometry(b, {left, 120, 1140, 405});
    return b;
}

void paint(QLabel* l, const QString& text)
{
    l->setText(text);
    // Painted at once, because the run keeps the event loop waiting between groups and an ordinary
    // update would show only at the next processEvents.
    l->repaint();
}

} // namespace

frmVerifyReceipts::frmVerifyReceipts() : core::RunWindow(QStringLiteral("frmVerifyReceipts"))
{
    setWindowTitle(QStringLiteral("Verifying Receipt Book"));
    lblErrorCount = label(this, QStringLiteral("lblErrorCount"), 120, 180, 2955, false);
    cmdProceed = button(this, "cmdProceed", "Proceed", 3255);
    cmdClose = button(this, "cmdClose", "Close", 4515);
    for (int i = 0; i < 2; ++i) {
        // The first pass has its heading at 840 and its progress line at 1215, the second at 1860
        // and 2235.
        const double top = 840 + i * 1020;
        lblMajor[size_t(i)] = label(this, QStringLiteral("lblMajor_%1").arg(i), 120, top, 5535, true);
        lblMinor[size_t(i)] = label(this, QStringLiteral("lblMinor_%1").arg(i), 120, top + 375, 5535, false);
    }
    setFixedSize(core::TwipsToPixelsX(5790, this), core::TwipsToPixelsY(2940, this));
    connect(cmdProceed, &QPushButton::clicked, this, &frmVerifyReceipts::cmdProceed_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmVerifyReceipts::cmdClose_Click);
}

void frmVerifyReceipts::Form_Load() { SetupIncomplete = !BuildVerifyConnectionStrings(); }

void frmVerifyReceipts::cmdProceed_Click()
{
    // Events are handled in the middle of a run, so a click can arrive while one is under way;
    // running() turns it away.
    if (SetupIncomplete || running())
        return;
    cmdClose->setEnabled(false);
    cmdProceed->setVisible(false);
    if (!run(Close::AfterTheRun, [this] { last_ = VerifyReceipts(display(), options); }))
        return;
    cmdProceed->setVisible(true);
    cmdClose->setEnabled(true);
}

void frmVerifyReceipts::cmdClose_Click() { unload(); }

VerifyDisplay frmVerifyReceipts::display()
{
    VerifyDisplay d;
    for (size_t i = 0; i < 2; ++i) {
        // Copies the label's pointer, not the loop index. The labels belong to the window, so the
        // display must not be used after the window is gone.
        d.major[i] = [l = lblMajor[i]](const QString& t) { paint(l, t); };
        d.minor[i] = [l = lblMinor[i]](const QString& t) { paint(l, t); };
    }
    d.errorCount = [this](const QString& t) { paint(lblErrorCount, t); };
    d.yield = [] { QCoreApplication::processEvents(); };
    return d;
}

} // namespace tallycheck
