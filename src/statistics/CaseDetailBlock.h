#pragma once
// The Case Detail Report's client and case block (the client's name and
// address beside the personal facts, the employer, the case's facts and its
// notes) and the client's change-of-address and change-of-phone histories.
#include "statistics/CaseDetailPrintout.h"

namespace db {
class Connection;
struct ResultTable;
} // namespace db

namespace statistics {

struct ResultRow;

class CaseDetailBlock {
public:
    explicit CaseDetailBlock(CaseDetailPrintout& out) : out_(out), m_(out.model()) { }

    // From the client's row and the case's row (with its completion code's
    // Description). Throws db::DbError, core::PrinterError.
    void PrintClientCaseBlock(db::Connection& connection, const db::ResultTable& client, const db::ResultTable& caseRow);
    void PrintChangeHistories(const db::ResultTable& client);

private:
    void printClientLines(const ResultRow& cl, double h);
    void printEmployerLines(const ResultRow& cl, double h);
    void printCaseLines(db::Connection& connection, const ResultRow& cs, double h);

    CaseDetailPrintout& out_;
    core::PrintingModel& m_;
};

// The probation officer as a notice names one: title, first and last name,
// those present, joined by blanks; "Probation Officer #" + ID without a row.
QString ProbationOfficerName(db::Connection& connection, qint64 officerId);

} // namespace statistics
