// Several processes editing the same few rows at once, through the data
// layer and through a detail window's edit session, and processes killed in
// the middle of an edit session, of a rollback and of a compaction. The
// checks are on what is stored, never on how long anything took.
#include "core/Connections.h"
#include "core/DatabaseStructure.h"

#include "CoreDbTest.h"

#include "platform/db/Connection.h"
#include "platform/db/Error.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QRandomGenerator>
#include <QThread>

#include <iostream>
#include <memory>
#include <vector>

namespace {

using coretest::CoreDbTest;
using coretest::CoreProbe;

constexpr int kRows = 10;
// A stress run's bound in time, beside its count of edits: on a quiet machine
// the count is reached well within it.
constexpr int kStressSeconds = 60;

class StressTest : public CoreDbTest {
protected:
    void SetUp() override
    {
        CoreDbTest::SetUp();
        makeTables({"Client Types", "CV_Lock_Queue"});
        db::Connection c;
        c.Open(connectionString());
        std::vector<db::Params> rows;
        for (int i = 1; i <= kRows; ++i)
            rows.push_back({QString(QChar(u'A' + i)), QStringLiteral("Type %1").arg(i), QString()});
        c.ExecuteBatch(QStringLiteral("INSERT INTO [Client Types] (Code, Description, Notes) VALUES (?, ?, ?)"), rows);
    }
    std::unique_ptr<CoreProbe> probe(int n)
    {
        return std::make_unique<CoreProbe>(connectionString(), QStringLiteral("USER%1").arg(n), QStringLiteral("WS%1").arg(n),
                                           QStringLiteral("HOST-%1").arg(n),
                                           600000); // a whole stress run is one answer: slow on a busy machine
    }
    // The file database's own check ("ok"), or "ok" on the server.
    QString integrity()
    {
        if (!isSqlite())
            return QStringLiteral("ok");
        return value(QStringLiteral("PRAGMA integrity_check")).toString();
    }
    // True when a new connection can claim every row (no claim was left).
    // The server ends a killed client's session on its own time: waited for.
    bool everyRowClaimable()
    {
        QElapsedTimer waited;
        waited.start();
        for (;;) {
            db::Connection c;
            c.Open(connectionString());
            int claimed = 0;
            for (int id = 1; id <= kRows; ++id)
                claimed += c.TryClaim(QStringLiteral("Client Types"), id) ? 1 : 0;
            if (claimed == kRows)
                return true;
            if (waited.elapsed() > 60000)
                return false;
            QThread::msleep(50);
        }
    }
    QString notes(int id) { return value(QStringLiteral("SELECT Notes FROM [Client Types] WHERE ID = ?"), {db::Value(id)}).toString(); }

