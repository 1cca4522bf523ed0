#pragma once
// A small office on both engines for the report launchers: every table of the
// main database, the letterhead, three clients, three cases, three agencies,
// four work schedules, notices, receipts and posted hours; the session of
// user ANN; the report files of the build in the reports folder.
#include "reports/ReportRequest.h"
#include "support/SessionDbTest.h"

#include <QStringList>

namespace report { struct Document; }

class OfficeTest : public testenv::SessionDbTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Adds one row; values in the order of columns.
    void insert(const char* table, const QStringList& columns, const db::Params& values);

    // Runs a request as the report window's Proceed does, without the
    // window (selection, sort, title lines from the request, Aux values).
    std::shared_ptr<report::Document> run(const reports::ReportRequest& request);
    // Every text the document prints, page by page.
    static QStringList texts(const report::Document& doc);

    static QByteArray photoPng();
};
