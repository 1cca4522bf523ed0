#pragma once
// The statistics tests on both engines: the session's main database with the
// tables the workbooks and the Case Detail Report read, the settings row,
// rows made by code, workbooks written into the test's folder and the
// desktop's opener recording what it is asked to open.
#include "support/ScriptedBoxes.h"
#include "support/SessionDbTest.h"

#include "platform/ui/Desktop.h"
#include "platform/ui/MsgBox.h"

#include <QDateTime>
#include <QUrl>

#include <utility>
#include <vector>

namespace stattest {

using Columns = std::vector<std::pair<const char*, db::Value>>;

class StatisticsTest : public testenv::SessionDbTest {
protected:
    void SetUp() override
    {
        testenv::SessionDbTest::SetUp();
        qputenv("XDG_DATA_HOME", folder().path().toUtf8());
        makeTables(schema::Database::Main, connectionString(),
                   {"Parameters", "Jurisdictions", "Cases", "Completion Codes", "Work Schedules", "Clients",
                    "Clients_Processed_Stats", "Payments Received", "Restitution Received", "Case Notice Dates", "Notice Types",
                    "Agencies", "Court Charges", "Probation_Officers"});
        db::Connection c;
        c.Open(connectionString());
        c.InsertWithId(QStringLiteral("Parameters"), 1);
        ui::setDesktopOpener([this](const QUrl& url) {
            opened.push_back(url.toLocalFile());
            return desktopOpens;
        });
    }
    void TearDown() override
    {
        qunsetenv("XDG_DATA_HOME");
        testenv::SessionDbTest::TearDown();
    }

    // Adds a row; answers its ID.
    qint64 insert(const char* table, const Columns& columns) { return insertRow(QString::fromLatin1(table), columns); }

    qint64 jurisdiction(const char* name, Columns more = {})
    {
        more.insert(more.begin(),
                    {{"Office Name", db::Value(name)}, {"Sort Name", db::Value(QString::fromLatin1(name).toUpper())}});
        return insert("Jurisdictions", more);
    }
    // Completion codes: 1 "Completed", 2 "Failed" (a failure).
    void completionCodes()
    {
        insert("Completion Codes", {{"Description", db::Value("Completed")}, {"Failure", db::Value(false)}});
        insert("Completion Codes", {{"Description", db::Value("Failed")}, {"Failure", db::Value(true)}});
    }
    // A case referred by `jurisdiction`, created and completed on the days given.
    qint64 caseOf(qint64 jurisdictionId, const QDate& created, const db::Value& code = db::Value(), const QDate& completed = {},
                  Columns more = {})
    {
        more.push_back({"Referred By", db::Value(jurisdictionId)});
        more.push_back({"Date Created", db::Value(created.startOfDay().addSecs(9 * 3600))});
        more.push_back({"Completion Code", code});
        if (completed.isValid())
            more.push_back({"Date Completed", db::Value(completed.startOfDay())});
        return insert("Cases", more);
    }
    qint64 schedule(qint64 caseId, const db::Value& totalHours, const db::Value& completed = db::Value(true))
    {
        return insert("Work Schedules", {{"Case ID", db::Value(caseId)}, {"Total Hours", totalHours}, {"Completed", completed}});
    }

    std::vector<QString> opened; // the files handed to the desktop
    bool desktopOpens = true;
};

} // namespace stattest
