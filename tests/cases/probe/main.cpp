// Another workstation of the case tests, on the same database. Reads one
// command per line:
//   assign CODE COUNT   hands out COUNT file numbers (CODE "-" for none)
//   hold parameters     keeps the settings row claimed, as an open options window does
//   hold casetype ID    the same for a case type row
//   hold client ID      the same for a client row
//   hold case ID        the same for a case row
//   hold TABLE ID       the same for a row of another table ("+" for a blank: Payments+Received)
//                       (each hold adds a row)
//   release             lets the held rows go
//   lock case ID        takes the case's record lock, as an open case window does
//   lock TABLE ID       the same for a row of another table ("+" for a blank; each lock adds one)
//   unlock              gives them back
//   pay CASE            records a fee payment of the case, as a new payment window writes it
//   remove ID [die N]   removes the case as the case list does, Yes to its question; prints
//                       "waiting" when it first waits for a row held elsewhere (the reminder
//                       is answered Cancel); with "die N" the process ends abruptly right
//                       after the N-th part of what goes with the case was deleted
//   quit
// and answers "ok <result>" followed by " | <box text>" for each message box
// met (answered as Escape would), line breaks shown as "/".
#include "cases/CaseRemovals.h"
#include "cases/FileNumbers.h"
#include "support/ProbeSession.h"

#include "core/Connections.h"
#include "core/RecordLocks.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <vector>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (!probe::startSession(argc, argv, 5))
        return 2;

    db::Connection holder;
    std::vector<std::unique_ptr<db::Recordset>> held; // several rows, as several windows hold them
    std::vector<std::unique_ptr<core::RecordLock>> locks;
    return probe::serve([&](const QString&, const QStringList& w, std::size_t before) {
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
            if (!holder.IsOpen())
                holder.Open(core::session().MainConnectionString);
            auto row = std::make_unique<db::Recordset>();
            row->Open(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ID = ?"), holder, db::CursorType::Keyset,
                      db::LockType::Optimistic, {db::Value(settings ? 1 : w.value(2).toInt())});
            row->Fields(1) = row->Fields(1).value();
            held.push_back(std::move(row));
            result = QStringLiteral("held");
        } else if (w[0] == QLatin1String("release")) {
            held.clear();
            holder.Close();
            result = QStringLiteral("released");
        } else if (w[0] == QLatin1String("lock") && w.size() > 2) {
            auto lock = std::make_unique<core::RecordLock>();
            const QString table = w[1] == QLatin1String("case") ? QStringLiteral("Cases") : QString(w[1]).replace(u'+', u' ');
            result = lock->lock(table, w[2].toInt()) ? QStringLiteral("locked") : QStringLiteral("refused");
            locks.push_back(std::move(lock));
        } else if (w[0] == QLatin1String("unlock")) {
            locks.clear();
            result = QStringLiteral("unlocked");
        } else if (w[0] == QLatin1String("pay") && w.size() > 1) {
            db::Connection c;
            c.Open(core::session().MainConnectionString);
            c.Execute(QStringLiteral("INSERT INTO [Payments Received] ([Case ID], [Payment Amount]) VALUES (?, 0)"),
                      {db::Value(w[1].toInt())});
            result = QStringLiteral("paid");
        } else if (w[0] == QLatin1String("alert") && w.size() > 2) {
            // another workstation changes the case's row
            db::Connection c;
            c.Open(core::session().MainConnectionString);
            c.Execute(QStringLiteral("UPDATE Cases SET Alert_Message = ? WHERE ID = ?"), {db::Value(w[2]), db::Value(w[1].toInt())});
            result = QStringLiteral("changed");
        } else if (w[0] == QLatin1String("remove") && w.size() > 1) {
            const bool dies = w.size() > 3 && w[2] == QLatin1String("die");
            core::RemoveSteps steps = cases::CaseRemovalSteps();
            if (dies) {
                const auto at =
                    steps.deleteDependents.begin() + std::min<qsizetype>(w[3].toInt(), qsizetype(steps.deleteDependents.size()));
                steps.deleteDependents.insert(at, {[](db::Connection&, std::int32_t) { std::_Exit(9); }, QString()});
            }
            bool told = false;
            platform::clock().setSleepObserver([&told](int) {
                if (!told)
                    std::cout << "waiting" << std::endl;
                told = true;
            });
            probe::boxes().expectAnswer(ui::vbYes, QStringLiteral("Are you sure"));
            const bool removed = dies ? core::RemoveRow(w[1].toInt(), steps) : cases::RemoveCase(w[1].toInt());
            result = removed ? QStringLiteral("removed") : QStringLiteral("kept");
            platform::clock().setSleepObserver({});
        }
        return QString(QStringLiteral("ok ") + result + probe::boxTexts(before));
    });
}
