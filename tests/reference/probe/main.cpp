// The second workstation of the reference tests: another user opens the
// jurisdiction window on the same database, or changes a row of a table.
// Reads one command per line:
//   open ID | cancel | claim TABLE ID ("+" for a blank) | quit
//   combine SOURCE DESTINATION (two jurisdictions; "ok complete" or "ok not")
// and answers "ok <state>" (editable, readonly, closed) followed by
// " | <box text>" for each message box met (answered as Escape would),
// line breaks shown as "/".
#include "reference/CombineRecords.h"
#include "reference/frmCourtMaint.h"
#include "support/OffscreenApplication.h"
#include "support/ProbeSession.h"

#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/ui/FormRegistry.h"

#include <QApplication>


int main(int argc, char** argv)
{
    testenv::OffscreenApplication app(argc, argv);
    if (!probe::startSession(argc, argv, 5))
        return 2;
    platform::clock().setSpeedFactor(0);

    db::Connection editing; // the rows this workstation is changing
    return probe::serve([&](const QString&, const QStringList& w, std::size_t before) {
        if (w[0] == QLatin1String("open") && w.size() > 1) {
            auto& f = ui::form<reference::frmCourtMaint>();
            f.setOpenRequest(core::OpenRequest::record(w[1].toInt()));
            f.Form_Activate();
        } else if (w[0] == QLatin1String("cancel")) {
            if (auto* f = ui::findForm<reference::frmCourtMaint>())
                f->CancelButton_Click();
        } else if (w[0] == QLatin1String("combine") && w.size() > 2) {
            const bool complete = reference::CombineRecords(reference::CombineKind::Jurisdictions, w[1], w[2])
                                  == reference::CombineOutcome::Complete;
            return QString((complete ? QStringLiteral("ok complete") : QStringLiteral("ok not")) + probe::boxTexts(before));
        } else if (w[0] == QLatin1String("claim") && w.size() > 2) {
            if (!editing.IsOpen())
                editing.Open(QString::fromLocal8Bit(argv[1]));
            const bool claimed = editing.TryClaim(QString(w[1]).replace(u'+', u' '), w[2].toLongLong());
            return claimed ? QStringLiteral("ok claimed") : QStringLiteral("ok busy");
        }
        QApplication::processEvents();
        return QString(QStringLiteral("ok ") + probe::windowState<reference::frmCourtMaint>() + probe::boxTexts(before));
    });
}
