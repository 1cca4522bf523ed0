/*
 * Drives a posting pass over the pending items of one table, while the derived class supplies the
 * reading, checking and writing. The run fixes an ID range, then for each chunk reads it, takes
 * out held items, and tries one write for the rest before falling back to single writes. Outcomes
 * are recorded on the chunk's items and reported after its transactions have ended. The derived
 * class is told of commits and rollbacks, so that its key maps follow what the database really
 * holds.
 */
#include "posting/ItemPass.h"

#include "core/HeldRows.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/NamedRow.h"
#include "platform/ui/MsgBox.h"
#include "posting/PostingErrors.h"
#include "posting/Transactions.h"

#include <algorithm>

namespace posting {

namespace {

QString reasonText(const db::DbError& e)
{
    return QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral(": ") + e.description();
}

} // namespace

QString InList(size_t count)
{
    // A count of 0 would give "IN ()", which is not valid SQL, so callers check for an empty list
    // first.
    QString s = QStringLiteral("IN (");
    s.reserve(qsizetype(5 + count * 3));
    for (size_t i = 0; i < count; ++i)
        s += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return s + u')';
}

QString ValueByIds(const std::vector<std::pair<qint64, db::Value>>& values, db::Params& params)
{
    // IDs 1 and 3 taking A and ID 2 taking B give "CASE WHEN ID IN (?, ?) THEN ? WHEN ID IN (?)
    // THEN ? END" with the parameters 1, 3, A, 2, B. There is no ELSE, so a row not listed would
    // get NULL: the statement's WHERE must keep to these IDs. At least one value is needed.
    std::vector<std::pair<db::Value, db::Params>> arms; // a value and the IDs that take it
    for (const auto& [id, value] : values) {
        auto arm = std::find_if(arms.begin(), arms.end(), [&](const auto& a) { return a.first == value; });
        if (arm == arms.end())
            arm = arms.insert(arms.end(), {value, {}});
        arm->second.emplace_back(id);
    }
    QString s = QStringLiteral("CASE");
    for (auto& [value, ids] : arms) {
        s += QStringLiteral(" WHEN ID ") + InList(ids.size()) + QStringLiteral(" THEN ?");
        params.insert(params.end(), ids.begin(), ids.end());
        params.push_back(value);
    }
    return s + QStringLiteral(" END");
}

QDateTime PostingTime()
{
    const QDateTime now = platform::clock().now();
    return now.addMSecs(-now.time().msec());
}

db::ReadAheadStatement ItemPass::pendingRead() const
{
    // An aggregate without grouping returns one row even when nothing is pending; the count is
    // then 0 and both IDs are Null.
    return {QStringLiteral("SELECT COUNT(*) AS Pending, MIN(ID) AS First_ID, MAX(ID) AS Last_ID FROM ") + table()
                + QStringLiteral(" WHERE ") + pendingCondition(),
            {}};
}

PassCounts ItemPass::run(PostingContext& context)
{
    PassCounts counts;
    db::Connection& c = context.connection;
    const db::ResultTable pending = c.Query(pendingRead().sql);
    const db::NamedRow range(pending, 0);
    counts.found = long(range[u"Pending"].toLong());
    if (counts.found == 0)
        return counts;
    qint64 from = range[u"First_ID"].toLong();
    // The upper bound is taken once, so items added above it during the run wait for the next one.
    const qint64 to = range[u"Last_ID"].toLong();
    context.feedback.show(counts.found);
    while (from <= to) {
        {
            // The block ends the guard's scope before the report, whose message boxes would
            // otherwise wait on an open transaction.
            TransactionGuard guard(c);
            c.BeginTransaction();
            items_ = readChunk(c, from, to, ChunkSize);
            if (items_.empty())
                break;
            // Moving past the last ID read, rather than asking again for what is pending, is what
            // ends the loop: rejected, held and failed items stay unposted and would otherwise
            // come back in every chunk.
            from = items_.back().id + 1;
            leaveOutHeld(c);
            writeChunkOrItems(c);
        }
        report(context);
        counts.processed += long(items_.size());
        for (const PassItem& item : items_) {
            counts.posted += item.posted ? 1 : 0;
            counts.held += item.held ? 1 : 0;
        }
        context.feedback.step(counts.processed);
    }
    items_.clear();
    context.feedback.hide();
    return counts;
}

// The lock lookup is given the bare name: "[Work Schedules]" becomes "Work Schedules".
QString ItemPass::lockName() const
{
    QString name = table();
    if (name.startsWith(u'[') && name.endsWith(u']'))
        name = name.mid(1, name.size() - 2);
    return name;
}

void ItemPass::leaveOutHeld(db::Connection& c)
{
    // every item of the chunk, whatever its checks said: what a window
    // elsewhere holds may still be being typed (a new payment, no date yet)
    db::Params ids;
    for (const PassItem& item : items_)
        ids.emplace_back(item.id);
    if (ids.empty())
        return;
    const core::HeldRows rows = core::FindHeldRows(
        c, {lockName(), QStringLiteral("ID ") + InList(ids.size()) + QStringLiteral(" AND ") + pendingCondition(), ids, {}});
    for (PassItem& item : items_)
        if (rows.isHeld(item.id)) {
            // With this flag down, the item is in neither the chunk's write nor the single writes.
            item.post = false;
            item.held = true;
            item.notices.clear(); // its checks' rejections are not its own yet
        }
}

bool ItemPass::heldNow(db::Connection& c, qint64 id)
{
    return core::FindHeldRows(c, {lockName(), QStringLiteral("ID = ? AND ") + pendingCondition(), {db::Value(id)}, {}}).any();
}

void ItemPass::writeChunkOrItems(db::Connection& c)
{
    std::vector<size_t> post;
    for (size_t i = 0; i < items_.size(); ++i)
        if (items_[i].post)
            post.push_back(i);
    if (post.empty()) {
        c.RollbackTransaction(); // only read
        return;
    }
    bool written = false;
    try {
        // The commit is inside the try, so a failing commit also leads to the single writes.
        written = writeChunk(c, post);
        if (written)
            c.CommitTransaction();
    } catch (const db::DbError&) {
        written = false;
    }
    if (written) {
        committed();
        for (size_t i : post)
            items_[i].posted = true;
        return;
    }
    // The failure may already have ended the transaction, so it is rolled back only if still open.
    // This must come before the single writes, which start transactions of their own.
    if (c.InTransaction())
        c.RollbackTransaction();
    rolledBack();
    for (size_t i : post)
        writeOne(c, i);
}

void ItemPass::writeOne(db::Connection& c, size_t index)
{
    bool posted = false;
    std::optional<db::DbError> failure;
    const core::RetryOutcome outcome = RetriedTransaction(
        c,
        [&] {
            rolledBack(); // what an attempt before this one added
            // An earlier attempt may have set this before its transaction failed.
            posted = false;
            // the chunk's look is gone with its transaction: looked at again
            items_[index].held = heldNow(c, items_[index].id);
            if (!items_[index].held)
                posted = writeItem(c, index);
            return posted;
        },
        failure);
    // Done without a post means that the item was held or left alone by the write; it gets no
    // failure entry, and its pending keys are dropped.
    if (outcome == core::RetryOutcome::Done) {
        if (posted) {
            committed();
            items_[index].posted = true;
        } else {
            rolledBack();
        }
        return;
    }
    rolledBack();
    items_[index].failure = failureEntry(index, failure ? reasonText(*failure) : QStringLiteral("the write was given up"));
    // a connection that no longer answers is no item's fault: the pass ends
    c.QueryValue(QStringLiteral("SELECT COUNT(*) FROM ") + table() + QStringLiteral(" WHERE ID = ?"),
                 {db::Value(items_[index].id)});
}

void ItemPass::report(PostingContext& context)
{
    auto show = [&](const Notice& n) {
        if (n.kind == Notice::Kind::Entry)
            context.errors.report(n.text);
        else
            ui::MsgBox(n.text, ui::vbOKOnly | ui::vbInformation);
    };
    for (const PassItem& item : items_) {
        // Rejections come first, then the messages that are true only once the item is committed,
        // then a failed write or a hold.
        for (const Notice& n : item.notices)
            show(n);
        if (item.posted)
            for (const Notice& n : item.postedNotices)
                show(n);
        if (item.failure)
            context.errors.report(*item.failure);
        if (item.held)
            context.errors.note(failureEntry(size_t(&item - items_.data()),
                                             QStringLiteral("it is open in a window elsewhere; it is left for the next run")));
    }
}

} // namespace posting
