#include "disqualifications/ProgressWindow.h"

#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "startup/frmMessage.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStatusBar>

namespace disqualifications {

namespace {

void letEventsThrough() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

} // namespace

void ShowProgressWindow(const QString& caption)
{
    startup::frmMessage& w = startup::ShowMessageWindow(caption, QString());
    w.stsBar->show();
    w.repaint();
}

void CloseProgressWindow() { startup::CloseMessageWindow(); }

Progress MessageWindowProgress(bool details)
{
    Progress p;
    p.yield = &letEventsThrough;
    if (!details)
        return p;
    p.caption = [](const QString& t) {
        if (auto* w = ui::findForm<startup::frmMessage>()) {
            w->setWindowTitle(t);
            w->repaint();
        }
    };
    p.step = [](const QString& t) {
        if (auto* w = ui::findForm<startup::frmMessage>()) {
            w->lblMessage->setText(t);
            w->lblMessage->repaint();
        }
    };
    p.count = [](const QString& t) {
        if (auto* w = ui::findForm<startup::frmMessage>()) {
            w->stsBar->showMessage(t);
            w->stsBar->repaint();
        }
    };
    return p;
}

void ReportRuleFailure(const RuleResult& result)
{
    ui::MsgBox(QStringLiteral("Error %1\r%2\r\rThe disqualifications were not rebuilt; they were left as they were.")
                   .arg(result.errorNumber)
                   .arg(result.description),
               ui::vbOKOnly | ui::vbExclamation);
}

} // namespace disqualifications
