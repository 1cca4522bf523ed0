/*
 * Posts the unposted fee payments in chunks. Reading a chunk fills payments_ and a parallel list
 * of items, and check decides which of them may post. The chosen ones are written together by
 * writeChunk or singly by writeItem, both of which take positions in the last chunk read, so the
 * two lists must stay in step. Both writes stamp first, then add to the receipt rows, then refresh
 * the fee balance: the stamp finds only unposted payments, which keeps an amount from being added
 * twice.
 */
#include "posting/PaymentPosting.h"

#include "posting/CaseColumns.h"
#include "posting/FigurePass.h"
#include "posting/KeyLookups.h"

#include "core/CaseTotals.h"

#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"

#include <QSet>

namespace posting {

namespace {

// A payment whose case went meanwhile is left alone (stamped only while its case is there).
const char* const kCaseStillThere = "EXISTS (SELECT 1 FROM Cases WHERE Cases.ID = [Payments Received].[Case ID])";

// The key is filled only for a payment that passed check; otherwise it stays empty.
struct Payment {
    db::Value id, caseId, date, amount, createdBy;
    CaseColumns caseColumns;
    DailyReceiptKey key;
};

class PaymentPass : public FigurePass {
public:
    explicit PaymentPass(PostingContext& context)
        : FigurePass(QStringLiteral("[Daily Receipts]"),
                     {QStringLiteral("Date"), QStringLiteral("Payment Type"), QStringLiteral("User")},
                     [](const db::NamedRow& row) {
                         // Folds a stored receipt row exactly as a payment's key is folded. If the
                         // two differed, the row would count as unknown and writeChunk would
                         // insert a second one for the same key.
                         return std::optional(
                             DailyReceiptKey{row[u"Date"].toDateTime(), row[u"Payment Type"], row[u"User"].toString()}.folded());
                     }),
          context_(context)
    {
        loadFigures(context.connection);
    }

protected:
    QString table() const override { return QStringLiteral("[Payments Received]"); }
    // The chunk query and both stamps repeat this test, so a change here must be made there too.
    QString pendingCondition() const override { return QStringLiteral("[When Posted] IS NULL"); }

    // Both ends of the ID range are included, so a following chunk has to start past the last ID
    // read. The ordering makes TOP take the lowest IDs of the range.
    std::vector<PassItem> readChunk(db::Connection& c, qint64 from, qint64 to, int limit) override
    {
        const db::ResultTable t = c.Query(
            QStringLiteral("SELECT TOP %1 [Payments Received].ID, [Payments Received].[Case ID], [Payments Received].[Payment Date], "
                           "[Payments Received].[Payment Amount], [Payments Received].[Created By]")
                    .arg(limit)
                + QLatin1String(kCaseColumns) + CaseJoin(table(), QStringLiteral("[Payments Received].[Case ID]"))
                + QStringLiteral(" WHERE [Payments Received].[When Posted] IS NULL AND [Payments Received].ID >= ? "
                                 "AND [Payments Received].ID <= ? ORDER BY [Payments Received].ID"),
            {db::Value(from), db::Value(to)});
        payments_.clear();
        std::vector<PassItem> items;
        const db::Column id(t, u"ID"), caseId(t, u"Case ID"), date(t, u"Payment Date"), amount(t, u"Payment Amount"),
            createdBy(t, u"Created By");
        const CaseColumns::Reader caseColumns(t);
        for (const auto& row : t.rows) {
            Payment p{id(row), caseId(row), date(row), amount(row), createdBy(row), caseColumns(row), {}};
            PassItem item;
            item.id = p.id.toLong();
            check(p, item);
            // Comes after check, which rejects a Null date, so that no key is built without one.
            if (item.post)
                p.key = DailyReceiptKey::forPayment(p.date, p.caseColumns.caseType, p.createdBy);
            payments_.push_back(std::move(p));
            items.push_back(std::move(item));
        }
        // The callbacks use one index for both lists, which works because the loop above adds to
        // both for each row.
        NameClients(
            c, items, [&](size_t i) { return &payments_[i].caseColumns; },
            [&](size_t i, PassItem& item) { check(payments_[i], item); });
        return items;
    }

