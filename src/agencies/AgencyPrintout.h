#pragma once
// The agency detail printout through the printing model: the page header,
// the page-room rule, word wrapping at 6.0 inches and the body (the agency
// block, hours, worker criteria, disqualified clients, work assignments,
// directions and notes).
#include "core/ListingPrintout.h"

#include <QDateTime>
#include <QString>

#include <array>
#include <cstdint>

namespace db {
class Connection;
struct ResultTable;
} // namespace db

namespace agencies {

struct PrintoutSections {
    bool hours = true;
    bool disqualified = true;
    bool workSchedules = true;
};

using core::PaintedPrintout;
using core::PrintingModel;
using core::RecordedPrintout;

// The page frame (header, page room, wrapping) is the listings' shared one.
class AgencyPrintout : public core::ListingPrintout {
public:
    // `titles` are the four title lines; `user` and `now` the "Run by" and
    // "at" of every header; `agencyTerm` heads the directions and notes.
    AgencyPrintout(PrintingModel& model, std::array<QString, 4> titles, QString user, QDateTime now, QString agencyTerm);

    // The body for the agency row `agency` (its first row), reading the
    // optional sections on `connection`. Throws db::DbError.
    void PrintAgencyDetails(db::Connection& connection, const db::ResultTable& agency, std::int32_t agencyId,
                            const PrintoutSections& sections);

private:
    void boldLine(const QString& text);
    // A section's start: a blank line, room for `linesAhead` lines, its bold
    // heading and room for the next line.
    void sectionHeading(const QString& text, double h, int linesAhead = 1);
    void PrintHoursOfOperationSection(const db::ResultTable& agency);
    void PrintDisqualifiedClientsSection(db::Connection& connection, std::int32_t agencyId);
    void PrintWorkAssignmentsSection(db::Connection& connection, std::int32_t agencyId);

    PrintingModel& m_;
    QString agencyTerm_;
};

// A stored date and time as the printout writes it: the time alone for a
// time of day (on the zero date), the general date otherwise.
QString PrintoutDateText(const QDateTime& when);

} // namespace agencies
