// The second workstation of the saved-query tests: another user opens a
// query or one of its lines in its window on the same select-and-sort
// database. Arguments: main connection string, user, workstation, computer,
// select-and-sort connection string. Reads one command per line:
//   query ID | select ID | sort ID | cancel | quit
// and answers "ok <state>" (editable, readonly, closed) followed by
// " | <box text>" for each message box met (answered as Escape would),
// line breaks shown as "/".
#include "selectsort/QueryWindows.h"
#include "selectsort/frmCriteriaMaint.h"
#include "selectsort/frmSelectMaint.h"
#include "selectsort/frmSortMaint.h"
#include "support/OffscreenApplication.h"
#include "support/ProbeSession.h"

#include "platform/base/Clock.h"
#include "platform/ui/FormRegistry.h"

#include <QApplication>


namespace {

const selectsort::QueryContext kContext =
    selectsort::QueryContext::of(QStringLiteral("[Work Schedules],[Agencies],[Cases],[Clients],[Jurisdictions]"));

template <class W> void open(int id)
{
    auto& w = ui::form<W>();
    w.setContext(kContext);
    w.setOpenRequest(core::OpenRequest::record(id));
    w.show();
    w.Form_Activate();
}

template <class W> bool cancel()
{
    if (W* w = ui::findForm<W>()) {
        w->CancelButton_Click();
        return true;
    }
    return false;
}

QString state()
{
    for (const QString& s : {probe::windowState<selectsort::frmCriteriaMaint>(), probe::windowState<selectsort::frmSelectMaint>(),
                             probe::windowState<selectsort::frmSortMaint>()})
        if (s != QLatin1String("closed"))
            return s;
    return QStringLiteral("closed");
}

} // namespace

int main(int argc, char** argv)
{
    testenv::OffscreenApplication app(argc, argv);
    if (!probe::startSession(argc, argv, 6))
        return 2;
    core::session().QueryConnectionString = QString::fromLocal8Bit(argv[5]);
    platform::clock().setSpeedFactor(0);

    return probe::serve([&](const QString&, const QStringList& w, std::size_t before) {
        if (w[0] == QLatin1String("query") && w.size() > 1) {
            open<selectsort::frmCriteriaMaint>(w[1].toInt());
        } else if (w[0] == QLatin1String("select") && w.size() > 1) {
            open<selectsort::frmSelectMaint>(w[1].toInt());
        } else if (w[0] == QLatin1String("sort") && w.size() > 1) {
            open<selectsort::frmSortMaint>(w[1].toInt());
        } else if (w[0] == QLatin1String("cancel")) {
            cancel<selectsort::frmCriteriaMaint>() || cancel<selectsort::frmSelectMaint>() || cancel<selectsort::frmSortMaint>();
        }
        QApplication::processEvents();
        return QString(QStringLiteral("ok ") + state() + probe::boxTexts(before));
    });
}
