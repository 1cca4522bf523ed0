/*
 * Drives one rebuild from start to end: it takes the database-wide guard, asks whether to start,
 * continue or purge, compacts the file database and then hands a connection to the purge and to
 * ClientLoop. The loop reads clients in batches and cuts each batch into chunks, one transaction
 * per chunk, and the time a chunk took sets the size of the next. The ID of the last committed
 * client ties it together: it is the lower bound of the next batch, the content of the resume file
 * and the starting point of a continued run. So clients have to be worked in ascending ID order
 * throughout.
 */
#include "disqualifications/FullRebuild.h"

#include "core/DatabaseStructure.h"
#include "core/Session.h"
#include "disqualifications/ClientRule.h"
#include "disqualifications/FullRebuildPurge.h"
#include "disqualifications/ProgressWindow.h"
#include "disqualifications/ResumeFile.h"
#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"
#include "platform/db/RunGuard.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QElapsedTimer>
#include <QFile>

#include <algorithm>

#include <optional>

namespace disqualifications {

namespace {

using Outcome = FullRebuildOutcome;

// 64 * 1024 KiB is 64 MiB; set each time the rebuild's connection is opened.
constexpr int kRebuildPageCacheKib = 64 * 1024;

// The icon is combined with the Yes/No flag; an answer other than Yes counts as No.
bool yes(const QString& prompt, int icon = 0) { return ui::MsgBox(prompt, ui::vbYesNo | icon) == ui::vbYes; }

// The questions before the run: false when it does not start. resumeFrom
// gets the client ID of an interrupted run that is to be continued.
bool askToStart(const FullRebuildOptions& o, std::optional<int>& resumeFrom, bool& purge, Outcome& outcome)
{
    const core::Session& s = core::session();
    // Declined stands for every early return below except the waiting list's, which sets Refused.
    outcome = Outcome::Declined;
    if (o.waitingListShown && s.IsAccess) {
        ui::MsgBox(QStringLiteral("You must first turn off the 'Use Waiting List' feature in Administration|Application "
                                  "Setup|Options and restart Corvane before using this function.\r\rYou can turn the "
                                  "feature back on when this option is finished."),
                   ui::vbOKOnly | ui::vbCritical);
        outcome = Outcome::Refused;
        return false;
    }
    if (!yes(QStringLiteral("This option will take a while to run. While it is running, you will not be able use "
                            "Corvane.\r\rAre you sure you wish to continue?")))
        return false;
    const QString path = ResumeFilePath();
    if (QFile::exists(path)) {
        // An existing file whose content is not a client ID leaves resumeFrom empty. The run can
        // then only start afresh, and the file is removed once the person agrees to that; on No it
        // stays for the next attempt.
        resumeFrom = ReadResumeFile(path);
        if (!resumeFrom) {
            if (!yes(QStringLiteral("Previous rebuild appears to have been interrupted, but the file %1 does not hold "
                                    "the ID of a client.\r\rStart a new rebuild?")
                         .arg(path),
                     ui::vbExclamation))
                return false;
            QFile::remove(path);
        } else if (!yes(QStringLiteral("Previous rebuild appears to have been interrupted.\r\rContinue that rebuild?"))) {
            // No to continuing means a new run from the first client, not an end: the old point
            // goes and resumeFrom is emptied, which also brings up the purge question below.
            QFile::remove(path);
            resumeFrom.reset();
        }
    }
    // A continued run is never offered the purge. The clients up to the resume point already have
    // their new automatic rows; a purge would delete those too, and the loop, which starts above
    // that point, would not add them again.
    purge = !resumeFrom
        && yes(QStringLiteral("Do you want to delete all the old automatic disqualifications prior to rebuilding them?"));
    return true;
}

// Keeps a Null name apart from an empty one in the progress text.
QString nameOrNull(const db::Value& v) { return v.isNull() ? QStringLiteral("{Null}") : v.toString(); }

// Works the clients chunk by chunk and keeps the totals and the last committed ID between chunks.
// It holds references to the connection, options and progress, so these must outlive it.
class ClientLoop {
public:
    ClientLoop(db::Connection& c, const FullRebuildOptions& o, const Progress& p, bool skipRemoval)
        : c_(c), o_(o), p_(p)
    {
        rule_.skipRemoval = skipRemoval;
        rule_.limits = o.limits;
        rule_.fault = o.fault;
        rule_.afterLook = o.afterLook;
        // The batch is only how many clients are read at once; transactions are sized separately,
        // by clients_.
        batch_ = o.clientBatch > 0 ? o.clientBatch : core::session().IsAccess ? 8000 : 25000;
        // Starts with one checkpoint interval per transaction and may grow to 16 of them: with an
        // interval of 250, from 250 to 4000 clients.
        clients_ = o.checkpointInterval;
        mostClients_ = o.checkpointInterval * kMostCheckpointsPerTransaction;
    }

