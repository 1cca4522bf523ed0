#pragma once
// The saved-query tests: a select-and-sort database "CV_SANDS.MDB" (a SQLite
// file whatever the main database's engine), the session of user ANN, the
// report files of the build, waits counted (and taking no time), rows added
// and read back, the windows opened as their openers open them, and a
// second workstation (the probe) that opens a query or a line in its window.
#include "OpenQueryWindow.h"

#include "support/BuildPaths.h"
#include "support/ProbeProcess.h"
#include "support/ScriptedBoxes.h"
#include "support/SessionDbTest.h"
#include "support/WindowInput.h"

#include "platform/ui/DataGrid.h"
#include "platform/ui/FormRegistry.h"
#include "reports/frmCrystalXI.h"
#include "selectsort/QueryWindows.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

namespace selectsorttest {

inline const QDateTime kNow(QDate(2026, 3, 4), QTime(10, 30));
inline const QString kActiveWorkersTables = QStringLiteral("[Work Schedules],[Agencies],[Cases],[Clients],[Jurisdictions]");

class QueryTest : public testenv::SessionDbTest {
protected:
    void SetUp() override
    {
        SessionDbTest::SetUp();
        qputenv("CORVANE_SHARE_DIR", testenv::buildPath(CORVANE_SHARE_DIR).toUtf8());
        db::layerSettings().busyTimeoutMs = 50;
        db::layerSettings().commandTimeoutSeconds = 2;
        sands_ = newFileDatabase(QStringLiteral("CV_SANDS.MDB"));
        makeTables(schema::Database::Query, sands_, {"Select and Sort Queries", "Selection Criteria", "Sort Criteria"});
        core::session().QueryConnectionString = sands_;
        core::session().OrganizationName = QStringLiteral("Acme Community Service");
        platform::clock().fixNow(kNow);
        platform::clock().setSleepObserver([this](int) {
            ++waits;
            if (onWait)
                onWait(waits);
        });
        selectsort::RegisterSelectSortWindows();
    }
    void TearDown() override
    {
        ui::unloadAllForms();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SessionDbTest::TearDown();
    }

    // Types into a box and leaves it as Tab would.
    static void fill(QWidget* box, const QString& text)
    {
        testenv::enter(box);
        if (auto* combo = qobject_cast<QComboBox*>(box))
            combo->setEditText(text);
        else
            static_cast<QLineEdit*>(box)->setText(text);
        testenv::leave(box);
    }
    // A row of the select-and-sort database; its ID.
    int addRow(const char* table, const Columns& columns)
    {
        return int(testenv::insertRow(sands_, QString::fromLatin1(table), columns));
    }
    int addQuery(const char* primary, const char* description = "Mine")
    {
        return addRow("Select and Sort Queries",
                      {{"Primary Table", db::Value(primary)}, {"Description", db::Value(description)}});
    }
    int addSelect(int query, int number, const char* table, const char* field, const char* op, const char* value,
                  const char* connector = "")
    {
        return addRow("Selection Criteria", {{"Query ID", db::Value(query)},
                                             {"Line Number", db::Value(number)},
                                             {"Table Name", db::Value(table)},
                                             {"Field Name", db::Value(field)},
                                             {"Comparison Operator", db::Value(op)},
                                             {"Value", db::Value(value)},
                                             {"Connector", db::Value(connector)}});
    }
    int addSort(int query, int number, const char* table, const char* field, const char* direction)
    {
        return addRow("Sort Criteria", {{"Query ID", db::Value(query)},
                                        {"Line Number", db::Value(number)},
                                        {"Table Name", db::Value(table)},
                                        {"Field Name", db::Value(field)},
                                        {"Ascending or Descending", db::Value(direction)}});
    }
    db::Value sands(const QString& sql, const db::Params& params = {})
    {
        db::Connection c;
        c.Open(sands_);
        return c.QueryValue(sql, params);
    }
    qint64 rows(const char* table, const QString& where = QString(), const db::Params& params = {})
    {
        return sands(QStringLiteral("SELECT COUNT(*) FROM [%1]").arg(QString::fromLatin1(table))
                         + (where.isEmpty() ? QString() : u' ' + where),
                     params)
            .toLong();
    }
    db::Value sandsCell(const char* table, const char* column, int id)
    {
        return sands(
            QStringLiteral("SELECT [%1] FROM [%2] WHERE ID = ?").arg(QString::fromLatin1(column), QString::fromLatin1(table)),
            {db::Value(id)});
    }

    // The report window on a request of these tables, shown and loaded.
    reports::frmCrystalXI& reportWindow(const QString& tables = kActiveWorkersTables,
                                        const QString& title = QStringLiteral("Active Workers by Listing"),
                                        const QString& file = QStringLiteral("cvr013.rpt"))
    {
        reports::ReportRequest r;
        r.ReportTitle = title;
        r.ReportSource = testenv::buildPath(CORVANE_SHARE_DIR "/reports") + u'/' + file;
        r.Tables = tables;
        r.ConnectionString = connectionString();
        auto& w = reports::ShowReportWindow(r);
        QApplication::processEvents();
        return w;
    }

    // Opens the window W as an opener does, then its first activation.
    template <class W> W* open(const core::DetailWindowRef& ref, const core::OpenRequest& request)
    {
        return openQueryWindow<W>(ref, request);
    }

    QString sands_;
    int waits = 0;
    std::function<void(int)> onWait;
};

// The second workstation: BOB at WS2 with its own windows on the same files.
class OtherWorkstation : public testenv::ProbeProcess {
public:
    OtherWorkstation(const QString& main, const QString& sands)
        : ProbeProcess(QStringLiteral(CORVANE_SELECTSORTPROBE),
                       {main, QStringLiteral("BOB"), QStringLiteral("WS2"), QStringLiteral("HOST-B"), sands})
    {
    }
};

} // namespace selectsorttest
