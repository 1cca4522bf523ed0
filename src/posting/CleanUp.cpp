#include "posting/CleanUp.h"

#include "core/HeldRows.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/NamedRow.h"
#include "platform/ui/MsgBox.h"
#include "posting/ItemPass.h"
#include "posting/Transactions.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace posting {

namespace {

// The tables whose rows keep an empty orphan case, in the order they are
// looked at, with the box that says so.
struct Attachment {
    const char* table;
    const char* message;
};
constexpr Attachment kAttachments[] = {
    {"Payments Received", "Case has Fee Payment(s) attached."},
    {"Restitution Received", "Case has Restitution Payment(s) attached."},
    {"Restitution Orders", "Case has Restitution Orders(s) attached."},
    {"Work Schedules", "Case has Work Schedule(s) attached."},
    {"Case Notice Dates", "Case has Notice Date(s) attached."},
};

void inform(const QString& text) { ui::MsgBox(text, ui::vbOKOnly | ui::vbInformation); }

struct Deleted {
    long rows = 0; // deleted
    long held = 0; // left: open in a window elsewhere
};

// Deletes the rows of `table` (no brackets) with these IDs in one
// transaction, chunk by chunk, each chunk's IDs also meeting `condition` (""
// for none); rows that windows elsewhere hold are left for a later run
// (core/HeldRows.h). Busy failures are tried again quietly; others are thrown.
Deleted deleteRows(db::Connection& c, const QString& table, const std::vector<qint64>& ids, const QString& condition)
{
    Deleted done;
    if (ids.empty())
        return done;
    std::optional<db::DbError> failure;
    const core::RetryOutcome outcome = RetriedTransaction(
        c,
        [&] {
            done = {};
            for (size_t at = 0; at < ids.size(); at += ItemPass::ChunkSize) {
                const size_t n = std::min(ids.size() - at, size_t(ItemPass::ChunkSize));
                db::Params params;
                for (size_t i = at; i < at + n; ++i)
                    params.emplace_back(ids[i]);
                const QString where =
                    QStringLiteral("ID ") + InList(n) + (condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition);
                const core::HeldRows rows = core::FindHeldRows(c, {table, where, params, {}});
                done.held += long(rows.held.size());
                if (rows.ids.size() == rows.held.size())
                    continue;
                const QString except = core::ExceptHeld(rows, params);
                done.rows += long(
                    c.Execute(QStringLiteral("DELETE FROM [") + table + QStringLiteral("] WHERE ") + where + except, params));
            }
            return true;
        },
        failure);
    if (outcome == core::RetryOutcome::Done)
        return done;
    throw failure ? *failure : db::DbError(db::err::Busy, QStringLiteral("The deletion was given up."));
}

// "Total of <n> <what>" and, for rows left, how many windows elsewhere hold.
void tell(const Deleted& d, const QString& total, const QString& what)
{
    const QString left =
        QString::number(d.held) + u' ' + what + QStringLiteral(" open in a window elsewhere were left for the next run.");
    if (d.rows > 0)
        inform(QStringLiteral("Total of ") + QString::number(d.rows) + total
               + (d.held > 0 ? QStringLiteral("\r\n\r\n") + left : QString()));
    else if (d.held > 0)
        inform(left);
}

std::vector<qint64> ids(const db::ResultTable& t)
{
    std::vector<qint64> v;
    v.reserve(t.rows.size());
    for (const auto& row : t.rows)
        v.push_back(row[0].toLong());
    return v;
}

QString sweepRead(const QString& table, const QString& condition)
{
    return QStringLiteral("SELECT ID FROM [") + table + QStringLiteral("] WHERE ") + condition;
}

// Deletes the rows of `table` that meet `condition`, which the deletion
// looks at again, and tells how many went.
Deleted sweep(db::Connection& c, const QString& table, const QString& condition, const QString& total, const QString& what)
{
    const std::vector<qint64> found = ids(c.Query(sweepRead(table, condition)));
    const Deleted d = deleteRows(c, table, found, condition);
    tell(d, total, what);
    return d;
}

Deleted orphanCases(db::Connection& c)
{
    // each owner is looked up once, read from the index of [People ID];
    // only the cases of owners not on file are read. An outer join, not NOT
    // EXISTS: SQLite runs a correlated subquery per owner at twice the cost.
    const db::ResultTable gone = c.Query(
        QStringLiteral("SELECT Owners.Owner FROM (SELECT DISTINCT [People ID] AS Owner FROM Cases) AS Owners "
                       "LEFT JOIN Clients ON Clients.ID = Owners.Owner WHERE Clients.ID IS NULL"));
    if (gone.rows.empty())
        return {};
    struct Orphan {
        db::Value id;
        OrphanCase o;
    };
    std::vector<Orphan> rows;
    const auto read = [&](const QString& which, const db::Params& params) {
        const db::ResultTable t = c.Query(
            QStringLiteral("SELECT Cases.ID, Cases.[Docket Number], Cases.Notes, Cases.[Date Referred], "
                           "Cases.[Assigned Completion], Cases.[Total Fee], Cases.[Total Restitution], Cases.[Hours Assigned], "
                           "Cases.[Court Charge], Cases.[Completion Code] FROM Cases WHERE Cases.[People ID] ")
                + which,
            params);
        for (size_t i = 0; i < t.rows.size(); ++i) {
            const db::NamedRow r(t, i);
            rows.push_back({r[u"ID"], OrphanCase{r[u"Docket Number"], r[u"Notes"], r[u"Date Referred"], r[u"Assigned Completion"],
                                                 r[u"Total Fee"], r[u"Total Restitution"], r[u"Hours Assigned"],
                                                 r[u"Court Charge"], r[u"Completion Code"]}});
        }
    };
    db::Params owners;
    for (const auto& row : gone.rows) {
        if (row[0].isNull())
            read(QStringLiteral("IS NULL"), {});
        else
            owners.push_back(row[0]);
        if (owners.size() == size_t(ItemPass::ChunkSize) || (&row == &gone.rows.back() && !owners.empty())) {
            const QString in = InList(owners.size());
            read(in, std::exchange(owners, {}));
        }
    }
    std::sort(rows.begin(), rows.end(), [](const Orphan& a, const Orphan& b) { return a.id.toLong() < b.id.toLong(); });
    std::vector<qint64> empty;
    for (const Orphan& r : rows) {
        if (!r.o.isEmpty())
            continue;
        bool attached = false;
        for (const Attachment& a : kAttachments) {
            if (c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [") + QLatin1String(a.table)
                                 + QStringLiteral("] WHERE [Case ID] = ?"),
                             {r.id})
                    .toLong()
                > 0) {
                inform(QString::fromLatin1(a.message));
                attached = true;
                break;
            }
        }
        if (!attached)
            empty.push_back(r.id.toLong());
    }
    // a row attached meanwhile keeps its case
    QString stillEmpty;
    for (const Attachment& a : kAttachments)
        stillEmpty += (stillEmpty.isEmpty() ? QString() : QStringLiteral(" AND ")) + QStringLiteral("NOT EXISTS (SELECT 1 FROM [")
                      + QLatin1String(a.table) + QStringLiteral("] WHERE [Case ID] = Cases.ID)");
    return deleteRows(c, QStringLiteral("Cases"), empty, stillEmpty);
}

} // namespace

