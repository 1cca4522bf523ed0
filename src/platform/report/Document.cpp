/*
 * Drives one layout pass over a report's rows and keeps its pages, late values and error where
 * other threads can read them. startPass opens the rows and wires the Paginator's callbacks to
 * State; advance steps it until its caller has enough, and layOutInBackground steps the same pass
 * on a worker. The two never step at once: advance waits for a running worker and joins it first.
 * Pages go to the store, or to the writer that writePages sets.
 */
#include "platform/report/Document.h"

#include "platform/report/PageStore.h"
#include "platform/report/Paginator.h"
#include "platform/report/ReportError.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace report {

// What a pass lays out, and what other threads see of it. The pass itself
// (rows, paginator) is driven by one thread at a time: the owner, or the
// background thread while it runs; everything else is guarded by the mutex.
struct Document::State {
    std::mutex mutex;
    std::condition_variable changed;

    PageStore store; // the pages kept
    int laidOut = 0; // pages laid out by the pass (kept or handed to a writer)
    bool keep = true; // the pass keeps its pages
    bool complete = false; // the pass handed over its last page
    std::optional<int> total;
    QString error; // the pass failed: its message
    // Indexed by the id newLate returned; nullopt until lateKnown fills it. A new pass clears it,
    // so ids of an earlier pass mean nothing afterwards.
    std::vector<std::optional<db::Value>> late;
    std::function<void(Page&&, int)> writer; // takes the pages that are not kept
    std::function<void(int)> lateWriter;

    std::unique_ptr<RowSource> rows;
    std::unique_ptr<Paginator> paginator;
    std::atomic<qint64> rowsRead{0};

    std::thread worker;
    std::atomic<bool> running{false}; // the background thread drives the pass
    std::atomic<bool> stop{false};
    // Separate from mutex because it is held while progress runs, and progress may call
    // pageCount() or totalPages(), which lock mutex.
    std::mutex progressMutex;
    std::function<void()> progress;
};

Document::Document(std::unique_ptr<Definition> definition, std::vector<QuerySlot> querySlots, RowSourceFactory rows)
    : def(std::move(definition)), slots(std::move(querySlots)), openRows_(std::move(rows)), state_(std::make_unique<State>())
{
    needs = analyseNeeds(*def);
}

Document::~Document()
{
    stopBackground();
    state_->paginator.reset();
    state_->rows.reset();
}

void Document::stopBackground() const
{
    State& s = *state_;
    if (!s.worker.joinable())
        return;
    s.stop = true;
    {
        // Waits for a progress call under way, then drops the function, so that the worker's last
        // tell() calls nothing while the document is destroyed.
        std::lock_guard<std::mutex> lock(s.progressMutex);
        s.progress = nullptr;
    }
    s.worker.join();
    s.stop = false;
}

void Document::startPass() const
{
    State& s = *state_;
    s.paginator.reset();
    s.rows.reset();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.store.clear();
        s.laidOut = 0;
        // Each pass starts out keeping its pages, so writePages turns this off only after
        // startPass.
        s.keep = true;
        s.complete = false;
        s.total.reset();
        s.error.clear();
        s.late.clear();
    }
    s.rowsRead = 0;
    s.rows = openRows_();
    PaginatorOutput out;
    out.page = [&s](Page&& page) {
        std::function<void(Page&&, int)> writer;
        int index = 0;
        {
            // Number and destination are settled under the lock, but the writer is called after
            // it: a writer asking for lateValue() or totalPages() locks the same mutex, which is
            // not recursive.
            std::lock_guard<std::mutex> lock(s.mutex);
            index = s.laidOut++;
            if (s.keep)
                s.store.append(page);
            else
                writer = s.writer;
        }
        if (writer)
            writer(std::move(page), index);
        s.changed.notify_all();
    };
    out.newLate = [&s] {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.late.emplace_back();
        return int(s.late.size()) - 1;
    };
    out.lateKnown = [&s](int id, db::Value value) {
        std::function<void(int)> lateWriter;
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            s.late[size_t(id)] = std::move(value);
            lateWriter = s.lateWriter;
        }
        if (lateWriter)
            lateWriter(id);
    };
    out.end = [&s](int pages) {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.total = pages;
    };
    s.paginator = std::make_unique<Paginator>(*this, *s.rows, std::move(out));
}

// Drives the pass on this thread until `enough` (asked under the mutex) or
// its end; the rows' connection is closed at the end.
void Document::advance(const std::function<bool()>& enough) const
{
    State& s = *state_;
    {
        std::unique_lock<std::mutex> lock(s.mutex);
        if (s.running) {
            // Woken at each page and at the worker's end. Still running after this means that
            // enough() holds; otherwise this thread takes over the pass.
            s.changed.wait(lock, [&] { return !s.running || enough(); });
            if (s.running)
                return;
        }
    }
    if (s.worker.joinable()) {
        s.worker.join();
        // the background pass is over: its connection goes back
        s.rows.reset();
    }
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // A failed pass is not tried again: only startPass clears the error, and this throw comes
        // before it.
        if (!s.error.isEmpty())
            throw ReportError(s.error);
        if (s.complete || enough())
            return;
    }
    if (!s.paginator)
        startPass();
    try {
        for (;;) {
            const bool more = s.paginator->step();
            s.rowsRead = s.rows->rowsRead();
            if (!more)
                break;
            std::lock_guard<std::mutex> lock(s.mutex);
            if (enough())
                return;
        }
    } catch (const ReportError& e) {
        std::lock_guard<std::mutex> lock(s.mutex);
        s.error = e.message();
        s.rows->finish();
        throw;
    }
    s.rows.reset(); // the read is over: the connection goes back
    std::lock_guard<std::mutex> lock(s.mutex);
    s.complete = true;
}

