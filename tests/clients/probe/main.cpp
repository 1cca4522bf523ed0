// The second workstation of the client tests: another user opens client
// windows on the same database. Reads one command per line:
//   open ID | ok | cancel | quit
// and answers "ok <state>" (editable, readonly, closed) followed by
// " | <box text>" for each message box met (answered as Escape would),
// line breaks shown as "/".
#include "clients/frmClientMaint.h"
#include "support/OffscreenApplication.h"
#include "support/ProbeSession.h"

#include "platform/base/Clock.h"
#include "platform/ui/FormRegistry.h"

#include <QApplication>


int main(int argc, char** argv)
{
    testenv::OffscreenApplication app(argc, argv);
    if (!probe::startSession(argc, argv, 5))
        return 2;
    platform::clock().setSpeedFactor(0);

    return probe::serve([&](const QString&, const QStringList& w, std::size_t before) {
        if (w[0] == QLatin1String("open") && w.size() > 1) {
            auto& f = ui::form<clients::frmClientMaint>();
            f.setOpenRequest(core::OpenRequest::record(w[1].toInt()));
            f.Form_Activate();
        } else if (w[0] == QLatin1String("ok")) {
            if (auto* f = ui::findForm<clients::frmClientMaint>())
                f->OkButton_Click();
        } else if (w[0] == QLatin1String("cancel")) {
            if (auto* f = ui::findForm<clients::frmClientMaint>())
                f->CancelButton_Click();
        }
        QApplication::processEvents();
        return QString(QStringLiteral("ok ") + probe::windowState<clients::frmClientMaint>() + probe::boxTexts(before));
    });
}
