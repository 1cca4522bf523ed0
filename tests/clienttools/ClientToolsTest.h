#pragma once
// Client tools on both engines: the test's database is the laptop's main
// database (the session's), the office's is always a SQLite file.
#include "ClientTables.h"

#include "support/ProbeProcess.h"
#include "support/SessionDbTest.h"

namespace clienttoolstest {

class ClientToolsTest : public testenv::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        makeAll(connectionString());
        core::session().DataFolder = folder().path() + u'/';
    }

    static void makeAll(const QString& cs)
    {
        QList<db::TableDef> tables;
        for (const char* name : kTables)
            tables << schema::tableAt(*schema::findTable(schema::Database::Main, QString::fromUtf8(name)), schema::Current);
        testenv::createTables(cs, tables);
    }

    // The office's main database: "CV.MDB" in a folder of its own.
    QString makeOffice()
    {
        QDir(folder().path()).mkpath(QStringLiteral("office"));
        office_ = newFileDatabase(QStringLiteral("office/CV.MDB"));
        makeAll(office_);
        officeFile_ = folder().path() + QStringLiteral("/office/CV.MDB");
        return officeFile_;
    }
    const QString& office() const { return office_; }
    const QString& officeFile() const { return officeFile_; }

    static long long run(const QString& cs, const QString& sql, const db::Params& params = {})
    {
        db::Connection c;
        c.Open(cs);
        return c.Execute(sql, params);
    }
    static db::ResultTable rows(const QString& cs, const QString& sql, const db::Params& params = {})
    {
        db::Connection c;
        c.Open(cs);
        return c.Query(sql, params);
    }
    static db::Value one(const QString& cs, const QString& sql, const db::Params& params = {})
    {
        db::Connection c;
        c.Open(cs);
        return c.QueryValue(sql, params);
    }
    // Inserts a row and answers its ID.
    static qint64 insert(const QString& cs, const char* table, const Columns& values)
    {
        return testenv::insertRow(cs, QString::fromUtf8(table), values);
    }

private:
    QString office_;
    QString officeFile_;
};

// The core's probe: runs record locks and claims as another user at another workstation.
class CoreProbe : public testenv::ProbeProcess {
public:
    CoreProbe(const QString& connectionString, const QString& user, const QString& workstation)
        : ProbeProcess(QStringLiteral(CORVANE_COREPROBE), {connectionString, user, workstation, QStringLiteral("HOST-B")})
    {
    }
};

} // namespace clienttoolstest
