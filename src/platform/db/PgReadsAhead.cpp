// The PostgreSQL engine: reads sent ahead without waiting, and a checkout's answers among them.
#include "platform/db/LayerSettings.h"
#include "platform/db/PgBackend.h"

#include <QHash>

#include <algorithm>

namespace db::detail {

// Each read is sent with a sync of its own: one that fails aborts only
// itself. A text new to the session is prepared in the same exchange.
// Reads sent before and not yet taken stay, when this program wrote
// nothing since: these go after them.
void PgBackend::sendReadsAhead(const std::vector<AheadRead>& reads)
{
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK || inTx_ || openCursors_ > 0 || resetInFlight_ || reads.empty())
        return;
    // stale reads are dropped; answers still on their way that no reader
    // asks for (a checkout's, a setting's) are not waited for: these go after them
    const bool allTaken = std::all_of(readsAhead_.begin(), readsAhead_.end(), [](const ReadAhead& x) { return x.taken; });
    if ((!allTaken && shared().writeGeneration != readsWriteGeneration_) || (allTaken && readsArrived_ >= readsAhead_.size()))
        dropReadsAhead();
    // a schema change made through this program since: the prepared texts
    // are dropped on the server first, which pipeline mode would not
    // allow: answers still on their way are taken in before
    if (preparedGeneration_ != shared().generation) {
        if (!prepared_.isEmpty())
            collectAhead();
        dropStalePrepared();
    }
    const bool onTheirWay = readsInPipeline_;
    if (!onTheirWay && PQenterPipelineMode(conn_) != 1)
        return;
    const size_t before = readsAhead_.size();
    queueReads(reads);
    if (readsAhead_.size() == before) {
        if (!onTheirWay)
            PQexitPipelineMode(conn_);
        return;
    }
    ++layerCounters().roundTrips;
    gateUncounted_ = false; // waited for with these
    readsInPipeline_ = true;
    readsWriteGeneration_ = shared().writeGeneration;
}

// Inside a transaction: the reads go right after its COMMIT, in the
// COMMIT's exchange; a rollback drops them. Outside one they are sent now.
void PgBackend::readAfterCommit(const std::vector<AheadRead>& reads)
{
    if (!inTx_) {
        sendReadsAhead(reads);
        return;
    }
    afterCommit_ = reads;
}

// Sends the reads into the pipeline (the connection is in pipeline mode),
// each with its sync, and notes them in readsAhead_.
void PgBackend::queueReads(const std::vector<AheadRead>& reads)
{
    Q_ASSERT(preparedGeneration_ == shared().generation); // stale texts dropped before pipeline mode
    QHash<QByteArray, QByteArray> preparing; // typed keys prepared in this exchange
    // reads that fit one plan run under auto: set where that changes,
    // each setting with a sync of its own (never skipped by a failed read)
    bool autoPlans = false;
    auto setPlans = [&](bool toAuto) {
        ReadAhead setting;
        setting.taken = true; // never a read's answer
        setting.plansBack = !toAuto;
        const bool sent = sendPlain(toAuto ? kGenericPlans : kCustomPlans) == 1 && PQpipelineSync(conn_) == 1;
        readsAhead_.push_back(std::move(setting));
        autoPlans = toAuto;
        return sent;
    };
    size_t sentReads = 0;
    for (const AheadRead& read : reads) {
        const QByteArray text = read.sql.toUtf8();
        if (int(read.params.size()) != read.parameterCount || !text.startsWith("SELECT "))
            continue;
        Bound b;
        try {
            b = bindAll(read.params, true);
        } catch (const DbError&) {
            continue; // refused when it runs
        }
        const QByteArray key = typedKey(text, b);
        ReadAhead entry;
        entry.key = aheadKey(key, b);
        QByteArray name = prepared_.value(key, preparing.value(key));
        if (name.isEmpty() && !refused_.contains(key) && prepared_.size() + preparing.size() < kMostPrepared) {
            name = entry.prepareName = "corvane_p" + QByteArray::number(++preparedCount_);
            entry.preparedKey = key;
        }
        // an unprepared text is planned for its values whatever the
        // setting, one without parameters once whatever it is
        const bool fits = !name.isEmpty() && planFits(name, text);
        if (read.parameterCount > 0 && fits != autoPlans && !setPlans(fits))
            break; // the connection failed: the next exchange reports it
        bool sent = true;
        if (!entry.prepareName.isEmpty()) {
            preparing.insert(key, name);
            sent = PQsendPrepare(conn_, name.constData(), text.constData(), read.parameterCount, b.types.data()) == 1;
        }
        const int n = int(b.values.size());
        if (sent)
            sent = (!name.isEmpty()
                        ? PQsendQueryPrepared(conn_, name.constData(), n, b.values.data(), b.lengths.data(), b.formats.data(), 0)
                        : PQsendQueryParams(conn_, text.constData(), n, b.types.data(), b.values.data(), b.lengths.data(),
                                            b.formats.data(), 0))
                   == 1;
        if (!sent)
            entry.key.clear(); // never taken: its answer, if any, is read past
        const bool synced = PQpipelineSync(conn_) == 1;
        readsAhead_.push_back(std::move(entry));
        ++sentReads;
        if (!sent || !synced)
            break; // the connection failed: the next exchange reports it
    }
    if (autoPlans)
        setPlans(false);
    layerCounters().readsSentAhead += sentReads;
}

