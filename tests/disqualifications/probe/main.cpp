// A second process of the disqualification tests, on the database and data
// folder given:
//   corvane_disqprobe <connection string> <data folder> <sqlite|postgres> <die at client>
// runs the full rebuild without the purge and ends itself abruptly while the
// client of that number is being worked out (0: never; it then prints the
// outcome: finished, refused, stopped, declined);
//   corvane_disqprobe <connection string> <data folder> <sqlite|postgres> agency <ID> <times>
// rebuilds the agency's automatic disqualifications as the queue processor
// does, that many times, and prints "ok" or the error of the first failure.
#include "core/Session.h"
#include "disqualifications/AgencyRule.h"
#include "disqualifications/FullRebuild.h"
#include "platform/base/AppContext.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/MsgBoxScript.h"

#include <QCoreApplication>

#include <cstdlib>
#include <iostream>

namespace {

const char* outcomeName(disqualifications::FullRebuildOutcome o)
{
    using disqualifications::FullRebuildOutcome;
    switch (o) {
    case FullRebuildOutcome::Refused:
        return "refused";
    case FullRebuildOutcome::Declined:
        return "declined";
    case FullRebuildOutcome::Finished:
        return "finished";
    case FullRebuildOutcome::Stopped:
        return "stopped";
    }
    return "?";
}

int rebuildAgency(int agencyId, int times)
{
    namespace dq = disqualifications;
    for (int i = 0; i < times; ++i) {
        db::Connection c;
        c.Open(core::session().MainConnectionString);
        const db::ResultTable t = c.Query(QStringLiteral("SELECT No_Drug_Offenders, No_Sex_Offenders, No_Theft_Offenders, "
                                                         "No_Violent_Offenders FROM Agencies WHERE ID = ?"),
                                          {db::Value(agencyId)});
        c.Close();
        if (t.rows.empty())
            return 3;
        const dq::OffenceFlags flags{t.rows[0][0].toBool(), t.rows[0][1].toBool(), t.rows[0][2].toBool(), t.rows[0][3].toBool()};
        dq::AgencyRebuildOptions o;
        o.texts = dq::RuleTexts::queueProcessor();
        const dq::RuleResult r = dq::RebuildAgencyDisqualifications(agencyId, flags, {}, true, o);
        if (!r) {
            std::cout << "err " << r.errorNumber << ' ' << r.description.toStdString() << std::endl;
            return 1;
        }
    }
    std::cout << "ok" << std::endl;
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5 && args.size() != 7)
        return 2;
    core::Session& s = core::session();
    s.MainConnectionString = args[1];
    s.DataFolder = args[2];
    s.setDialect(args[3] == u"sqlite");
    s.CurrentUserID = 7;
    auto& script = platform::AppContext::instance().get<ui::MsgBoxScript>();
    script.activate();
    if (args[4] == u"agency")
        return rebuildAgency(args[5].toInt(), args[6].toInt());
    const int dieAt = args[4].toInt();
    script.expectAnswer(ui::vbYes, QStringLiteral("This option will take a while"));
    script.expectAnswer(ui::vbNo, QStringLiteral("Do you want to delete"));
    disqualifications::FullRebuildOptions o;
    o.compact = [] {};
    int clients = 0;
    disqualifications::Progress p;
    p.step = [&](const QString& t) {
        if (t.startsWith(QStringLiteral("Processing: ")) && ++clients == dieAt)
            std::_Exit(9); // as the task being ended would
    };
    std::cout << outcomeName(disqualifications::RunFullRebuild(o, p).outcome) << std::endl;
    return 0;
}