    // Works every client above `after` (all when none); false when stopped.
    bool run(std::optional<int> after)
    {
        lastCommitted_ = after;
        bool first = true;
        for (;;) {
            // Each batch starts above the last committed client, so no position has to be kept in
            // the table while transactions change the database. On a continued run the first batch
            // starts above the resume point.
            const db::ResultTable batch = readBatch(lastCommitted_);
            if (batch.rows.empty())
                return true;
            if (first)
                p_.setStep(QStringLiteral("Processing clients..."));
            first = false;
            std::size_t at = 0;
            while (at < batch.rows.size()) {
                // a transaction ends at a checkpoint (or the batch's end)
                const std::size_t toCheckpoint = std::size_t(clients_) - std::size_t(processed_ % o_.checkpointInterval);
                // Brings processed_ back to a multiple of the interval after a batch that ended
                // between checkpoints. With batches of 100 and an interval of 250, the chunks are
                // 100, 100 and 50: after 200 clients, toCheckpoint is 250 - 200 = 50, and the
                // third chunk lands on 250. As clients_ is at least one interval and the remainder
                // is below it, n is never 0.
                const std::size_t n = std::min(toCheckpoint, batch.rows.size() - at);
                const qint64 ms = runChunk(batch, at, n);
                if (ms < 0)
                    return false;
                at += n;
                // A chunk cut short by the end of the batch does not resize the next one: its time
                // says little about a transaction of full size.
                if (o_.transactionTargetMs > 0 && n == toCheckpoint)
                    clients_ = detail::nextTransactionClients(clients_, ms, o_.checkpointInterval, o_.transactionTargetMs,
                                                              mostClients_);
            }
            // Fewer rows than asked for means that the table has no more clients, which saves a
            // last query. When the count is an exact multiple of the batch, the empty read above
            // ends the loop instead.
            if (int(batch.rows.size()) < batch_)
                return true;
        }
    }

    long long processed() const { return processed_; }
    long long held() const { return held_; }
    std::optional<int> lastCommitted() const { return lastCommitted_; }
    qint64 longestTransactionMs() const { return longestMs_; }

private:
    db::ResultTable readBatch(std::optional<int> after)
    {
        const core::Session& s = core::session();
        QString sql = QStringLiteral("SELECT TOP %1 ID, [Last Name], [First Name] FROM Clients WHERE Deceased = %2 AND "
                                     "Archived = %2")
                          .arg(batch_)
                          .arg(s.SQLFalse);
        db::Params params;
        if (after) {
            // The bound is left out on a new run, so that the first batch starts at the lowest ID
            // whatever it is.
            sql += QStringLiteral(" AND [ID] > ?");
            params.push_back(db::Value(*after));
        }
        // The order is what makes the last ID of a chunk a valid resume point: every selected
        // client at or below it has been worked.
        return c_.Query(sql + QStringLiteral(" ORDER BY [ID]"), params);
    }

