/*
 * Posts restitution payments chunk by chunk as an ItemPass. A chunk is read together with the
 * columns of its cases, and each payment is checked; those that pass are stamped in one statement,
 * after which the balances of their cases are refreshed. A payment can also be written on its own,
 * under the same conditions. rows_ holds the chunk read last, and the write and failure methods
 * reach into it by index, so an index is good only until the next chunk is read.
 */
#include "posting/RestitutionPosting.h"

#include "posting/CaseColumns.h"
#include "posting/ItemPass.h"

#include "core/CaseTotals.h"

#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"

#include <QSet>

namespace posting {

namespace {

// A payment whose case went meanwhile is left alone (stamped only while its case is there).
const char* const kRestitutionCaseStillThere = "EXISTS (SELECT 1 FROM Cases WHERE Cases.ID = [Restitution Received].[Case ID])";

// One payment as read, kept until the next chunk because writing and failure entries need its
// values again.
struct Restitution {
    db::Value id, caseId, date, amount;
    CaseColumns caseColumns;
};

class RestitutionPass : public ItemPass {
public:
    explicit RestitutionPass(PostingContext& context) : context_(context) {}

protected:
    QString table() const override { return QStringLiteral("[Restitution Received]"); }
    QString pendingCondition() const override { return QStringLiteral("[When Posted] IS NULL"); }

    std::vector<PassItem> readChunk(db::Connection& c, qint64 from, qint64 to, int limit) override
    {
        const db::ResultTable t = c.Query(
            QStringLiteral("SELECT TOP %1 [Restitution Received].ID, [Restitution Received].[Case ID], "
                           "[Restitution Received].[Date Received], [Restitution Received].[Amount Received]")
                    .arg(limit)
                + QLatin1String(kCaseColumns) + CaseJoin(table(), QStringLiteral("[Restitution Received].[Case ID]"))
                + QStringLiteral(" WHERE [Restitution Received].[When Posted] IS NULL AND [Restitution Received].ID >= ? "
                                 "AND [Restitution Received].ID <= ? ORDER BY [Restitution Received].ID"),
            {db::Value(from), db::Value(to)});
        rows_.clear();
        std::vector<PassItem> items;
        const db::Column id(t, u"ID"), caseId(t, u"Case ID"), date(t, u"Date Received"), amount(t, u"Amount Received");
        const CaseColumns::Reader caseColumns(t);
        for (const auto& row : t.rows) {
            Restitution r{id(row), caseId(row), date(row), amount(row), caseColumns(row)};
            PassItem item;
            item.id = r.id.toLong();
            check(r, item);
            // rows_ and items grow in step, so index i means the same payment in both; the later
            // calls get nothing but such indexes.
            rows_.push_back(std::move(r));
            items.push_back(std::move(item));
        }
        // Both callbacks index rows_, so this has to wait until the loop has filled it. The second
        // one runs check again on a stored payment.
        NameClients(
            c, items, [&](size_t i) { return &rows_[i].caseColumns; }, [&](size_t i, PassItem& item) { check(rows_[i], item); });
        return items;
    }

    bool writeChunk(db::Connection& c, const std::vector<size_t>& post) override
    {
        db::Params stamp{db::Value(PostingTime()), db::Value(context_.userName)};
        // A set, so that two payments of case 7 in one chunk refresh its balance once.
        QSet<qint64> caseIds;
        for (size_t i : post) {
            stamp.push_back(rows_[i].id);
            caseIds.insert(rows_[i].caseId.toLong());
        }
        // The count has to match the number of IDs. A payment stamped meanwhile, or whose case is
        // gone, is not updated: 50 IDs with 49 changed rows answer false, before any balance is
        // touched.
        if (c.Execute(QStringLiteral("UPDATE [Restitution Received] SET [When Posted] = ?, [Posted By] = ?, [Client ID] = "
                                     "(SELECT [People ID] FROM Cases WHERE Cases.ID = [Restitution Received].[Case ID]) "
                                     "WHERE [When Posted] IS NULL AND ")
                          + QLatin1String(kRestitutionCaseStillThere) + QStringLiteral(" AND ID ") + InList(post.size()),
                      stamp)
            != qint64(post.size()))
            return false;
        db::Params cases;
        for (qint64 id : std::as_const(caseIds))
            cases.emplace_back(id);
        // nothing reads its count: it goes with the commit
        c.ExecuteWithNext(core::CaseBalanceRefresh(core::BalanceKind::Restitution, QStringLiteral("ID ") + InList(cases.size())),
                          cases);
        return true;
    }

    bool writeItem(db::Connection& c, size_t index) override
    {
        const Restitution& r = rows_[index];
        // No changed row means that the payment was stamped meanwhile or that it or its case is
        // gone; the balance is then left as it is. The client is the one read with the chunk.
        if (c.Execute(QStringLiteral("UPDATE [Restitution Received] SET [When Posted] = ?, [Posted By] = ?, [Client ID] = ? "
                                     "WHERE ID = ? AND [When Posted] IS NULL AND ")
                          + QLatin1String(kRestitutionCaseStillThere),
                      {db::Value(PostingTime()), db::Value(context_.userName), r.caseColumns.peopleId, r.id})
            == 0)
            return false;
        c.Execute(core::CaseBalanceRefresh(core::BalanceKind::Restitution, QStringLiteral("ID = ?")), {r.caseId});
        return true;
    }

    QString failureEntry(size_t index, const QString& reason) override
    {
        Restitution& r = rows_[index];
        // Has to come before the text is built, because the text takes its facts from the
        // caseColumns handed over here.
        ReadClients(context_.connection, {&r.caseColumns});
        return RestitutionEntryText(QStringLiteral("Restitution could not be posted (") + reason + QStringLiteral(")."),
                                    r.caseColumns.facts, r.amount, r.date);
    }

private:
    // Sets item.post only when every test has passed. Each refusal returns at once, so one call
    // adds at most one notice, and Null values are sorted out before they are converted.
    void check(const Restitution& r, PassItem& item) const
    {
        const db::Value& amount = r.amount;
        if (r.caseId.isNull()) {
            const QString text = amount.isNull()
                                     ? QStringLiteral("Restitution has a no payment and no case ID.")
                                     : QStringLiteral("Restitution of ") + PlainAmountText(amount.toCurrency())
                                           + QStringLiteral(" does not have a valid case ID.");
            item.notices.push_back({Notice::Kind::Box, text});
            return;
        }
        const CaseColumns& k = r.caseColumns;
        // A case with a Null client number passes this test; only a case not found or one with
        // client 0 drops out here.
        if (!k.found || (!k.peopleId.isNull() && k.peopleId.toLong() == 0))
            return;
        const db::Value& date = r.date;
        auto reject = [&](const QString& message) {
            item.notices.push_back({Notice::Kind::Entry, RestitutionEntryText(message, k.facts, amount, date)});
        };
        if (date.isNull())
            return reject(QStringLiteral("Unknown Restitution date."));
        // No extra years are given, so with 2015 to 2025 a payment of 31 December 2025 passes and
        // one of 1 January 2026 is rejected.
        if (!context_.years.contains(date.toDateTime().date().year()))
            return reject(QStringLiteral("Restitution date of ") + DefaultDateText(date) + QStringLiteral(" has a bad year."));
        item.post = true;
    }

    PostingContext& context_;
    std::vector<Restitution> rows_;
};

} // namespace

PassCounts ProcessRestitution(PostingContext& context)
{
    RestitutionPass pass(context);
    return pass.run(context);
}

} // namespace posting
