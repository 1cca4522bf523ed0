#pragma once
// The Case Detail Report's optional sections: fee payments and restitution
// payments with the owed totals, notice dates, work assignments with their
// notes, and the client's other cases. Each prints an empty line, its
// headings before its first row, one line per row, or its empty text.
#include "platform/db/Currency.h"
#include "statistics/CaseDetailPrintout.h"

#include <cstdint>

namespace db {
class Connection;
}

namespace statistics {

class CaseDetailSections {
public:
    CaseDetailSections(CaseDetailPrintout& out, std::int32_t caseId) : out_(out), m_(out.model()), caseId_(caseId) { }

    // Each throws db::DbError, core::PrinterError.
    void PrintFeePaymentsSection(db::Connection& connection, db::Currency totalFee);
    void PrintRestitutionSection(db::Connection& connection, db::Currency totalRestitution);
    void PrintNoticeDatesSection(db::Connection& connection);
    void PrintWorkAssignmentsSection(db::Connection& connection);
    void PrintOtherCasesSection(db::Connection& connection, qint64 clientId);

private:
    // The fee and restitution payments: their rows (date, amount) under
    // their headings, or the empty text, with the owed total beside.
    struct MoneySection {
        QString sql;
        const char* dateColumn;
        const char* amountColumn;
        QString emptyText;
        QString dateHeading;
        QString amountHeading;
        int amountHeadingAt;
        QString owed;
    };
    void PrintMoneySection(db::Connection& connection, const MoneySection& section);

    CaseDetailPrintout& out_;
    core::PrintingModel& m_;
    std::int32_t caseId_;
};

} // namespace statistics
