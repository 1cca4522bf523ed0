#pragma once
// Small main databases for report tests on both engines: tables made from the
// schema description, rows added by code, and definitions read from text.
#include "platform/db/Connection.h"
#include "platform/report/Report.h"
#include "support/DbTest.h"

#include <memory>
#include <vector>

class ReportTest : public testenv::EngineTest {
protected:
    // Creates the named tables of the main database in their current shape.
    void createTables(const QStringList& tables);
    // Creates every table of the main database.
    void createMainDatabase();
    // Adds one row; values in the order of columns.
    void insert(const QString& table, const QStringList& columns, const db::Params& values);

    // A report read from definition text, pointed at the test's database.
    std::unique_ptr<report::Report> report(const QString& definition);
    // The IDs (first slot of each row) that a selection keeps from the Cases
    // fixture, in ID order; throws report::ReportError.
    std::vector<qint64> selectedCases(const QString& selection, QString* sql = nullptr);
    // Cases 1..5 with their work schedules (see ReportFixture.cpp).
    void addCaseRows();

    db::Connection& conn();

    void TearDown() override;

private:
    std::unique_ptr<db::Connection> conn_;
};

// The details bands of a report, every page laid out.
int detailBands(const report::Document& doc);

// The cases fixture's definition: [Cases] with [Work Schedules] left-joined.
QString casesDefinition();
