/*
 * Walks the cases in ID order, a page at a time, and reports dates whose year is not accepted.
 * CheckCaseDates() opens its own connection, shows progress and reads the pages; checkCase()
 * applies the table of rules to one row and sends its findings to the PostingErrors passed in. A
 * failed open or a database error becomes one entry through reportUnchecked(), and the status text
 * is cleared in both cases.
 */
#include "posting/CaseDateCheck.h"

#include "core/Connections.h"
#include "core/GeneralDate.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/NamedRow.h"
#include "platform/ui/MousePointer.h"
#include "posting/EntryTexts.h"
#include "posting/PostingErrors.h"

#include <algorithm>
#include <limits>

namespace posting {

namespace {

constexpr int PageSize = 2000;

// The columns of a page of cases, found once for its rows.
struct PageColumns {
    explicit PageColumns(const db::ResultTable& page)
        : caseId(page, u"ID"),
          referred(page, u"Date Referred"),
          assigned(page, u"Assigned Completion"),
          continuance(page, u"Continuance Date"),
          registration(page, u"Registration Date"),
          docket(page, u"Docket Number"),
          completed(page, u"Date Completed"),
          first(page, u"First Name"),
          last(page, u"Last Name")
    {
    }
    db::Column caseId, referred, assigned, continuance, registration, docket, completed, first, last;
};

struct DateRule {
    // A pointer to a member of PageColumns, so that one constant table serves the columns found
    // anew for each page.
    db::Column PageColumns::*column;
    const char* label;   // "Completion date of "
    // Handed to PostingYears::contains() with the year: 3 for the assigned completion, 0 for the
    // other dates.
    int extraYears;
};

// In the order the checks run; the referral date last, the only one whose
// absence is a finding.
constexpr DateRule kRules[] = {
    {&PageColumns::completed, "Completion date of ", 0},    {&PageColumns::assigned, "Assigned Completion date of ", 3},
    {&PageColumns::continuance, "Continuance date of ", 0}, {&PageColumns::registration, "Registration date of ", 0},
    {&PageColumns::referred, "Referral date of ", 0},
};

void checkCase(const std::vector<db::Value>& row, const PageColumns& columns, const PostingYears& years, PostingErrors& errors)
{
    CaseFacts facts;
    facts.client.found = true; // the names of the joined row decide
    facts.client.firstName = columns.first(row);
    facts.client.lastName = columns.last(row);
    facts.docketNumber = columns.docket(row);
    facts.dateCompleted = columns.completed(row);
    for (const DateRule& rule : kRules) {
        const db::Value& date = (columns.*rule.column)(row);
        if (date.isNull()) {
            // The other dates may be empty without a finding; comparing the member pointer singles
            // out the referral date.
            if (rule.column == &PageColumns::referred)
                errors.report(CaseEntryText(QStringLiteral("Unknown Referral date."), facts));
            continue;
        }
        const QDateTime when = date.toDateTime();
        if (!years.contains(when.date().year(), rule.extraYears))
            errors.report(CaseEntryText(QString::fromLatin1(rule.label) + core::GeneralDateText(when)
                                            + QStringLiteral(" has a bad year."),
                                        facts));
    }
}

void reportUnchecked(PostingErrors& errors, const QString& reason)
{
    errors.report(QStringLiteral("The case dates could not be checked.") + (reason.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + reason));
}

} // namespace

void CheckCaseDates(const PostingYears& years, PostingErrors& errors, const PostingFeedback& feedback)
{
    ui::WaitCursor hourglass;
    feedback.setStatus(QStringLiteral("Checking Case Dates..."));
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString, false)) {
        reportUnchecked(errors, QString());
        feedback.setStatus(QString());
        return;
    }
    long done = 0;
    // Declared outside the try so that the progress display is hidden after a database error too,
    // but only if it was shown.
    bool shown = false;
    try {
        const long total = long(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Cases")).toLong());
        if (total > 0) {
            feedback.show(total);
            shown = true;
        }
        // The lowest possible value, so that the first page leaves out no case, not even one with
        // a negative ID.
        qint64 from = std::numeric_limits<qint64>::min();
        for (;;) {
            // Each page starts from an ID, not a row offset, so cases added or deleted between
            // pages do not shift the rest. The next start relies on ORDER BY making the last row
            // the highest ID read.
            const db::ResultTable page = c.Query(
                QStringLiteral("SELECT TOP %1 Cases.ID, Cases.[Date Referred], Cases.[Assigned Completion], "
                               "Cases.[Continuance Date], Cases.[Registration Date], Cases.[Docket Number], "
                               "Cases.[Date Completed], Clients.[First Name], Clients.[Last Name] "
                               "FROM Cases LEFT JOIN Clients ON Cases.[People ID] = Clients.ID "
                               "WHERE Cases.ID >= ? ORDER BY Cases.ID")
                    .arg(PageSize),
                {db::Value(from)});
            if (page.rows.empty())
                break;
            const PageColumns columns(page);
            for (const auto& row : page.rows) {
                checkCase(row, columns, years, errors);
                ++done;
            }
            // With 4100 cases numbered from 1, the second page starts at 2001 and the third at
            // 4001.
            from = columns.caseId(page.rows.back()).toLong() + 1;
            // Cases added since the count could carry done past total.
            feedback.step(std::min(done, total));
            // A short page is the last one, which saves a query; with exactly 4000 cases the third
            // page comes back empty and the test above ends the loop.
            if (qsizetype(page.rows.size()) < PageSize)
                break;
        }
    } catch (const db::DbError& e) {
        // Findings from the rows checked before the failure have already been reported; this entry
        // comes after them.
        reportUnchecked(errors, QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral(": ") + e.description());
    }
    if (shown)
        feedback.hide();
    core::CloseConnection(c);
    feedback.setStatus(QString());
}

} // namespace posting
