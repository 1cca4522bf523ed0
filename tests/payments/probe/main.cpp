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

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!probe::startSession(argc, argv, 4))
        return 2;
    return probe::serve([](const QString&, const QStringList& w, std::size_t) -> QString {
        if (w[0] != QLatin1String("create") || w.size() < 3)
            return QStringLiteral("err unknown command");
        try {
            QStringList numbers;
            for (int i = 0; i < w[2].toInt(); ++i) {
                db::Connection c;
                c.Open(core::session().MainConnectionString);
                numbers << QString::number(*payments::AddPaymentRow(c, w[1].toInt(), true).receiptNumber);
            }
            return QStringLiteral("ok ") + numbers.join(u',');
        } catch (const db::DbError& e) {
            return QStringLiteral("err %1 %2").arg(e.number()).arg(e.description());
        }
    });
}