    // Takes the chosen payments as a whole. False can come after the stamp has already run, so the
    // caller must undo the transaction before it writes these payments another way.
    bool writeChunk(db::Connection& c, const std::vector<size_t>& post) override
    {
        const QDateTime now = PostingTime();
        // The values follow the order of the placeholders: time, user, then one ID per payment, so
        // three payments make five values.
        db::Params stamp{db::Value(now), db::Value(context_.userName)};
        QSet<qint64> caseIds;
        for (size_t i : post) {
            stamp.push_back(payments_[i].id);
            // A set, so a case with several payments in the chunk is refreshed once.
            caseIds.insert(payments_[i].caseId.toLong());
        }
        const long long stamped = c.Execute(
            QStringLiteral("UPDATE [Payments Received] SET [When Posted] = ?, [Posted By] = ?, [Client ID] = "
                           "(SELECT [People ID] FROM Cases WHERE Cases.ID = [Payments Received].[Case ID]) "
                           "WHERE [When Posted] IS NULL AND ") + QLatin1String(kCaseStillThere) + QStringLiteral(" AND ID ")
                + InList(post.size()),
            stamp);
        // Fewer rows than asked means that a payment was posted or its case went after the read:
        // with 50 IDs and 49 rows stamped, no amount may be added, since the count does not tell
        // which one is missing.
        if (stamped != qint64(post.size()))
            return false;
        if (!addToReceipts(c, post))
            return false;
        db::Params cases;
        for (qint64 id : std::as_const(caseIds))
            cases.emplace_back(id);
        // nothing reads its count: it goes with the commit
        c.ExecuteWithNext(core::CaseBalanceRefresh(core::BalanceKind::Fee, QStringLiteral("ID ") + InList(cases.size())), cases);
        return true;
    }

    // False means the stamp matched no row, and then nothing was written.
    bool writeItem(db::Connection& c, size_t index) override
    {
        const Payment& p = payments_[index];
        if (c.Execute(QStringLiteral("UPDATE [Payments Received] SET [When Posted] = ?, [Posted By] = ?, [Client ID] = ? "
                                     "WHERE ID = ? AND [When Posted] IS NULL AND ")
                          + QLatin1String(kCaseStillThere),
                      {db::Value(PostingTime()), db::Value(context_.userName), p.caseColumns.peopleId, p.id})
            == 0)
            return false;
        const QString folded = p.key.folded();
        // Asks the table, not the kept map, so the row is found even when the map does not know it
        // or holds an ID that is gone.
        if (const std::optional<qint64> id = FindDailyReceipt(c, p.key)) {
            c.Execute(QStringLiteral("UPDATE [Daily Receipts] SET Amount = Amount + ? WHERE ID = ?"), {p.amount, db::Value(*id)});
            // Pending until the commit, so a rollback leaves no ID behind that the map would
            // wrongly trust.
            figures_.addPending(folded, *id);
        } else {
            c.Execute(QStringLiteral("INSERT INTO [Daily Receipts] ([Date], [Payment Type], [User], Amount) VALUES (?, ?, ?, ?)"),
                      {db::Value(p.key.date), p.key.caseType, db::Value(p.key.user), p.amount});
            // Must be read before the balance refresh below runs another statement on this
            // connection.
            figures_.addPending(folded, c.LastInsertId());
        }
        c.Execute(core::CaseBalanceRefresh(core::BalanceKind::Fee, QStringLiteral("ID = ?")), {p.caseId});
        return true;
    }