    // One transaction; answers how long it took, -1 when it failed.
    qint64 runChunk(const db::ResultTable& batch, std::size_t at, std::size_t n)
    {
        const db::Column id(batch, u"ID"), last(batch, u"Last Name"), first(batch, u"First Name");
        std::vector<int> ids;
        for (std::size_t i = at; i < at + n; ++i)
            ids.push_back(id(batch.rows[i]).toInt());
        QElapsedTimer timer;
        timer.start();
        // The rule gets an empty Progress, so the only texts during a chunk are the client names
        // set here. The callback's index counts within the chunk, hence at + i to find the row in
        // the batch.
        const RuleResult r = detail::rebuildClients(c_, ids, rule_, Progress{}, [&](std::size_t i) {
            const auto& row = batch.rows[at + i];
            p_.setStep(QStringLiteral("Processing: %1, %2 (%3)")
                           .arg(nameOrNull(last(row)), nameOrNull(first(row)))
                           .arg(id(row).toInt()));
            p_.letThrough();
        });
        const qint64 ms = timer.elapsed();
        // Taken before the result is looked at, so a failed transaction counts towards the longest
        // too.
        longestMs_ = std::max(longestMs_, ms);
        if (!r) {
            stop(r);
            return -1;
        }
        // The totals and the last ID move only after success; a failed chunk leaves them at the
        // chunk before, which is what stop() writes to the resume file.
        processed_ += static_cast<long long>(n);
        held_ += r.held;
        lastCommitted_ = ids.back();
        // A chunk that ends between checkpoints writes no point. A run broken off there goes back
        // to the previous checkpoint and works a few clients again, which replaces their automatic
        // rows.
        if (processed_ % o_.checkpointInterval == 0) {
            WriteResumeFile(ResumeFilePath(), *lastCommitted_);
            p_.setCaption(QStringLiteral("Processed %1 clients.").arg(processed_));
        }
        p_.letThrough();
        return ms;
    }

    // The run ends after a failed transaction: the resume file holds the last
    // committed client, so that the run can be continued.
    void stop(const RuleResult& r)
    {
        // With nothing committed and no point to continue from there is no ID to write. On a
        // continued run lastCommitted_ starts as the old point, so that is kept.
        if (lastCommitted_)
            WriteResumeFile(ResumeFilePath(), *lastCommitted_);
        QString left;
        // The count is an extra: if the database fails here as well, the message goes out without
        // it.
        try {
            const core::Session& s = core::session();
            const qint64 remaining =
                c_.QueryValue(QStringLiteral("SELECT COUNT(*) FROM Clients WHERE Deceased = %1 AND Archived = %1 AND "
                                             "[ID] > ?")
                                  .arg(s.SQLFalse),
                              {db::Value(lastCommitted_.value_or(-1))})
                    .toLong();
            left = QStringLiteral(" %1 clients remain to be processed.").arg(remaining);
        } catch (const db::DbError&) {
        }
        ui::MsgBox(QStringLiteral("Error %1\r%2\r\rThe rebuild was stopped; the clients of the failed step were left as "
                                  "they were.%3 Run Rebuild Disqualifications again to continue.")
                       .arg(r.errorNumber)
                       .arg(r.description, left),
                   ui::vbOKOnly | ui::vbExclamation);
    }

