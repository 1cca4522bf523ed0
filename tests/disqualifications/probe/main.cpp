// The second process of the full-rebuild kill test: runs the full rebuild
// without the purge on the database and data folder given and ends itself
// abruptly while the client of the given number is being worked out.
//   corvane_disqprobe <connection string> <data folder> <sqlite|postgres> <die at client>
#include "core/Session.h"
#include "disqualifications/FullRebuild.h"
#include "platform/base/AppContext.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/MsgBoxScript.h"

#include <QCoreApplication>

#include <cstdlib>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5)
        return 2;
    core::Session& s = core::session();
    s.MainConnectionString = args[1];
    s.DataFolder = args[2];
    s.setDialect(args[3] == u"sqlite");
    s.CurrentUserID = 7;
    const int dieAt = args[4].toInt();
    auto& script = platform::AppContext::instance().get<ui::MsgBoxScript>();
    script.activate();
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
    disqualifications::RunFullRebuild(o, p);
    return 0;
}
