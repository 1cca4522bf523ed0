/*
 * Plays other workstations by starting this same program again as a child process. runChild is the
 * child's side and either works in a loop or holds records; Workstation is the parent's side and
 * starts, reads and stops it. The two talk in lines: the child reports on standard output, and a
 * line on its standard input tells it to finish. Anything else printed to standard output would be
 * taken for a report.
 */
#include "batch/Disturber.h"

#include "platform/db/Connection.h"
#include "platform/db/ConnectionString.h"
#include "platform/db/Error.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <iostream>
#include <string>
#include <thread>

namespace benchbatch {

namespace {

// A fresh server session, as a workstation's program starting up opens one.
void connectAnew(const QString& connectionString)
{
    const db::ConnectionInfo info = db::ConnectionInfo::parse(connectionString);
    if (info.engine != db::Engine::Postgres)
        return;
    const QByteArray conninfo = (qEnvironmentVariable("CORVANE_BENCH_PG") + QStringLiteral(" dbname=") + info.database).toUtf8();
    PGconn* c = PQconnectdb(conninfo.constData());
    const bool ok = PQstatus(c) == CONNECTION_OK;
    // Copied before PQfinish, which frees the text along with the connection. PQfinish is due
    // after a failed connection as well.
    const QString message = QString::fromUtf8(PQerrorMessage(c)).trimmed();
    PQfinish(c);
    if (!ok)
        throw db::DbError(db::err::Command, message);
}

int work(const QString& cs)
{
    std::atomic<bool> stop{false};
    // Reading blocks, so it has a thread of its own while the loop goes on. The end of the input
    // stops the loop just as a line does.
    std::thread waiter([&] {
        std::string line;
        std::getline(std::cin, line);
        stop = true;
    });
    Disturbance d;
    // The fixed seed gives the same sequence of client IDs each time.
    QRandomGenerator random(7);
    while (!stop) {
        QElapsedTimer t;
        t.start();
        try {
            connectAnew(cs);
            db::Connection c;
            c.Open(cs);
            const qint64 id = 1 + random.bounded(1000);
            if (c.TryClaim(QStringLiteral("Clients"), id))
                c.ReleaseClaim(QStringLiteral("Clients"), id);
            // Writes the value back unchanged, so the row is locked and written while its data
            // stays the same.
            c.Execute(QStringLiteral("UPDATE Clients SET [Employer] = [Employer] WHERE ID = ?"), {db::Value(id)});
            c.Close();
        } catch (const db::DbError& e) {
            // Only the first failure's text is kept; a failed round still counts in the rounds and
            // the worst time.
            if (d.failures++ == 0)
                d.firstFailure = e.description();
        }
        d.worstMs = std::max(d.worstMs, double(t.nsecsElapsed()) / 1e6);
        ++d.rounds;
        QThread::msleep(20);
    }
    waiter.join();
    // The failure's text comes last because it may contain spaces, and simplified() keeps it on
    // the one line the parent reads.
    std::cout << d.rounds << ' ' << d.failures << ' ' << d.worstMs << ' ' << d.firstFailure.simplified().toStdString()
              << std::endl;
    return 0;
}

int hold(const QString& cs, const QString& table, qint64 first, int count)
{
    db::Connection c;
    c.Open(cs);
    for (int i = 0; i < count; ++i) {
        const qint64 id = first + i;
        // Half by claim and the rest by lock row: from ID 100 with a count of 5, 100 and 101 are
        // claimed and 102 to 104 get rows.
        if (i < count / 2)
            c.TryClaim(table, id);
        else
            c.Execute(QStringLiteral("INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name, Workstation_Name, Date_Locked) "
                                     "VALUES (?, ?, 'BOB', 'WS9', ?)"),
                      {db::Value(table), db::Value(id), db::Value(QDateTime::currentDateTime())});
    }
    // Sent once every record has been tried, so the parent can wait for it before it starts; endl
    // flushes it through the pipe.
    std::cout << "held" << std::endl;
    std::string line;
    std::getline(std::cin, line);
    c.Execute(QStringLiteral("DELETE FROM CV_Lock_Queue WHERE Workstation_Name = 'WS9'"));
    c.Close();
    std::cout << "released" << std::endl;
    return 0;
}

} // namespace

// Gives -1 when the arguments fit neither mode, which tells the caller that this is not a child.
int runChild(const QStringList& args)
{
    if (args.size() == 2 && args[0] == u"--work")
        return work(args[1]);
    if (args.size() == 5 && args[0] == u"--hold")
        return hold(args[1], args[2], args[3].toLongLong(), args[4].toInt());
    return -1;
}

struct Workstation::Impl {
    QProcess process;
};

Workstation::Workstation(const QStringList& arguments) : d_(new Impl)
{
    d_->process.setProgram(QCoreApplication::applicationFilePath());
    d_->process.setArguments(arguments);
    d_->process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    d_->process.start();
    d_->process.waitForStarted();
}

Workstation::~Workstation()
{
    if (d_->process.state() != QProcess::NotRunning) {
        d_->process.kill();
        d_->process.waitForFinished();
    }
    delete d_;
}

// Each wait lasts up to ten minutes. A null string means that time ran out or the child ended
// without a full line.
QString Workstation::readLine()
{
    while (!d_->process.canReadLine())
        if (!d_->process.waitForReadyRead(600000))
            return QString();
    return QString::fromUtf8(d_->process.readLine()).trimmed();
}

// Reads the next line as the report, so a holding child's "held" must have been read before. Its
// "released" is one word and leaves the result at its defaults.
Disturbance Workstation::stop()
{
    d_->process.write("stop\n");
    d_->process.waitForBytesWritten();
    const QStringList w = readLine().split(u' ');
    Disturbance d;
    if (w.size() >= 3) {
        d.rounds = w[0].toLong();
        d.failures = w[1].toLong();
        d.worstMs = w[2].toDouble();
        d.firstFailure = w.mid(3).join(u' ');
    }
    d_->process.waitForFinished();
    return d;
}

} // namespace benchbatch
