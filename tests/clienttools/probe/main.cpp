// The second process of the client tools' tests: sends a laptop's client to
// the office file again and again, as another workstation would, until it is
// stopped (or killed).
//   add OFFICEFILE CLIENTID   answers "started" once the first transfer is
//                             written, then transfers on without end
// The duplicate question is answered Yes. Answers "err <text>" on a failure.
#include "clienttools/ClientTransfer.h"
#include "support/ProbeSession.h"

#include "platform/ui/MsgBox.h"

#include <QApplication>

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 4)
        return 2;
    probe::startSession(argc, argv);
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList w = QString::fromStdString(line).trimmed().split(u' ', Qt::SkipEmptyParts);
        if (w.size() == 3 && w[0] == QLatin1String("add")) {
            for (long n = 0;; ++n) {
                // the duplicate question, asked once the office has the client
                probe::boxes().expectAnswer(ui::vbYes, QStringLiteral("A Client is on file"));
                if (clienttools::AddClientToRemote(w[2].toInt(), w[1]) != clienttools::TransferResult::Transferred) {
                    std::cout << "err" << probe::boxTexts(0).toStdString() << std::endl;
                    break;
                }
                if (n == 0)
                    std::cout << "started" << std::endl;
            }
        } else if (w.value(0) == QLatin1String("quit")) {
            std::cout << "ok" << std::endl;
            return 0;
        } else {
            std::cout << "err unknown" << std::endl;
        }
    }
    return 0;
}
