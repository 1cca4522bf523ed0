#pragma once
// Core tests on both engines: the test's database is the session's main
// database, tables are made from the schema description, waits take no time.
#include "core/Session.h"
#include "support/DbTest.h"

#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/LayerSettings.h"
#include "schema/Schema.h"

#include <QProcess>

namespace coretest {

constexpr const char* kUser = "ANN";
constexpr const char* kWorkstation = "WS1";
constexpr const char* kComputer = "HOST-A";

class CoreDbTest : public testenv::EngineTest {
protected:
    void SetUp() override
    {
        testenv::EngineTest::SetUp();
        db::layerSettings().computerName = QString::fromUtf8(kComputer);
        core::Session& s = core::session();
        s.MainConnectionString = connectionString();
        s.setDialect(isSqlite());
        s.CurrentUserName = QString::fromUtf8(kUser);
        s.CurrentWorkstationName = QString::fromUtf8(kWorkstation);
        platform::clock().setSpeedFactor(0);
    }

    // Creates tables of the main database in their current shape.
    void makeTables(std::initializer_list<const char*> names, const QString& connection = QString())
    {
        db::Connection c;
        c.Open(connection.isEmpty() ? connectionString() : connection);
        for (const char* name : names) {
            const auto* spec = schema::findTable(schema::Database::Main, QString::fromUtf8(name));
            if (!spec)
                spec = schema::findTable(schema::Database::Users, QString::fromUtf8(name));
            ASSERT_NE(spec, nullptr) << name;
            c.CreateTable(schema::tableAt(*spec, schema::Current));
        }
    }

    // Runs a statement on a connection of its own.
    long long exec(const QString& sql, const db::Params& params = {})
    {
        db::Connection c;
        c.Open(connectionString());
        return c.Execute(sql, params);
    }
    db::Value value(const QString& sql, const db::Params& params = {})
    {
        db::Connection c;
        c.Open(connectionString());
        return c.QueryValue(sql, params);
    }
};

// The second process (corvane_coreprobe): runs core functions on the same
// database as another user at another workstation. Answers "ok <result>"
// followed by " | <text>" for each message box it met (answered as Escape
// would answer it), line breaks shown as "/".
class CoreProbe {
public:
    CoreProbe(const QString& connectionString, const QString& user, const QString& workstation,
              const QString& computer = QStringLiteral("HOST-B"))
    {
        process_.setProgram(QStringLiteral(CORVANE_COREPROBE));
        process_.setArguments({connectionString, user, workstation, computer});
        process_.start();
        process_.waitForStarted();
    }
    ~CoreProbe() { kill(); }

    // Sends a command without waiting for its answer.
    void post(const QString& command)
    {
        process_.write((command + u'\n').toUtf8());
        process_.waitForBytesWritten();
    }
    QString answer(int timeoutMs = 60000)
    {
        while (!process_.canReadLine())
            if (!process_.waitForReadyRead(timeoutMs))
                return QStringLiteral("no answer");
        return QString::fromUtf8(process_.readLine()).trimmed();
    }
    QString send(const QString& command)
    {
        post(command);
        return answer();
    }
    void kill()
    {
        if (process_.state() != QProcess::NotRunning) {
            process_.kill();
            process_.waitForFinished();
        }
    }

private:
    QProcess process_;
};

} // namespace coretest
