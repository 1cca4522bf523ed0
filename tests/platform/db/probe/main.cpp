// A second process for the tests of claims, locks and exclusive use: reads
// one command per line from standard input and answers "ok" or "err N".
// Besides the commands below: claimkeys FIRST LAST (claims of rows of
// [Things Table] by key), guard NAME and unguard (a run guard).
#include "platform/db/Backend.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/LayerSettings.h"
#include "platform/db/Maintenance.h"
#include "platform/db/Recordset.h"
#include "platform/db/RunGuard.h"
#include "platform/db/SqlRewrite.h"
#include "support/CompactionPause.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QThread>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const QString cs = QString::fromUtf8(argv[1]);
    if (argc > 2)
        db::layerSettings().computerName = QString::fromUtf8(argv[2]);
    db::Connection conn;
    db::Recordset rs;
    db::RunGuard guard;
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString cmd = QString::fromStdString(line).trimmed();
        const QStringList w = cmd.split(u' ', Qt::SkipEmptyParts);
        if (w.isEmpty())
            continue;
        try {
            if (w[0] == QLatin1String("open")) {
                conn.Open(cs);
            } else if (w[0] == QLatin1String("openx")) {
                conn.Open(cs, true);
            } else if (w[0] == QLatin1String("claim")) { // claim ID: a row of [Things Table]
                rs.Open(QStringLiteral("SELECT * FROM [Things Table] WHERE ID = ?"), conn,
                        db::CursorType::Keyset, db::LockType::Pessimistic, {db::Value(w[1].toLongLong())});
                rs[u"Count"] = rs[u"Count"].value();
            } else if (w[0] == QLatin1String("claimkeys")) { // claimkeys FIRST LAST: rows of [Things Table] by key
                for (qint64 id = w[1].toLongLong(); id <= w[2].toLongLong(); ++id)
                    if (!conn.TryClaim(QStringLiteral("Things Table"), id))
                        throw db::DbError(db::err::ClaimedElsewhere, QStringLiteral("claimed elsewhere"));
            } else if (w[0] == QLatin1String("guard")) { // guard NAME: the run guard of the database
                if (!guard.take(cs, w[1]))
                    throw db::DbError(db::err::InUse, QStringLiteral("guarded elsewhere"));
            } else if (w[0] == QLatin1String("unguard")) {
                guard.release();
            } else if (w[0] == QLatin1String("claimkey")) { // claimkey TABLE ID: a claim of any table's row (the
                                                            // table's name may hold blanks)
                if (w.size() < 3 || !conn.TryClaim(w.mid(1, w.size() - 2).join(u' '), w.last().toLongLong())) {
                    std::cout << "err busy" << std::endl;
                    continue;
                }
            } else if (w[0] == QLatin1String("cancel")) {
                rs.CancelUpdate();
            } else if (w[0] == QLatin1String("begin")) {
                conn.BeginTransaction();
            } else if (w[0] == QLatin1String("exec")) {
                conn.Execute(cmd.mid(5));
            } else if (w[0] == QLatin1String("hold")) { // hold MS: the file held exclusively for MS ms
                conn.backend().run(QStringLiteral("BEGIN EXCLUSIVE"), {}, 0);
                std::cout << "held" << std::endl;
                QThread::msleep(w[1].toULong());
                conn.backend().run(QStringLiteral("COMMIT"), {}, 0);
            } else if (w[0] == QLatin1String("vacuumlock")) { // vacuumlock MS: [Things Table] locked as a vacuum locks it
                conn.backend().run(QStringLiteral("BEGIN"), {}, 0);
                conn.backend().run(QStringLiteral("LOCK TABLE ") + db::quoteIdentifier(u"Things Table", db::Engine::Postgres)
                                       + QStringLiteral(" IN SHARE UPDATE EXCLUSIVE MODE"),
                                   {}, 0);
                std::cout << "held" << std::endl;
                QThread::msleep(w[1].toULong());
                conn.backend().run(QStringLiteral("COMMIT"), {}, 0);
            } else if (w[0] == QLatin1String("commit")) {
                conn.CommitTransaction();
            } else if (w[0] == QLatin1String("compact")) { // compact PATH [pause [STEP]]
                probe::pauseCompactionAsAsked(w);
                db::CompactDatabaseFile(w[1]);
            } else if (w[0] == QLatin1String("close")) {
                rs.Close();
                conn.Close();
            } else if (w[0] == QLatin1String("quit")) {
                std::cout << "ok" << std::endl;
                return 0;
            } else {
                std::cout << "err unknown" << std::endl;
                continue;
            }
            std::cout << "ok" << std::endl;
        } catch (const db::DbError& e) {
            std::cout << "err " << e.number() << ' ' << e.description().toStdString() << std::endl;
        }
    }
    return 0;
}
