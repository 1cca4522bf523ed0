// Another workstation of the case tests, on the same database. Reads one
// command per line:
//   assign CODE COUNT   hands out COUNT file numbers (CODE "-" for none)
//   hold parameters     keeps the settings row claimed, as an open options window does
//   hold casetype ID    the same for a case type row
//   hold client ID      the same for a client row
//   hold case ID        the same for a case row
//   hold TABLE ID       the same for a row of another table ("+" for a blank: Payments+Received)
//   release             lets the held row go
//   lock case ID        takes the case's record lock, as an open case window does
//   lock TABLE ID       the same for a row of another table ("+" for a blank)
//   unlock              gives it back
//   quit
// and answers "ok <result>" followed by " | <box text>" for each message box
// met (answered as Escape would), line breaks shown as "/".
#include "cases/FileNumbers.h"
#include "support/ProbeSession.h"

#include "core/Connections.h"
#include "core/RecordLocks.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include <QCoreApplication>

#include <iostream>
#include <memory>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 5)
        return 2;
    probe::startSession(argc, argv);

    db::Connection holder;
    std::unique_ptr<db::Recordset> held;
    std::unique_ptr<core::RecordLock> lock;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList w = QString::fromStdString(line).trimmed().split(u' ', Qt::SkipEmptyParts);
        if (w.isEmpty())
            continue;
        const size_t before = probe::boxes().shown().size();
        QString result;
        if (w[0] == QLatin1String("assign") && w.size() > 2) {
            const QString code = w[1] == QLatin1String("-") ? QString() : w[1];
            QStringList numbers;
            for (int i = 0; i < w[2].toInt(); ++i)
                numbers << QString::number(cases::AssignFileNumber(code));
            result = numbers.join(u',');
        } else if (w[0] == QLatin1String("hold") && w.size() > 1) {
            const bool settings = w[1] == QLatin1String("parameters");
            const QString table = settings                            ? QStringLiteral("[Parameters]")
                                  : w[1] == QLatin1String("client")   ? QStringLiteral("[Clients]")
                                  : w[1] == QLatin1String("case")     ? QStringLiteral("[Cases]")
                                  : w[1] == QLatin1String("casetype") ? QStringLiteral("[Case Types]")
                                                                      : u'[' + QString(w[1]).replace(u'+', u' ') + u']';
            holder.Open(core::session().MainConnectionString);
            held = std::make_unique<db::Recordset>();
            held->Open(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ID = ?"), holder, db::CursorType::Keyset,
                       db::LockType::Optimistic, {db::Value(settings ? 1 : w.value(2).toInt())});
            held->Fields(1) = held->Fields(1).value();
            result = QStringLiteral("held");
        } else if (w[0] == QLatin1String("release")) {
            held.reset();
            holder.Close();
            result = QStringLiteral("released");
        } else if (w[0] == QLatin1String("lock") && w.size() > 2) {
            lock = std::make_unique<core::RecordLock>();
            const QString table = w[1] == QLatin1String("case") ? QStringLiteral("Cases") : QString(w[1]).replace(u'+', u' ');
            result = lock->lock(table, w[2].toInt()) ? QStringLiteral("locked") : QStringLiteral("refused");
        } else if (w[0] == QLatin1String("unlock")) {
            lock.reset();
            result = QStringLiteral("unlocked");
        } else if (w[0] == QLatin1String("quit")) {
            std::cout << "ok" << std::endl;
            return 0;
        }
        std::cout << QString(QStringLiteral("ok ") + result + probe::boxTexts(before)).toStdString() << std::endl;
    }
    return 0;
}
