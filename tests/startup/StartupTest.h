#pragma once
// Start-up tests on both engines: a new installation in the test's folder
// (the main database on the test's engine), the settings store and the
// session pointing at it, waits taking no time.
#include "OfficeFiles.h"

#include "core/Session.h"
#include "platform/base/AppContext.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Create.h"
#include "platform/db/LayerSettings.h"
#include "platform/db/Maintenance.h"
#include "platform/settings/Settings.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MsgBox.h"
#include "schema/Installation.h"
#include "startup/ConnectionStrings.h"
#include "support/DatabaseCopies.h"
#include "support/DbTest.h"
#include "support/QtPrinters.h"
#include "support/WaitFor.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

#include <libpq-fe.h>

#include <functional>
#include <map>
#include <memory>

namespace startuptest {

constexpr const char* kAdmin = "Admin";
constexpr const char* kPassword = "Secret";
constexpr const char* kWorkstation = "WS1";

inline void writeFile(const QString& path, const char* text)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text);
}

// A small geography for the system database.
inline QString smallGeography(const QString& folder)
{
    QDir().mkpath(folder);
    writeFile(folder + "/countries.csv", "ID,Name,Independent Sovereignty,Postal Code Verify Length,ISO Code\n1,United States,1,5,US\n");
    writeFile(folder + "/national_administrative_regions.csv", "ID,Country ID,Abbreviation,Name\n1,1,CA,California\n");
    writeFile(folder + "/local_administrative_regions.csv", "ID,Country ID,Region ID,Name,County Code\n1,1,1,Los Angeles,037\n");
    writeFile(folder + "/postal_codes.csv", "Country ID,Postal Code,City,State/Province,County\n1,90210,Beverly Hills,CA,Los Angeles\n");
    return folder;
}

// Handles events until the condition holds (at most timeoutMs).
inline bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    return testenv::waitFor(condition, timeoutMs);
}

// Runs act on the window of class F once it is shown (a modal dialog the
// code under test is waiting for); gives up after a while.
template <class F>
void whenShown(std::function<void(F&)> act)
{
    auto* timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, act = std::move(act)] {
        F* f = ui::findForm<F>();
        if (f && f->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(*f);
        } else if (++*tries > 1000) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start(5);
}

// The settings store.
inline void save(const char* app, const char* section, const char* key, const QString& value)
{
    settings::SaveSetting(QString::fromUtf8(app), QString::fromUtf8(section), QString::fromUtf8(key), value);
}
inline void save(const char* app, const char* section, const char* key, const char* value)
{
    save(app, section, key, QString::fromUtf8(value));
}
inline QString setting(const char* app, const char* section, const char* key)
{
    return settings::GetSetting(QString::fromUtf8(app), QString::fromUtf8(section), QString::fromUtf8(key));
}

// Tests of data folders: folders holding empty database files.
class FolderTest : public ::testing::Test {
protected:
    testenv::TestFolder folder_;

    QString makeFolder(const QString& name, std::initializer_list<const char*> files)
    {
        const QString f = folder_.file(name);
        QDir().mkpath(f);
        for (const char* file : files)
            db::CreateDatabaseFile(f + u'/' + QString::fromUtf8(file));
        return f;
    }
};

class StartupTest : public testenv::EngineTest {
protected:
    void SetUp() override
    {
        testenv::EngineTest::SetUp();
        db::layerSettings().computerName = QStringLiteral("HOST-A");
        platform::clock().setSpeedFactor(0);
        dataFolder_ = startup::FolderWithSlash(folder().file(QStringLiteral("data")));
        geography_ = smallGeography(folder().file(QStringLiteral("geography")));
        useOfficeStandIn();
    }
    void TearDown() override
    {
        qputenv("PATH", savedPath_);
        testenv::EngineTest::TearDown();
    }

    // A new installation: the main database on the test's engine, the other
    // databases in the data folder; the settings store and the session point
    // at it, and nobody is logged on. The installation is made once per test
    // program and engine and copied: the data folder whole, the server's main
    // database from a database of its own.
    void install()
    {
        const MadeInstallation& made = madeInstallation();
        copyFolder(made.folder.path(), dataFolder_);
        if (!isSqlite() && !testenv::replaceServerDatabase(connectionString(), made.server)) {
            testenv::dropServerDatabase(connectionString());
            testenv::copyServerDatabase(db::ConnectionInfo::parse(connectionString()).database, made.server);
        }

        save("CV", "Data", "Datasource Type", isSqlite() ? "Access" : "SQL Server");
        save("CV", "Data", "CV Data Path", dataFolder_);
        save("KX", "Data", "KX Data Path", dataFolder_);
        save("Vantrel Software", "Settings", "Workstation Name", kWorkstation);
        save("CV", "Control", "Initialized", "Yes");

        core::Session& s = core::session();
        s.setDialect(isSqlite());
        s.DataFolder = dataFolder_;
        s.MainDatabaseFile = startup::FileInFolder(dataFolder_, isSqlite() ? "CV.MDB" : "CV_Users.MDB");
        s.MainConnectionString = isSqlite() ? startup::AccessMainConnectionString(s.MainDatabaseFile) : connectionString();
        useOfficeFiles(s, dataFolder_);
        s.CurrentWorkstationName = QString::fromUtf8(kWorkstation);
    }