    db::Connection& c_;
    const FullRebuildOptions& o_;
    const Progress& p_;
    ClientRebuildOptions rule_;
    int batch_ = 8000;
    int clients_ = 250;     // of the next transaction
    int mostClients_ = 250; // of any transaction
    long long processed_ = 0;
    long long held_ = 0;
    qint64 longestMs_ = 0;
    std::optional<int> lastCommitted_;
};

} // namespace

namespace detail {

int nextTransactionClients(int clients, qint64 elapsedMs, int interval, int targetMs, int most)
{
    // An interval below 1 would divide by zero below. The upper bound is cut to whole intervals,
    // at least one: 900 with an interval of 250 becomes 750.
    interval = std::max(interval, 1);
    most = std::max(most / interval, 1) * interval;
    // With a target of 200 ms, 201 ms halves, 99 ms doubles, and 100 to 200 ms keeps the size, so
    // that it does not swing at every transaction. Halving works in whole intervals: 750 clients
    // are 3 intervals, 3 / 2 is 1, so 250 follow. One interval halves to 0 and is raised to 250
    // again by the clamp.
    if (elapsedMs > targetMs)
        clients = clients / interval / 2 * interval;
    else if (elapsedMs * 2 < targetMs)
        clients *= 2;
    return std::clamp(clients / interval * interval, interval, most);
}

} // namespace detail

FullRebuildResult RunFullRebuild(const FullRebuildOptions& o, const Progress& p)
{
    FullRebuildResult result;
    const core::Session& s = core::session();
    // one full rebuild at a time on a database, whichever workstation starts
    // it; taken before the questions, which look at the running one's resume file
    db::RunGuard alone;
    try {
        if (!alone.take(s.MainConnectionString, QStringLiteral("Rebuild Disqualifications"))) {
            ui::MsgBox(QStringLiteral("Disqualifications are being rebuilt on another workstation. Try again when that "
                                      "rebuild has finished."),
                       ui::vbOKOnly | ui::vbInformation);
            result.outcome = Outcome::Refused;
            return result;
        }
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Error %1\r%2\r\rThe rebuild was stopped.").arg(e.number()).arg(e.description()),
                   ui::vbOKOnly | ui::vbExclamation);
        result.outcome = Outcome::Stopped;
        return result;
    }
    std::optional<int> resumeFrom;
    bool purge = false;
    if (!askToStart(o, resumeFrom, purge, result.outcome))
        return result;
    // Does nothing on the server. The file database is compacted only while this run's own
    // connection is closed: before it is opened, after the purge and at the end.
    const auto compact = [&] {
        if (!s.IsAccess)
            return;
        p.setStep(QStringLiteral("Compacting Database..."));
        if (o.compact)
            o.compact();
        else
            core::CompactJetDatabase(s.MainDatabaseFile, QStringLiteral("CV"), false);
    };
    ui::WaitCursor hourglass;
    p.setCaption(QStringLiteral("Rebuilding Disqualifications"));
    compact();
    // From here on every early return means an error that has been told; only the last lines
    // change this to Finished.
    result.outcome = Outcome::Stopped;
    db::Connection c;
    // Used again after the compaction in the middle, so that the reopened connection gets the same
    // settings as the first.
    const auto open = [&] {
        c.Open(s.MainConnectionString);
        c.SetBatchMode(true);
        // a transaction of clients whose rows lie all over the table touches
        // thousands of pages of the table and its indexes: kept in the cache
        // they are read once, not again at every transaction
        c.SetPageCacheKib(kRebuildPageCacheKib);
    };
    try {
        open();
        bool removalDone = false;
        if (purge) {
            const PurgeResult purged = PurgeAutomaticEntries(c, o, p);
            result.entriesPurged = purged.removed;
            result.longestTransactionMs = purged.longestTransactionMs;
            if (purged.stopped)
                return result;
            // Only a purge that left no row lets the loop skip each client's own removal. If rows
            // were held elsewhere, every client looks for its old rows again, as it also does when
            // no purge was asked for.
            removalDone = purged.complete;
        }
        if (s.IsAccess) {
            c.Close();
            compact();
            open();
        }
        p.setStep(QStringLiteral("Retrieving Clients to Process..."));
        ClientLoop loop(c, o, p, removalDone);
        const bool finished = loop.run(resumeFrom);
        result.clientsProcessed = loop.processed();
        result.entriesHeld = loop.held();
        result.longestTransactionMs = std::max(result.longestTransactionMs, loop.longestTransactionMs());
        if (!finished)
            return result;
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Error %1\r%2\r\rThe rebuild was stopped.").arg(e.number()).arg(e.description()),
                   ui::vbOKOnly | ui::vbExclamation);
        return result;
    }
    // Removed only when every client is done; on the returns above the file stays, and the next
    // start offers to continue from it.
    QFile::remove(ResumeFilePath());
    c.Close();
    compact();
    result.outcome = Outcome::Finished;
    ReportEntriesLeftHeld(result.entriesHeld);
    return result;
}

} // namespace disqualifications
