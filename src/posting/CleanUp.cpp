#include "posting/CleanUp.h"

#include "posting/ItemPass.h"
#include "posting/Transactions.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/MsgBox.h"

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

// Deletes the rows of `table` with these IDs in one transaction, chunk by
// chunk, each chunk's IDs also meeting `condition` ("" for none); returns the
// rows deleted. Busy failures are tried again quietly; others are thrown.
long deleteRows(db::Connection& c, const QString& table, const std::vector<qint64>& ids, const QString& condition)
{
    if (ids.empty())
        return 0;
    long deleted = 0;
    std::optional<db::DbError> failure;
    const core::RetryOutcome outcome = RetriedTransaction(
        c,
        [&] {
            deleted = 0;
            for (size_t at = 0; at < ids.size(); at += ItemPass::ChunkSize) {
                const size_t n = std::min(ids.size() - at, size_t(ItemPass::ChunkSize));
                db::Params params;
                for (size_t i = at; i < at + n; ++i)
                    params.emplace_back(ids[i]);
                deleted += long(c.Execute(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ID ") + InList(n)
                                              + (condition.isEmpty() ? QString() : QStringLiteral(" AND ") + condition),
                                          params));
            }
            return true;
        },
        failure);
    if (outcome == core::RetryOutcome::Done)
        return deleted;
    throw failure ? *failure : db::DbError(db::err::Busy, QStringLiteral("The deletion was given up."));
}

std::vector<qint64> ids(const db::ResultTable& t)
{
    std::vector<qint64> v;
    v.reserve(t.rows.size());
    for (const auto& row : t.rows)
        v.push_back(row[0].toLong());
    return v;
}

long orphanCases(db::Connection& c)
{
    const db::ResultTable t = c.Query(QStringLiteral(
        "SELECT Cases.ID, Cases.[Docket Number], Cases.Notes, Cases.[Date Referred], Cases.[Assigned Completion], "
        "Cases.[Total Fee], Cases.[Total Restitution], Cases.[Hours Assigned], Cases.[Court Charge], Cases.[Completion Code] "
        "FROM Cases LEFT JOIN Clients ON Cases.[People ID] = Clients.ID WHERE Clients.ID IS NULL ORDER BY Cases.ID"));
    std::vector<qint64> empty;
    for (const auto& r : t.rows) {
        const OrphanCase o{r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9]};
        if (!o.isEmpty())
            continue;
        bool attached = false;
        for (const Attachment& a : kAttachments) {
            if (c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [") + QLatin1String(a.table) + QStringLiteral("] WHERE [Case ID] = ?"),
                             {r[0]})
                    .toLong()
                > 0) {
                inform(QString::fromLatin1(a.message));
                attached = true;
                break;
            }
        }
        if (!attached)
            empty.push_back(r[0].toLong());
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
    CleanUpCounts counts;
    feedback.setStatus(QStringLiteral("Looking for Orphan Cases..."));
    counts.cases = orphanCases(c);
    if (counts.cases > 0)
        inform(QStringLiteral("Total of ") + QString::number(counts.cases)
               + QStringLiteral(" case record(s) have no owner. These will be deleted."));

    feedback.setStatus(QStringLiteral("Looking for Orphan Client Skills..."));
    const std::vector<qint64> skills = ids(c.Query(QStringLiteral(
        "SELECT [Clients/Skills Cross Reference].ID FROM [Clients/Skills Cross Reference] LEFT JOIN Clients "
        "ON [Clients/Skills Cross Reference].[Client ID] = Clients.ID WHERE Clients.ID IS NULL")));
    if (!skills.empty()) {
        inform(QStringLiteral("Total of ") + QString::number(skills.size())
               + QStringLiteral(" client skills record(s) no longer belong to a client. These will be deleted."));
        counts.clientSkills = deleteRows(c, QStringLiteral("[Clients/Skills Cross Reference]"), skills, QString());
    }

    feedback.setStatus(QStringLiteral("Looking for Payments of $0.00 ..."));
    const std::vector<qint64> zero = ids(c.Query(QStringLiteral(
        "SELECT ID FROM [Payments Received] WHERE [Payment Amount] = 0 AND [Payment Date] IS NULL "
        "AND Description IS NULL AND Notes IS NULL")));
    if (!zero.empty()) {
        inform(QStringLiteral("Total of ") + QString::number(zero.size()) + QStringLiteral(" payment record(s) for $0.00. These will be deleted."));
        counts.zeroPayments = deleteRows(c, QStringLiteral("[Payments Received]"), zero, QString());
    }
    feedback.setStatus(QString());
    return counts;
}

} // namespace posting
