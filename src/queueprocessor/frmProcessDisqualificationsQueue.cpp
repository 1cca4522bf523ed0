/*
 * Drives one unattended run from a window with three labels. Form_Load prepares the connection
 * strings and queues activateOnce, which shows the window, does the whole request inside run and
 * unloads afterwards. The steps write through the QueueDisplay made here, whose functions paint
 * the labels directly.
 */
#include "queueprocessor/frmProcessDisqualificationsQueue.h"

#include "core/Twips.h"
#include "disqualifications/ProgressWindow.h"
#include "queueprocessor/QueueSettings.h"
#include "queueprocessor/RebuildRequest.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>

namespace queueprocessor {

namespace {

constexpr int kClosingPauseMs = 5000;

QLabel* label(QWidget* parent, const char* name, double top, double height, bool bold)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    // Position and size are in twips, 15 to a pixel at 96 dpi: the width of 5535 comes to 369
    // pixels.
    core::SetControlGeometry(l, {120, top, 5535, height});
    return l;
}

void paint(QLabel* l, const QString& text)
{
    l->setText(text);
    // setText only schedules a paint for the event loop, which a long step keeps waiting; repaint
    // draws the text now.
    l->repaint();
}

} // namespace

frmProcessDisqualificationsQueue::frmProcessDisqualificationsQueue()
    : core::RunWindow(QStringLiteral("frmProcessDisqualificationsQueue"))
{
    setWindowTitle(QStringLiteral("Process Disqualifications Queue"));
    lblLaunchTime = label(this, "lblLaunchTime", 240, 375, true);
    // tall enough for an error's description
    lblQueueSize = label(this, "lblQueueSize", 840, 1455, true);
    lblProcessCount = label(this, "lblProcessCount", 3240, 375, false);
    setFixedSize(core::TwipsToPixelsX(7470, this), core::TwipsToPixelsY(4035, this));
    setCloseButtonDisabled(true);
    options.ruleWindow = MessageRuleWindow();
}

void frmProcessDisqualificationsQueue::Form_Load()
{
    SetupIncomplete = !BuildQueueConnectionStrings();
    // Fires once control is back in the event loop, after Form_Load has returned.
    QTimer::singleShot(0, this, &frmProcessDisqualificationsQueue::activateOnce);
}

void frmProcessDisqualificationsQueue::activateOnce()
{
    if (Activated)
        return;
    Activated = true;
    showNormal();
    repaint();
    // nobody stops an unattended run: a close meanwhile waits for its end
    if (!run(Close::AfterTheRun, [this] {
            if (SetupIncomplete)
                paint(lblQueueSize, QStringLiteral("Information to rebuild is missing. Rebuild not performed."));
            else
                CheckRebuildRequest(display(), clock, options);
            // Inside run, so a close asked for during these 5 seconds waits too. A refused
            // workstation's text stays up for 10 seconds in all, as refuse has already paused for
            // 5.
            clock.pause(kClosingPauseMs);
        }))
        return;
    unload();
}

QueueDisplay frmProcessDisqualificationsQueue::display()
{
    // The label functions hold this window's pointer, so the display must not outlive the window.
    QueueDisplay d;
    d.launchTime = [this](const QString& t) { paint(lblLaunchTime, t); };
    d.queueSize = [this](const QString& t) { paint(lblQueueSize, t); };
    d.processCount = [this](const QString& t) { paint(lblProcessCount, t); };
    d.yield = [] { QCoreApplication::processEvents(); };
    return d;
}

RuleWindow MessageRuleWindow()
{
    RuleWindow w;
    w.show = [](const QString& caption, bool details) {
        disqualifications::ShowProgressWindow(caption);
        return disqualifications::MessageWindowProgress(details);
    };
    w.close = [] { disqualifications::CloseProgressWindow(); };
    return w;
}

} // namespace queueprocessor
