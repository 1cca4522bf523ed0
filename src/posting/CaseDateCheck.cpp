#include "posting/CaseDateCheck.h"

#include "posting/EntryTexts.h"
#include "posting/PostingErrors.h"
#include "core/Connections.h"
#include "core/GeneralDate.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/MousePointer.h"

#include <algorithm>
#include <limits>

namespace posting {

namespace {

constexpr int PageSize = 2000;

enum Column : size_t { CaseId, Referred, Assigned, Continuance, Registration, Docket, Completed, First, Last };

struct DateRule {
    Column column;
    const char* label;   // "Completion date of "
    int extraYears;
};

// In the order the checks run; the referral date last, the only one whose
// absence is a finding.
constexpr DateRule kRules[] = {
    {Completed, "Completion date of ", 0},
    {Assigned, "Assigned Completion date of ", 3},
    {Continuance, "Continuance date of ", 0},
    {Registration, "Registration date of ", 0},
    {Referred, "Referral date of ", 0},
};

void checkCase(const std::vector<db::Value>& row, const PostingYears& years, PostingErrors& errors)
{
    CaseFacts facts;
    facts.client.found = true; // the names of the joined row decide
    facts.client.firstName = row[First];
    facts.client.lastName = row[Last];
    facts.docketNumber = row[Docket];
    facts.dateCompleted = row[Completed];
    for (const DateRule& rule : kRules) {
        const db::Value& date = row[rule.column];
        if (date.isNull()) {
            if (rule.column == Referred)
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
    bool shown = false;
    try {
        const long total = long(c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Cases")).toLong());
        if (total > 0) {
            feedback.show(total);
            shown = true;
        }
        qint64 from = std::numeric_limits<qint64>::min();
        for (;;) {
            const db::ResultTable page = c.Query(
                QStringLiteral("SELECT TOP %1 Cases.ID, Cases.[Date Referred], Cases.[Assigned Completion], "
                               "Cases.[Continuance Date], Cases.[Registration Date], Cases.[Docket Number], "
                               "Cases.[Date Completed], Clients.[First Name], Clients.[Last Name] "
                               "FROM Cases LEFT JOIN Clients ON Cases.[People ID] = Clients.ID "
                               "WHERE Cases.ID >= ? ORDER BY Cases.ID")
                    .arg(PageSize),
                {db::Value(from)});
            for (const auto& row : page.rows) {
                checkCase(row, years, errors);
                ++done;
            }
            if (page.rows.empty())
                break;
            from = page.rows.back()[CaseId].toLong() + 1;
            feedback.step(std::min(done, total));
            if (qsizetype(page.rows.size()) < PageSize)
                break;
        }
    } catch (const db::DbError& e) {
        reportUnchecked(errors, QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral(": ") + e.description());
    }
    if (shown)
        feedback.hide();
    core::CloseConnection(c);
    feedback.setStatus(QString());
}

} // namespace posting