void Document::ensurePage(int pageIndex) const
{
    State& s = *state_;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        // pages a writer took are laid out again when asked for
        if (pageIndex < s.store.size() || (s.complete && s.keep && s.error.isEmpty()))
            return;
        // A writer took the later pages; with the paginator gone, advance starts again at page 0.
        // With pages 0 to 2 kept and 3 to 9 written, asking for page 5 lays out 0 to 5 anew.
        if (s.complete && !s.keep && !s.running) {
            s.complete = false;
            s.paginator.reset();
        }
    }
    // keep counts before the new pass starts: in that example laidOut is still 10, more than 5,
    // and alone would end advance with page 5 not stored.
    advance([&] { return s.laidOut > pageIndex && s.keep; });
}

void Document::layOutAll() const
{
    State& s = *state_;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.complete && !s.keep && !s.running) {
            s.complete = false;
            s.paginator.reset();
        }
    }
    advance([] { return false; });
}

void Document::layOutInBackground(std::function<void()> progress) const
{
    State& s = *state_;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.running || s.complete || !s.error.isEmpty())
            return;
    }
    // Assigning to a thread that is still joinable ends the program.
    if (s.worker.joinable())
        s.worker.join();
    if (!s.paginator)
        startPass();
    {
        std::lock_guard<std::mutex> lock(s.progressMutex);
        s.progress = std::move(progress);
    }
    // Set before the thread starts, so that an advance called right afterwards waits and does not
    // step the paginator too.
    s.running = true;
    s.worker = std::thread([&s] {
        const auto tell = [&s] {
            std::lock_guard<std::mutex> lock(s.progressMutex);
            if (s.progress)
                s.progress();
        };
        bool done = false;
        try {
            int pages = 0;
            auto told = std::chrono::steady_clock::now();
            while (!s.stop) {
                const bool more = s.paginator->step();
                s.rowsRead = s.rows->rowsRead();
                if (!more) {
                    done = true;
                    break;
                }
                int now = 0;
                {
                    std::lock_guard<std::mutex> lock(s.mutex);
                    now = s.laidOut;
                }
                // the first pages at once, then a few times a second
                const auto t = std::chrono::steady_clock::now();
                // Counts 1 and 2 are told at once; from 3 on, over 100 ms must have passed since
                // the last call. A count held back leaves pages unchanged, so a later step or the
                // final tell() reports it.
                if (now != pages && (now < 3 || t - told > std::chrono::milliseconds(100))) {
                    pages = now;
                    told = t;
                    tell();
                }
            }
            s.rows->finish();
        } catch (const ReportError& e) {
            s.rows->finish();
            std::lock_guard<std::mutex> lock(s.mutex);
            s.error = e.message();
        } catch (const std::exception& e) {
            // An exception leaving the thread's function would end the program, so it becomes the
            // pass's error.
            s.rows->finish();
            std::lock_guard<std::mutex> lock(s.mutex);
            s.error = QStringLiteral("The report could not be laid out: ") + QString::fromUtf8(e.what());
        }
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            // Changed together under the lock, so that a waiter in advance never sees the worker
            // ended without its outcome. A pass stopped early leaves complete false.
            s.complete = done;
            s.running = false;
        }
        s.changed.notify_all();
        tell();
    });
}

void Document::forgetProgress() const
{
    // tell() holds this mutex during the call, so once this returns no call is running. Called
    // from inside progress, it would lock the mutex twice.
    std::lock_guard<std::mutex> lock(state_->progressMutex);
    state_->progress = nullptr;
}

int Document::pageCount() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->laidOut;
}

bool Document::complete() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->complete;
}

std::optional<int> Document::totalPages() const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->total;
}

qint64 Document::rowsRead() const { return state_->rowsRead; }

std::shared_ptr<const Page> Document::page(int pageIndex) const
{
    if (pageIndex < 0)
        return nullptr;
    ensurePage(pageIndex);
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (pageIndex >= state_->store.size())
        return nullptr;
    return std::make_shared<const Page>(state_->store.at(pageIndex));
}

std::optional<db::Value> Document::lateValue(int id) const
{
    std::lock_guard<std::mutex> lock(state_->mutex);
    if (id < 0 || size_t(id) >= state_->late.size())
        return std::nullopt;
    return state_->late[size_t(id)];
}

void Document::writePages(const std::function<void(Page&&, int pageIndex)>& use,
                          const std::function<void(int lateId)>& lateKnown) const
{
    State& s = *state_;
    // a preview's pass ends first: its pages are all kept
    advance([&] { return !s.running; });
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.complete && !s.keep) {
            s.complete = false;
            s.paginator.reset();
        }
    }
    if (!s.paginator && !s.complete)
        startPass();
    for (int p = 0;; ++p) {
        std::optional<Page> page;
        {
            std::lock_guard<std::mutex> lock(s.mutex);
            if (p >= s.store.size())
                break;
            page = s.store.at(p);
        }
        use(std::move(*page), p);
    }
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        if (s.complete)
            return;
        // laidOut equals the number of kept pages here, so the numbering runs on: after kept pages
        // 0 to 2, the next goes straight to use as page 3. Late values known before this point are
        // not announced; lateValue gives them.
        s.keep = false;
        s.writer = use;
        s.lateWriter = lateKnown;
    }
    const auto done = [&] {
        std::lock_guard<std::mutex> lock(s.mutex);
        // The functions may refer to the caller's locals, so they are dropped on failure too. keep
        // stays false, which tells a later ensurePage that the store lacks pages.
        s.writer = nullptr;
        s.lateWriter = nullptr;
    };
    try {
        advance([] { return false; });
    } catch (...) {
        done();
        throw;
    }
    done();
}

} // namespace report