    // The session as a logon of the administrator leaves it.
    void logOnAdministrator()
    {
        core::Session& s = core::session();
        s.CurrentUserName = QString::fromUtf8(kAdmin);
        s.CurrentUserID = 1;
        s.IsAdministrator = true;
        s.CurrentWorkstationID = 1;
        s.LoggedOn = true;
    }


    // Statements and values on the main and users databases.
    long long execMain(const QString& sql, const db::Params& params = {}) { return run(core::session().MainConnectionString, sql, params); }
    long long execUsers(const QString& sql, const db::Params& params = {}) { return run(core::session().UsersConnectionString, sql, params); }
    db::Value mainValue(const QString& sql, const db::Params& params = {}) { return value(core::session().MainConnectionString, sql, params); }
    db::Value usersValue(const QString& sql, const db::Params& params = {}) { return value(core::session().UsersConnectionString, sql, params); }

    static long long run(const QString& cs, const QString& sql, const db::Params& params)
    {
        db::Connection c;
        c.Open(cs);
        return c.Execute(sql, params);
    }
    static db::Value value(const QString& cs, const QString& sql, const db::Params& params)
    {
        db::Connection c;
        c.Open(cs);
        return c.QueryValue(sql, params);
    }

    void setDatabaseVersion(int major, int minor, int revision)
    {
        execMain(QStringLiteral("UPDATE [Parameters] SET [Major Version Number] = ?, [Minor Version Number] = ?, [Revision Number] = ? WHERE [ID] = 1"),
                 {db::Value(major), db::Value(minor), db::Value(revision)});
    }
    QString databaseVersion()
    {
        db::Connection c;
        c.Open(core::session().MainConnectionString);
        const db::ResultTable t = c.Query(QStringLiteral("SELECT [Major Version Number], [Minor Version Number], [Revision Number] FROM [Parameters] WHERE [ID] = 1"));
        return t.rows.at(0).at(0).toString() + u'.' + t.rows.at(0).at(1).toString() + u'.' + t.rows.at(0).at(2).toString();
    }

    const QString& dataFolder() const { return dataFolder_; }
    const QString& geography() const { return geography_; }

private:
    // An office suite with both programs that tells its version at once, found
    // first on the PATH, for the start-up window's look at the installed
    // programs (the suite itself takes a second to start).
    void useOfficeStandIn()
    {
        const QString bin = folder().file(QStringLiteral("office"));
        QDir().mkpath(bin);
        const QString program = bin + QStringLiteral("/soffice");
        writeFile(program, "#!/bin/sh\necho 'LibreOffice 7.4.7.2 40(Build:2)'\n");
        QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        writeFile(bin + QStringLiteral("/libswlo.so"), "");
        writeFile(bin + QStringLiteral("/libsclo.so"), "");
        savedPath_ = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(bin) + ':' + savedPath_);
    }

    // An installation in a data folder of its own (on the server, its main
    // database), dropped when the program ends.
    struct MadeInstallation {
        QTemporaryDir folder;
        QString server;
        ~MadeInstallation()
        {
            if (server.isEmpty())
                return;
            PGconn* pg = PQconnectdb((testenv::pgConnInfo() + QStringLiteral(" dbname=postgres")).toUtf8().constData());
            PQclear(PQexec(pg, QByteArray("DROP DATABASE IF EXISTS \"" + server.toUtf8() + "\" WITH (FORCE)").constData()));
            PQfinish(pg);
        }
    };
    const MadeInstallation& madeInstallation()
    {
        static std::map<bool, std::unique_ptr<MadeInstallation>> made;
        std::unique_ptr<MadeInstallation>& m = made[isSqlite()];
        if (m)
            return *m;
        m = std::make_unique<MadeInstallation>();
        schema::NewInstallation r;
        r.place.dataFolder = r.place.systemFolder = m->folder.path() + u'/';
        if (!isSqlite()) {
            m->server = QStringLiteral("startup_installation_%1").arg(QCoreApplication::applicationPid());
            testenv::copyServerDatabase(m->server, testenv::pgTemplate());
            r.place.serverConnectionString = testenv::pgConnectionString(m->server);
        }
        r.workstationName = QString::fromUtf8(kWorkstation);
        r.userName = QString::fromUtf8(kAdmin);
        r.password = QString::fromUtf8(kPassword);
        r.geographyFolder = geography_;
        r.letterhead.name = QStringLiteral("Corvane Test Office");
        schema::CreateInstallation(r);
        // nobody stays connected to what is copied
        for (const QString& file : QDir(m->folder.path()).entryList(QDir::Files))
            db::ForgetDatabaseCatalog(startup::AccessConnectionString(m->folder.filePath(file)));
        if (!isSqlite())
            db::ForgetDatabaseCatalog(r.place.serverConnectionString);
        return *m;
    }
    // Copies the folder `from` with everything in it, and the modes, to `to`.
    static void copyFolder(const QString& from, const QString& to)
    {
        QDir().mkpath(to);
        QFile::setPermissions(to, QFile::permissions(from));
        QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo entry = it.nextFileInfo();
            const QString target = QDir(to).filePath(QDir(from).relativeFilePath(entry.filePath()));
            if (entry.isDir()) {
                QDir().mkpath(target);
                QFile::setPermissions(target, entry.permissions());
            } else {
                QFile::copy(entry.filePath(), target);
            }
        }
    }

    QString dataFolder_;
    QString geography_;
    QByteArray savedPath_;
};

} // namespace startuptest