    QString failureEntry(size_t index, const QString& reason) override
    {
        Payment& p = payments_[index];
        // Has to come before the text is built, which takes the case's facts from the same
        // caseColumns.
        ReadClients(context_.connection, {&p.caseColumns});
        return PaymentEntryText(QStringLiteral("Payment could not be posted (") + reason + QStringLiteral(")."),
                                p.caseColumns.facts, p.amount, p.date);
    }

private:
    // The first failing test decides, so a payment gets one entry at most: without date and amount
    // it reports only the date. The post flag is set at the very end, past every rejection.
    void check(const Payment& p, PassItem& item) const
    {
        const CaseColumns& k = p.caseColumns;
        // Only a client of 0 stops the payment here; a Null one goes on to the tests below.
        if (!k.found || (!k.peopleId.isNull() && k.peopleId.toLong() == 0))
            return; // no case, or a case without a client: left for a later run, without an entry
        const db::Value& date = p.date;
        auto reject = [&](const QString& message) {
            item.notices.push_back({Notice::Kind::Entry, PaymentEntryText(message, k.facts, p.amount, date)});
        };
        if (date.isNull())
            return reject(QStringLiteral("Unknown Payment date."));
        // Needs the Null test above, as the year is taken from the date.
        if (!context_.years.contains(date.toDateTime().date().year()))
            return reject(QStringLiteral("Payment date of ") + DefaultDateText(date) + QStringLiteral(" has a bad year."));
        if (p.amount.isNull())
            return reject(QStringLiteral("Unknown Payment amount."));
        item.post = true;
    }

    // Adds the amounts of the chunk's payments to their receipt rows, making
    // the rows of new keys; false when a known row is gone.
    bool addToReceipts(db::Connection& c, const std::vector<size_t>& post)
    {
        // The key points into payments_, which must not change while totals are in use. An ID of
        // -1 marks a key without a known row.
        struct Total {
            const DailyReceiptKey* key;
            db::Currency amount;
            qint64 id;
        };
        std::vector<Total> totals;
        // Maps a folded key to its position in totals; a position stays valid when the vector
        // grows. Payments of 20, 30 and 5, the first and last with the same key, give totals of 25
        // and 30 at positions 0 and 1.
        QHash<QString, size_t> byKey;
        for (size_t i : post) {
            const Payment& p = payments_[i];
            const QString folded = p.key.folded();
            auto it = byKey.constFind(folded);
            if (it == byKey.constEnd()) {
                it = byKey.insert(folded, totals.size());
                totals.push_back({&p.key, db::Currency(), figures_.find(folded)});
            }
            totals[*it].amount += p.amount.toCurrency();
        }
        std::vector<db::Params> inserts;
        std::vector<std::pair<qint64, db::Value>> amounts;
        db::Params updatedIds;
        for (const Total& t : totals) {
            if (t.id >= 0) {
                amounts.emplace_back(t.id, db::Value(t.amount));
                updatedIds.emplace_back(t.id);
            } else {
                inserts.push_back({db::Value(t.key->date), t.key->caseType, db::Value(t.key->user), db::Value(t.amount)});
            }
        }
        if (!updatedIds.empty()) {
            // one statement for every known row; its count tells a row gone meanwhile
            db::Params params;
            // ValueByIds puts its own values into params first; the IDs of the IN list are
            // appended after them, as their placeholders come later in the text.
            const QString sql = QStringLiteral("UPDATE [Daily Receipts] SET Amount = Amount + ") + ValueByIds(amounts, params)
                                + QStringLiteral(" WHERE ID ") + InList(updatedIds.size());
            params.insert(params.end(), updatedIds.begin(), updatedIds.end());
            if (c.Execute(sql, params) != qint64(updatedIds.size())) {
                // The count does not tell which row is gone, so every known key of the chunk is
                // forgotten. writeItem looks the rows up in the table and records them again.
                for (const Total& t : totals)
                    if (t.id >= 0)
                        figures_.forget(t.key->folded());
                return false;
            }
        }
        // Runs after the update, so no new row has been made when a known one turns out to be
        // gone.
        insertFigures(
            c, QStringLiteral("INSERT INTO [Daily Receipts] ([Date], [Payment Type], [User], Amount) VALUES (?, ?, ?, ?)"),
            inserts);
        return true;
    }

    PostingContext& context_;
    std::vector<Payment> payments_;
};

} // namespace

// The pass loads the receipt rows when it is built, so any clearing of them must be finished
// before this call.
PassCounts ProcessPayments(PostingContext& context)
{
    PaymentPass pass(context);
    return pass.run(context);
}

} // namespace posting
