// Another workstation of the payment tests, on the same database. Reads one
// command per line:
//   create CASE COUNT   adds COUNT payments of the case with receipt numbers
//   create-as-set CASE COUNT
//                       the same as new payment windows do: numbered as the
//                       settings row says, read with the highest number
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
        const bool asSet = w[0] == QLatin1String("create-as-set");
        if ((w[0] != QLatin1String("create") && !asSet) || w.size() < 3)
            return QStringLiteral("err unknown command");
        try {
            QStringList numbers;
            for (int i = 0; i < w[2].toInt(); ++i) {
                db::Connection c;
                c.Open(core::session().MainConnectionString);
                const std::optional<qint32> number = asSet ? payments::AddPaymentRowAsSet(c, w[1].toInt())->receiptNumber
                                                           : payments::AddPaymentRow(c, w[1].toInt(), true).receiptNumber;
                if (!number)
                    return QStringLiteral("err a payment without a number");
                numbers << QString::number(*number);
            }
            return QStringLiteral("ok ") + numbers.join(u',');
        } catch (const db::DbError& e) {
            return QStringLiteral("err %1 %2").arg(e.number()).arg(e.description());
        }
    });
}