// A read sent ahead's key: its text, its values' types and the values.
QByteArray PgBackend::aheadKey(const QByteArray& typed, const Bound& b)
{
    QByteArray key = typed;
    for (size_t i = 0; i < b.values.size(); ++i) {
        key += '\0';
        if (!b.values[i]) {
            key += 'N';
            continue;
        }
        key += QByteArray::number(b.lengths[i]) + ':';
        key.append(b.values[i], b.lengths[i]);
    }
    return key;
}

// Takes in the answers of the reads sent ahead, in order, up to the n-th.
void PgBackend::readAheadUpTo(size_t n)
{
    n = std::min(n, readsAhead_.size());
    while (readsInPipeline_ && readsArrived_ < n) {
        ReadAhead& e = readsAhead_[readsArrived_++];
        std::vector<Result> rs;
        for (int nulls = 0; nulls < 2;) {
            PGresult* res = PQgetResult(conn_);
            if (!res) {
                if (PQstatus(conn_) != CONNECTION_OK)
                    break;
                ++nulls; // the end of one statement's results; twice: nothing more is coming
                continue;
            }
            nulls = 0;
            if (PQresultStatus(res) == PGRES_PIPELINE_SYNC) {
                PQclear(res);
                break;
            }
            rs.emplace_back(res);
        }
        if (e.plansBack)
            noteCustomPlansBack(rs.empty() ? nullptr : rs[0].r);
        if (e.answer != AheadAnswer::Read)
            checkoutAnswer(e.answer, rs.empty() ? nullptr : rs[0].r);
        size_t at = 0;
        if (!e.prepareName.isEmpty()) {
            if (!rs.empty() && rs[0].r && PQresultStatus(rs[0].r) == PGRES_COMMAND_OK)
                prepared_.insert(e.preparedKey, e.prepareName);
            else
                refused_.insert(e.preparedKey);
            at = 1;
        }
        if (rs.size() > at)
            e.result = std::move(rs[at]);
    }
    if (readsInPipeline_ && readsArrived_ >= readsAhead_.size()) {
        readsInPipeline_ = false;
        PQexitPipelineMode(conn_);
    }
}

void PgBackend::dropReadsAhead()
{
    readAheadUpTo(readsAhead_.size());
    readsAhead_.clear();
    readsArrived_ = 0;
}

// The rows of a read sent ahead with this text and these values; none
// when there is none, when it failed (it runs again as it would have,
// and reports as it would have) or when this program wrote since.
PgBackend::Result PgBackend::takeReadAhead(const QByteArray& text, const Params& values)
{
    if (inTx_ || openCursors_ > 0 || shared().writeGeneration != readsWriteGeneration_) {
        dropReadsAhead();
        return Result();
    }
    Bound b;
    try {
        b = bindAll(values, true);
    } catch (const DbError&) {
        return Result();
    }
    const QByteArray key = aheadKey(typedKey(text, b), b);
    for (size_t i = 0; i < readsAhead_.size(); ++i) {
        ReadAhead& e = readsAhead_[i];
        if (e.taken || e.key != key)
            continue;
        readAheadUpTo(i + 1);
        e.taken = true;
        Result r = std::move(e.result);
        if (std::all_of(readsAhead_.begin(), readsAhead_.end(), [](const ReadAhead& x) { return x.taken; }))
            dropReadsAhead();
        if (r.r && PQresultStatus(r.r) == PGRES_TUPLES_OK) {
            ++layerCounters().readsTakenAhead;
            return r;
        }
        return Result();
    }
    return Result();
}

// A cursor's FETCH sent ahead: its answer is taken in before anything
// else is sent.
void PgBackend::collectAhead()
{
    if (ahead_)
        ahead_->collect();
    readAheadUpTo(readsAhead_.size());
}

} // namespace db::detail