    // Runs `workers` processes of `edits` edits each, each stopping early
    // when kStressSeconds have gone (a loaded machine), and checks what is
    // stored; the edits reached are said.
    void stress(bool window, int workers, int edits)
    {
        const QString lockFolder = folder().file(QStringLiteral("held"));
        QDir().mkpath(lockFolder);
        std::vector<std::unique_ptr<CoreProbe>> probes;
        QStringList files;
        for (int w = 0; w < workers; ++w) {
            probes.push_back(probe(w));
            files << folder().file(QStringLiteral("outcomes-%1.txt").arg(w));
            probes.back()->post(QStringLiteral("stress %1 %2 1 %3 %4 %5 %6 %7 %8")
                                    .arg(window ? QStringLiteral("window") : QStringLiteral("layer"))
                                    .arg(w)
                                    .arg(kRows)
                                    .arg(edits)
                                    .arg(1000 + w)
                                    .arg(files.back(), lockFolder)
                                    .arg(kStressSeconds));
        }
        int reached = 0;
        for (auto& p : probes) {
            const QString answer = p->answer();
            EXPECT_TRUE(answer.startsWith(QLatin1String("ok done "))) << answer.toStdString();
            reached += answer.section(u' ', 2, 2).toInt();
        }
        for (auto& p : probes)
            EXPECT_EQ(p->send(QStringLiteral("quit")), QStringLiteral("ok"));
        probes.clear();

        // every edit has one outcome; no problem was met
        QHash<QString, QString> outcome; // token -> ok | cancel | refused ...
        int ok = 0, cancelled = 0, refused = 0;
        for (const QString& f : files) {
            QFile file(f);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.toStdString();
            for (const QByteArray& raw : file.readAll().split('\n')) {
                const QString line = QString::fromUtf8(raw).trimmed();
                if (line.isEmpty())
                    continue;
                EXPECT_FALSE(line.startsWith(QLatin1String("problem"))) << line.toStdString();
                const QString tok = line.section(u' ', -1);
                const QString what = line.section(u' ', 0, -2);
                outcome.insert(tok, what);
                if (what == QLatin1String("ok"))
                    ++ok;
                else if (what == QLatin1String("cancel"))
                    ++cancelled;
                else
                    ++refused;
            }
        }
        EXPECT_EQ(outcome.size(), reached);
        std::cout << "[ reached  ] " << reached << " of " << workers * edits << " edits (" << ok << " saved, " << cancelled
                  << " cancelled, " << refused << " refused)" << std::endl;
        EXPECT_GT(ok, 0);
        EXPECT_GT(cancelled, 0);
        // every edit that succeeded is stored exactly once; nothing else is
        QHash<QString, int> stored;
        for (int id = 1; id <= kRows; ++id)
            for (const QString& tok : notes(id).split(u';', Qt::SkipEmptyParts))
                ++stored[tok + u';'];
        for (auto it = outcome.cbegin(); it != outcome.cend(); ++it) {
            const int times = stored.value(it.key());
            if (it.value() == QLatin1String("ok"))
                EXPECT_EQ(times, 1) << it.key().toStdString() << " stored " << times << " times";
            else
                EXPECT_EQ(times, 0) << it.key().toStdString() << " (" << it.value().toStdString() << ") was stored";
        }
        for (auto it = stored.cbegin(); it != stored.cend(); ++it)
            EXPECT_TRUE(outcome.contains(it.key())) << it.key().toStdString();
        // processes that ended normally leave no lock row and no claim
        EXPECT_EQ(count(QStringLiteral("CV_Lock_Queue")), 0);
        EXPECT_TRUE(everyRowClaimable());
        EXPECT_EQ(integrity(), QStringLiteral("ok"));
        RecordProperty("edits_reached", reached);
        RecordProperty("edits_ok", ok);
        RecordProperty("edits_cancelled", cancelled);
        RecordProperty("edits_refused", refused);
    }
};
INSTANTIATE_ENGINE_TESTS(StressTest);

TEST_P(StressTest, ConcurrentEditsThroughTheLayerAreNeverLostOrKeptWhenCancelled) { stress(false, 4, 150); }

TEST_P(StressTest, ConcurrentEditsThroughDetailWindowsAreNeverLostOrKeptWhenCancelled) { stress(true, 4, 150); }

// A workstation that dies in the middle of an edit keeps what it wrote; its
// claim goes with the process, its record lock stays for an administrator.
TEST_P(StressTest, AProcessKilledInTheMiddleOfAnEditLeavesItsWritesAndItsRecordLock)
{
    testenv::ProbesAhead<CoreProbe> probes([this](int k) { return probe(k); });
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const bool window = k % 2 == 0;
        const int id = k + 1;
        auto p = probes.take();
        ASSERT_EQ(p->send(QStringLiteral("session %1 %2 killed%3").arg(window ? QStringLiteral("window") : QStringLiteral("layer")).arg(id).arg(k)),
                  QStringLiteral("ok"));
        p->kill();
        EXPECT_EQ(notes(id), QStringLiteral("killed%1").arg(k)) << "a crash keeps what was written";
        EXPECT_EQ(count(QStringLiteral("CV_Lock_Queue"), QStringLiteral("WHERE Table_ID = ?"), {db::Value(id)}), window ? 1 : 0);
        EXPECT_TRUE(everyRowClaimable());
        EXPECT_EQ(integrity(), QStringLiteral("ok"));
    }
    // the left locks are cleared as "Updates In Progress" clears them
    exec(QStringLiteral("DELETE FROM CV_Lock_Queue"));
    EXPECT_EQ(count(QStringLiteral("CV_Lock_Queue")), 0);
}

// A rollback is one transaction: killed at any moment, it has put back every
// row or none.
TEST_P(StressTest, AProcessKilledDuringARollbackLeavesEveryRowOrNoneRestored)
{
    testenv::ProbesAhead<CoreProbe> probes([this](int k) { return probe(k); });
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        exec(QStringLiteral("UPDATE [Client Types] SET Notes = 'before'"));
        auto p = probes.take();
        p->post(QStringLiteral("rollback 1 %1 during%2").arg(kRows).arg(k));
        ASSERT_EQ(p->answer(), QStringLiteral("rolling"));
        QThread::msleep(QRandomGenerator::global()->bounded(30));
        p->kill();
        const qint64 restored = count(QStringLiteral("[Client Types]"), QStringLiteral("WHERE Notes = 'before'"));
        EXPECT_TRUE(restored == 0 || restored == kRows) << restored << " of " << kRows << " rows restored";
        EXPECT_EQ(restored + count(QStringLiteral("[Client Types]"), QStringLiteral("WHERE Notes = ?"), {QStringLiteral("during%1").arg(k)}),
                  kRows);
        EXPECT_TRUE(everyRowClaimable());
        EXPECT_EQ(integrity(), QStringLiteral("ok"));
    }
}

// A compaction killed at any moment leaves the database whole.
TEST_P(StressTest, AProcessKilledDuringACompactionLeavesTheDatabaseWhole)
{
    if (!isSqlite())
        GTEST_SKIP() << "compaction is of database files";
    const QString path = db::ConnectionInfo::parse(connectionString()).file;
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        auto p = probe(k);
        p->post(QStringLiteral("compact ") + path);
        QThread::msleep(QRandomGenerator::global()->bounded(k * 20 + 1));
        p->kill();
        EXPECT_EQ(count(QStringLiteral("[Client Types]")), kRows);
        EXPECT_EQ(integrity(), QStringLiteral("ok"));
        exec(QStringLiteral("UPDATE [Client Types] SET Notes = 'after' WHERE ID = 1"));
    }
}

} // namespace
