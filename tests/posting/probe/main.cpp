// A second workstation of the posting tests: runs a posting on the same
// database. Reads one command per line:
//   run | quit
// and answers "ok <outcome> <fee payments posted> <work schedules posted>
// <restitution payments posted> <items left because windows elsewhere hold
// them>" (outcome: completed, refused, stopped, nolog), followed by
// " | <box text>"
// for each message box met (answered as Escape would), line breaks as "/".
#include "posting/PostingRun.h"
#include "support/OffscreenApplication.h"
#include "support/ProbeSession.h"

#include "platform/base/Clock.h"

#include <QApplication>

namespace {

const char* outcomeName(posting::RunOutcome o)
{
    switch (o) {
    case posting::RunOutcome::Completed: return "completed";
    case posting::RunOutcome::Refused: return "refused";
    case posting::RunOutcome::Stopped: return "stopped";
    case posting::RunOutcome::LogNotCreated: return "nolog";
    }
    return "?";
}

} // namespace

int main(int argc, char** argv)
{
    testenv::OffscreenApplication app(argc, argv);
    if (!probe::startSession(argc, argv, 5))
        return 2;
    platform::clock().setSpeedFactor(0);

    return probe::serve([](const QString& command, const QStringList&, std::size_t before) -> QString {
        QString answer = QStringLiteral("ok");
        if (command == QLatin1String("run")) {
            posting::PostingOptions o;
            o.payments = o.schedules = o.restitution = true;
            o.startYearText = QStringLiteral("2015");
            o.endYearText = QStringLiteral("2025");
            posting::PostingState state;
            const posting::RunResult r = posting::RunPosting(o, state, {});
            answer += u' ' + QLatin1String(outcomeName(r.outcome)) + u' ' + QString::number(r.payments.posted) + u' '
                      + QString::number(r.schedules.posted) + u' ' + QString::number(r.restitution.posted) + u' '
                      + QString::number(r.held);
        }
        return answer + probe::boxTexts(before);
    });
}
