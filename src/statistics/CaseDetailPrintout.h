#pragma once
// The Case Detail Report through the printing model: the client and case
// block, the fee, restitution, notice, work-assignment and other-case
// sections, and the client's change histories, on the listings' page frame.
#include "core/ListingPrintout.h"
#include "platform/db/Currency.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>

namespace db {
class Connection;
struct ResultTable;
} // namespace db

namespace statistics {

class CaseDetailPrintout : public core::ListingPrintout {
public:
    // `titles` are the window's four title lines, `user` the "Run by" of
    // every header (whose "at" is the moment the page starts).
    CaseDetailPrintout(core::PrintingModel& model, std::int32_t caseId, std::array<QString, 4> titles, QString user);

    // The client's name and address beside the personal facts, the employer,
    // the case's facts and its notes. Throws db::DbError, core::PrinterError.
    void PrintClientCaseBlock(db::Connection& connection, const db::ResultTable& client, const db::ResultTable& caseRow);
    void PrintFeePaymentsSection(db::Connection& connection, db::Currency totalFee);
    void PrintRestitutionSection(db::Connection& connection, db::Currency totalRestitution);
    void PrintNoticeDatesSection(db::Connection& connection);
    void PrintWorkAssignmentsSection(db::Connection& connection);
    void PrintOtherCasesSection(db::Connection& connection, qint64 clientId);
    // The change-of-address and change-of-phone histories of the client row.
    void PrintChangeHistories(const db::ResultTable& client);

    // A memo column's text line by line (a line break ends a line; a text
    // that ends in a lone carriage return ends there).
    void PrintLongText(const QString& text);
    // Rich-text notes as their plain text, line by line; a text that is no
    // rich text prints as it stands.
    void RtfToPlainText(const QString& stored);

private:
    void printAt(int column, const QString& text);
    void printBoldLine(const QString& text);

    core::PrintingModel& m_;
    std::int32_t caseId_;
};

// "05-Mar-07" with the workstation's month names ("Medium Date").
QString MediumDate(const QDate& date);
// An amount in the workstation's currency format ("Currency").
QString CurrencyText(db::Currency amount);
// The probation officer as a notice names one: title, first and last name,
// those present, joined by blanks; "Probation Officer #" + ID without a row.
QString ProbationOfficerName(db::Connection& connection, qint64 officerId);

} // namespace statistics
