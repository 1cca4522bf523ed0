// The second process of the core tests: reads one command per line and runs
// the core functions as another user at another workstation would.
//   lock TABLE ID | unlock TABLE ID | lockmany TABLE FIRST LAST
//   claim TABLE ID FIELD | cancel | compact PATH [pause [STEP]] | quit
//   combine DEST SOURCE [STEP]: combines two clients; with STEP it answers
//     "paused" after that step (inside the combine's transaction) and waits
//     for a line
//   stress ... | session ... | rollback ... (see bench/soak/SoakWork.h)
// Table names use "+" for a blank. Answers "ok <result>" with " | <box text>"
// for each message box met, or "err <number> <description>".
#include "core/CombineClients.h"
#include "core/Connections.h"
#include "core/DatabaseStructure.h"
#include "core/RecordLocks.h"
#include "core/RowWrites.h"
#include "soak/SoakWork.h"
#include "support/CompactionPause.h"
#include "support/OffscreenApplication.h"
#include "support/ProbeSession.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Maintenance.h"
#include "platform/db/Recordset.h"

#include <QApplication>
#include <QThread>

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    testenv::OffscreenApplication app(argc, argv);
    if (!probe::startSession(argc, argv, 4))
        return 2;

    db::Connection conn;
    db::Recordset rs;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QStringList w = QString::fromStdString(line).trimmed().split(u' ', Qt::SkipEmptyParts);
        if (w.isEmpty())
            continue;
        const size_t before = probe::boxes().shown().size();
        const QString table = w.size() > 1 ? QString(w[1]).replace(u'+', u' ') : QString();
        QString result = QStringLiteral("ok");
        try {
            if (w[0] == QLatin1String("lock")) {
                result += u' ' + QString::number(core::LockRecord(table, w[2].toInt()));
            } else if (w[0] == QLatin1String("unlock")) {
                result += u' ' + QString::number(core::UnlockRecord(table, w[2].toInt()));
            } else if (w[0] == QLatin1String("lockmany")) {
                int taken = 0;
                for (int id = w[2].toInt(); id <= w[3].toInt(); ++id)
                    taken += core::LockRecord(table, id) ? 1 : 0;
                result += u' ' + QString::number(taken);
                std::cout << result.toStdString() << std::endl; // the refusals' boxes are not listed
                continue;
            } else if (w[0] == QLatin1String("claim")) {
                if (!conn.IsOpen())
                    conn.Open(core::session().MainConnectionString);
                rs.Open(QStringLiteral("SELECT * FROM [%1] WHERE ID = ?").arg(table), conn, db::CursorType::Keyset,
                        db::LockType::Pessimistic, {db::Value(w[2].toInt())});
                result += u' ' + QString::number(core::CanEditRecord(rs[QString(w[3]).replace(u'+', u' ')], true, &conn));
            } else if (w[0] == QLatin1String("cancel")) {
                result += u' ' + QString::number(core::CancelRecordUpdate(rs));
            } else if (w[0] == QLatin1String("compact")) {
                probe::pauseCompactionAsAsked(w);
                core::CompactJetDatabase(w[1], QStringLiteral("CV"), false);
            } else if (w[0] == QLatin1String("combine")) {
                const QByteArray at = w.size() > 3 ? QString(w[3]).replace(u'+', u' ').toUtf8() : QByteArray();
                const core::CombineOutcome outcome =
                    core::CombineClientRecords(w[1].toInt(), w[2].toInt(), nullptr, [&at](const char* step) {
                        if (at == step) {
                            std::cout << "paused" << std::endl;
                            std::string go;
                            std::getline(std::cin, go);
                        }
                    });
                result += outcome == core::CombineOutcome::Complete ? QStringLiteral(" complete") : QStringLiteral(" not");
            } else if (w[0] == QLatin1String("stress")) {
                // stress layer|window WORKER FIRST LAST EDITS SEED OUTFILE LOCKFOLDER SECONDS:
                // "ok done N" after N edits (fewer than EDITS when SECONDS ran out)
                soak::StressRun run;
                run.window = w[1] == QLatin1String("window");
                run.worker = w[2].toInt();
                run.firstId = w[3].toInt();
                run.lastId = w[4].toInt();
                run.edits = w[5].toInt();
                run.seed = w[6].toUInt();
                run.outcomes = w[7];
                run.lockFolder = w[8];
                run.seconds = w[9].toInt();
                int reached = 0;
                const bool whole = soak::runStress(run, &reached);
                result += (whole ? QStringLiteral(" done ") : QStringLiteral(" problems ")) + QString::number(reached);
                std::cout << result.toStdString() << std::endl; // the boxes met are not listed
                continue;
            } else if (w[0] == QLatin1String("session")) { // session layer|window ID VALUE: written, left open
                soak::openEditAndWrite(w[1] == QLatin1String("window"), w[2].toInt(), w[3]);
            } else if (w[0] == QLatin1String("rollback")) { // rollback FIRST LAST VALUE: "rolling", then the rollback
                soak::writeAndRollBack(w[1].toInt(), w[2].toInt(), w[3]);
            } else if (w[0] == QLatin1String("quit")) {
                std::cout << "ok" << std::endl;
                return 0;
            } else {
                result = QStringLiteral("err unknown");
            }
        } catch (const db::DbError& e) {
            result = QStringLiteral("err %1 %2").arg(e.number()).arg(e.description());
        }
        std::cout << QString(result + probe::boxTexts(before)).toStdString() << std::endl;
    }
    return 0;
}
