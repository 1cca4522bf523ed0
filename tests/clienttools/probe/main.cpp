// The second process of the client tools' tests: sends a laptop's client to
// the office file again and again, as another workstation would, until it is
// stopped (or killed).
//   add OFFICEFILE CLIENTID   answers "started" once the first transfer is
//                             written, then transfers on without end
// The duplicate question is answered Yes. Answers "err <text>" on a failure.
#include "clienttools/ClientTransfer.h"
#include "support/OffscreenApplication.h"
#include "support/ProbeSession.h"

#include "platform/ui/MsgBox.h"

#include <QApplication>

#include <iostream>

int main(int argc, char** argv)
{
    testenv::OffscreenApplication app(argc, argv);
    if (!probe::startSession(argc, argv, 4))
        return 2;
    return probe::serve([](const QString&, const QStringList& w, std::size_t) -> QString {
        if (w.size() != 3 || w[0] != QLatin1String("add"))
            return QStringLiteral("err unknown");
        for (long n = 0;; ++n) {
            // the duplicate question, asked once the office has the client
            probe::boxes().expectAnswer(ui::vbYes, QStringLiteral("A Client is on file"));
            if (clienttools::AddClientToRemote(w[2].toInt(), w[1]) != clienttools::TransferResult::Transferred)
                return QStringLiteral("err") + probe::boxTexts(0);
            if (n == 0)
                std::cout << "started" << std::endl;
        }
    });
}
