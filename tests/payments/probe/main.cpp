// Another workstation of the payment tests, on the same database. Reads one
// command per line:
//   create CASE COUNT   adds COUNT payments of the case as new payment
//                       windows do, with receipt numbers
//   quit
// and answers "ok <numbers, comma-separated>" or "err <number> <description>".
#include "payments/ReceiptNumbers.h"
#include "support/ProbeSession.h"

#include "core/Connections.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include <QCoreApplication>

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 4)
        return 2;
    probe::startSession(argc, argv);
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList w = QString::fromStdString(line).trimmed().split(u' ', Qt::SkipEmptyParts);
        if (w.isEmpty())
            continue;
        if (w[0] == QLatin1String("quit")) {
            std::cout << "ok" << std::endl;
            return 0;
        }
        if (w[0] == QLatin1String("create") && w.size() > 2) {
            try {
                QStringList numbers;
                for (int i = 0; i < w[2].toInt(); ++i) {
                    db::Connection c;
                    c.Open(core::session().MainConnectionString);
                    numbers << QString::number(*payments::AddPaymentRow(c, w[1].toInt(), true).receiptNumber);
                }
                std::cout << "ok " << numbers.join(u',').toStdString() << std::endl;
            } catch (const db::DbError& e) {
                std::cout << "err " << e.number() << ' ' << e.description().toStdString() << std::endl;
            }
            continue;
        }
        std::cout << "err unknown command" << std::endl;
    }
    return 0;
}