bool OrphanCase::isEmpty() const
{
    const auto zero = [](const db::Value& v) { return !v.isNull() && v.toCurrency().isZero(); };
    return docketNumber.isNull() && notes.isNull() && dateReferred.isNull() && assignedCompletion.isNull() && zero(totalFee)
           && zero(totalRestitution) && zero(hoursAssigned) && zero(courtCharge) && zero(completionCode);
}

CleanUpCounts CleanUpBeforePosting(db::Connection& c, const PostingFeedback& feedback)
{
    // a client that came meanwhile keeps its entries; a payment typed meanwhile is kept
    const struct {
        const char* status;
        const char* table;
        const char* condition;
        const char* total;
        const char* what;
        long CleanUpCounts::*count;
    } sweeps[] = {
        {"Looking for Orphan Client Skills...", "Clients/Skills Cross Reference",
         "NOT EXISTS (SELECT 1 FROM Clients WHERE Clients.ID = [Clients/Skills Cross Reference].[Client ID])",
         " client skills record(s) no longer belong to a client. These will be deleted.", "client skills record(s)",
         &CleanUpCounts::clientSkills},
        {"Looking for Payments of $0.00 ...", "Payments Received",
         "[Payment Amount] = 0 AND [Payment Date] IS NULL AND Description IS NULL AND Notes IS NULL",
         " payment record(s) for $0.00. These will be deleted.", "payment record(s) for $0.00", &CleanUpCounts::zeroPayments},
    };
    CleanUpCounts counts;
    feedback.setStatus(QStringLiteral("Looking for Orphan Cases..."));
    const Deleted cases = orphanCases(c);
    tell(cases, QStringLiteral(" case record(s) have no owner. These will be deleted."), QStringLiteral("case record(s)"));
    counts.cases = cases.rows;
    counts.held = cases.held;
    // both looks in one exchange, after the boxes above; a deletion between them has the second read again
    std::vector<db::ReadAheadStatement> looks;
    for (const auto& w : sweeps)
        looks.push_back({sweepRead(QString::fromLatin1(w.table), QString::fromLatin1(w.condition)), {}});
    c.ReadAhead(looks);
    for (const auto& w : sweeps) {
        feedback.setStatus(QString::fromLatin1(w.status));
        const Deleted d = sweep(c, QString::fromLatin1(w.table), QString::fromLatin1(w.condition), QString::fromLatin1(w.total),
                                QString::fromLatin1(w.what));
        counts.*w.count = d.rows;
        counts.held += d.held;
    }
    feedback.setStatus(QString());
    return counts;
}

} // namespace posting
