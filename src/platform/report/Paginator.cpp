/*
 * Lays out a report row by row and hands out each page once it is finished. A step normally takes
 * one row from the source, adds it to the totals of its groups, places its bands and, looking one
 * row ahead, closes the groups that end with it. A summary whose group is still open waits: it is
 * filled in on the page if the group ends in time, and otherwise reported later under a number.
 * The caller repeats step until it returns false, by which time the last page is out.
 */
#include "platform/report/Paginator.h"

#include "platform/report/Eval.h"
#include "platform/report/Formats.h"
#include "platform/report/Render.h"

#include <deque>

namespace report {

namespace {

constexpr int HeaderBand = -2, FooterBand = -3; // where a waiting summary goes besides the body's bands
// In SummaryValue::late, -1 means the value is in place, this one that it is awaited, and zero or
// more is the number under which it will be reported.
constexpr int Pending = -2; // SummaryValue::late of a summary still waiting on its page

} // namespace

// Holds the document and the row source by reference, so both must outlive it. Groups are counted
// from 0 in the definition's order, but levels from 1, as level 0 is the report: group g has level
// g + 1.
class Paginator::Impl {
    // A row being laid out: its values, the group it belongs to at each level
    // (0: the report) and its place among the report's rows.
    struct RowEntry {
        std::shared_ptr<const Row> values;
        std::vector<qint64> instance;
        qint64 index = -1;
    };
    using RowRef = std::shared_ptr<const RowEntry>;

    // The rows of one group (or of the report, at level 0) read so far.
    struct Instance {
        // Real ids count up from 0, so an instance left at -1 matches no row.
        qint64 id = -1;
        int level = 0;
        std::vector<Accumulator> totals; // by position in ReportNeeds::byLevel[level]
        std::vector<int> waiters; // summaries waiting for the group's end
        qint64 lastRow = -1;
    };

    // A summary on a band that waits for the end of its group.
    struct Waiter {
        int total = 0; // position in the instance's totals
        Func func = Func::Count;
        // An index rather than a pointer, because body_ may move its bands as it grows.
        int band = 0; // on the page being laid out: a body band, HeaderBand or FooterBand
        int summary = 0; // index into the band's summaries
        int late = -1; // once its page is handed over: the late value it fills
    };

public:
    Impl(const Document& doc, RowSource& rows, PaginatorOutput out)
        : doc_(doc), def_(*doc.def), needs_(doc.needs), rows_(rows), out_(std::move(out))
    {
        findSections();
        const PageSetup& p = def_.page;
        // The body lies between the page header and footer. On a page 792 high with a bottom
        // margin of 36 and a footer of 20, it ends at 736.
        bodyTop_ = p.marginTop + heightOf(pageHeader_);
        bodyBottom_ = p.height - p.marginBottom - heightOf(pageFooter_);
        for (const Group& g : def_.groups)
            groupSlot_.push_back(findSlot(g.field));
        groups_ = int(def_.groups.size());
        open_.resize(size_t(groups_) + 1);
        // Turns an accumulator's index into its place among its level's totals: if byLevel[1]
        // holds 2 and 5, positionOf_[5] is 1.
        positionOf_.assign(needs_.accumulators.size(), 0);
        for (const auto& level : needs_.byLevel)
            for (size_t k = 0; k < level.size(); ++k)
                positionOf_[size_t(level[k])] = int(k);
        argValues_.resize(needs_.arguments.size());
        // The report's own instance is open before any row arrives, so end() can close it even
        // when there are none.
        startInstance(0);
    }

    // True asks for another call. The first call opens page one and lays out the first row, if
    // any; the call that finds no row left finishes the report and answers false, as do any calls
    // after it.
    bool step()
    {
        switch (phase_) {
        case Phase::Start:
            begin();
            return true;
        case Phase::Rows:
            if (rows_.peek(0)) {
                nextRow();
                return true;
            }
            end();
            return false;
        case Phase::Done:
            break;
        }
        return false;
    }

private:
    enum class Phase { Start, Rows, Done };

    // --- sections -------------------------------------------------------
    void findSections()
    {
        // A section that the definition lacks stays at -1, which band() and heightOf() take as
        // nothing to place.
        groupHeader_.assign(def_.groups.size(), -1);
        groupFooter_.assign(def_.groups.size(), -1);
        for (size_t i = 0; i < def_.sections.size(); ++i) {
            const Section& s = def_.sections[i];
            const int idx = int(i);
            switch (s.kind) {
            case Section::Kind::ReportHeader:
                reportHeader_ = idx;
                break;
            case Section::Kind::PageHeader:
                pageHeader_ = idx;
                break;
            case Section::Kind::GroupHeader:
                groupHeader_[size_t(s.group - 1)] = idx;
                break;
            case Section::Kind::Details:
                details_ = idx;
                break;
            case Section::Kind::GroupFooter:
                groupFooter_[size_t(s.group - 1)] = idx;
                break;
            case Section::Kind::PageFooter:
                pageFooter_ = idx;
                break;
            case Section::Kind::ReportFooter:
                reportFooter_ = idx;
                break;
            }
        }
    }

    // A missing or suppressed section takes no room, so the body gains the space of a suppressed
    // page header or footer.
    double heightOf(int section) const
    {
        if (section < 0 || def_.sections[size_t(section)].suppress)
            return 0;
        return def_.sections[size_t(section)].height;
    }

    int findSlot(const SortField& f) const
    {
        for (size_t i = 0; i < doc_.slots.size(); ++i)
            if (doc_.slots[i].tableIndex == f.tableIndex && doc_.slots[i].column == f.column)
                return int(i);
        return -1;
    }

    // --- groups ---------------------------------------------------------
    bool sameGroupValue(int g, const Row& a, const Row& b) const
    {
        // A group field found in no slot never changes, which makes all rows one group. Null
        // equals only null, and two values that cannot be compared count as different.
        const int slot = groupSlot_[size_t(g)];
        if (slot < 0)
            return true;
        const db::Value& x = a[size_t(slot)];
        const db::Value& y = b[size_t(slot)];
        if (x.isNull() || y.isNull())
            return x.isNull() && y.isNull();
        const auto c = compareValues(x, y);
        return c && *c == 0;
    }

    // The outermost group (0-based) whose value differs between rows a and
    // b; the number of groups when none does.
    int changedLevel(const Row& a, const Row& b) const
    {
        // The outermost change decides, since inner groups restart with it: going from (A, x) to
        // (B, x) gives 0, although the second value is the same.
        for (int g = 0; g < groups_; ++g)
            if (!sameGroupValue(g, a, b))
                return g;
        return groups_;
    }

    void startInstance(int level)
    {
        Instance& inst = open_[size_t(level)];
        inst = Instance();
        inst.id = nextInstance_++;
        inst.level = level;
        inst.totals.resize(needs_.byLevel[size_t(level)].size());
    }

    // The rows of the groups (and the report) so far, with row added.
    void accumulate(const Row& row)
    {
        if (needs_.accumulators.empty())
            return;
        // Each distinct argument is evaluated once per row and then added at every level that uses
        // it, so totals sharing an argument do not evaluate it again.
        EvalEnv env;
        env.def = &def_;
        env.row = &row;
        for (size_t a = 0; a < needs_.arguments.size(); ++a)
            argValues_[a] = evaluate(*needs_.arguments[a]->args[0], env);
        for (int level = 0; level <= groups_; ++level) {
            Instance& inst = open_[size_t(level)];
            const auto& totals = needs_.byLevel[size_t(level)];
            for (size_t k = 0; k < totals.size(); ++k)
                inst.totals[k].add(argValues_[size_t(needs_.accumulators[size_t(totals[k])].argument)]);
        }
    }

    // The group ends with the current row: its summaries are known.
    void closeInstance(int level)
    {
        // Waiting summaries are filled before the instance moves to closed_, where later bands
        // find its totals. The first row's groups are also copied aside, as forgetClosed may drop
        // them from closed_ long before a page needs them.
        Instance& inst = open_[size_t(level)];
        inst.lastRow = current_ ? current_->index : -1;
        for (int w : inst.waiters) {
            const Waiter& waiter = waiters_[size_t(w)];
            fill(w, inst.totals[size_t(waiter.total)].result(waiter.func));
        }
        inst.waiters.clear();
        // a page without rows of its own shows the first row in its header
        if (firstRow_ && firstRow_->instance[size_t(level)] == inst.id)
            firstRowGroups_.push_back(inst);
        closed_.push_back(std::move(inst));
        open_[size_t(level)] = Instance();
    }

    const Instance* closedInstance(int level, qint64 id) const
    {
        // Searched from the back, where the groups ended most recently are.
        for (auto it = closed_.rbegin(); it != closed_.rend(); ++it)
            if (it->level == level && it->id == id)
                return &*it;
        for (const Instance& inst : firstRowGroups_)
            if (inst.level == level && inst.id == id)
                return &inst;
        return nullptr;
    }

    // Groups ended before any row a band of the page can still show.
    void forgetClosed()
    {
        // Groups close in row order, so dropping from the front is enough. If the page began with
        // row 3, a group whose last row is 2 goes and one ending with row 3 stays, as the page
        // header may still show its total.
        qint64 keep = current_ ? current_->index : 0;
        if (firstOnPage_)
            keep = std::min(keep, firstOnPage_->index);
        while (!closed_.empty() && closed_.front().lastRow < keep)
            closed_.pop_front();
    }

    // --- rows -----------------------------------------------------------
    // Takes the current row in: its groups started and its values added.
    void takeRow(int changed)
    {
        const auto& row = rows_.peek(0);
        // changed is a group counted from 0, so the levels to restart begin one higher. With two
        // groups, 0 restarts levels 1 and 2, 1 only level 2, and 2 none. This must precede
        // accumulate, or the row would be added to the wrong instances.
        for (int level = changed + 1; level <= groups_; ++level)
            startInstance(level);
        accumulate(*row);
        auto entry = std::make_shared<RowEntry>();
        entry->values = row;
        entry->index = ++rowIndex_;
        entry->instance.resize(size_t(groups_) + 1);
        for (int level = 0; level <= groups_; ++level)
            entry->instance[size_t(level)] = open_[size_t(level)].id;
        current_ = std::move(entry);
        if (!firstRow_)
            firstRow_ = current_;
        forgetClosed();
    }

    void begin()
    {
        // The first row is taken in before the report header is placed, so the header can show its
        // values and wait for report totals. Without rows the header is placed with none, and
        // end() still yields a page.
        newPage();
        if (rows_.peek(0)) {
            takeRow(0);
            band(reportHeader_, current_.get());
            layOutRow(0);
        } else {
            band(reportHeader_, nullptr);
        }
        phase_ = Phase::Rows;
    }

    void nextRow()
    {
        // Compared before takeRow, which replaces current_ with the new row.
        const int changed = changedLevel(*current_->values, *rows_.peek(0));
        takeRow(changed);
        layOutRow(changed);
    }

    // The current row's group headers, details and group footers; the row
    // is taken in already.
    void layOutRow(int level)
    {
        for (int g = level; g < groups_; ++g)
            band(groupHeader_[size_t(g)], current_.get());
        band(details_, current_.get());
        const auto& next = rows_.peek(1);
        // After the last row closing is 0, so every group ends. Otherwise groups from the changed
        // one inward end, innermost first.
        const int closing = next ? changedLevel(*current_->values, *next) : 0;
        // All ending groups are closed before any footer is placed. The footers then find final
        // totals, and if one starts a new page, the summaries of these groups on the old page are
        // already filled and need no late number.
        for (int g = groups_ - 1; g >= closing; --g)
            closeInstance(g + 1);
        for (int g = groups_ - 1; g >= closing; --g)
            band(groupFooter_[size_t(g)], current_.get());
        // The row leaves the source last, because valueNow relies on position 0 still being the
        // current row while the bands are placed.
        rows_.pop();
    }

    void end()
    {
        // Closing the report first gives its footer final totals and reports the report-level
        // values that earlier pages still await. current_ is null here when the report had no
        // rows.
        closeInstance(0);
        band(reportFooter_, current_.get());
        finishPage();
        phase_ = Phase::Done;
        if (out_.end)
            out_.end(pageNumber_);
    }

    // --- values ---------------------------------------------------------
    // A summary's value now, reading ahead to the end of its group when it
    // is still open (for a section whose place depends on its values).
    db::Value valueNow(const SummaryCall& call, const RowEntry* row)
    {
        // Used for blank checks and growing text, where the value is needed before the band can be
        // placed. A call on the row alone is summed over that one row; without a row the result is
        // that of an empty accumulator.
        EvalEnv env;
        env.def = &def_;
        const Node& arg = *call.node->args[0];
        if (call.level == OwnRow) {
            Accumulator a;
            if (row) {
                env.row = row->values.get();
                a.add(evaluate(arg, env));
            }
            return a.result(call.node->func);
        }
        if (!row)
            return Accumulator().result(call.node->func);
        const int level = call.level;
        const qint64 id = row->instance[size_t(level)];
        const int total = positionOf_[size_t(call.accumulator)];
        if (const Instance& inst = open_[size_t(level)]; inst.id == id) {
            // Works on a copy, so the rows read ahead are not counted again when their turn comes.
            // The total already includes the current row, hence the start at position 1.
            Accumulator a = inst.totals[size_t(total)];
            const Row* previous = current_ ? current_->values.get() : nullptr;
            for (size_t k = 1;; ++k) {
                const auto& next = rows_.peek(k);
                // The group at a level ends when the changed group is below that number: for level
                // 2, a change of group 0 or 1 stops the reading. Level 0 is never stopped by a
                // change and reads to the last row.
                if (!next || (previous && changedLevel(*previous, *next) < level))
                    break;
                env.row = next.get();
                a.add(evaluate(arg, env));
                previous = next.get();
            }
            return a.result(call.node->func);
        }
        const Instance* done = closedInstance(level, id);
        return done ? done->totals[size_t(total)].result(call.node->func) : db::Value();
    }

    EvalEnv layoutEnv(int section, const RowEntry* row)
    {
        EvalEnv env;
        env.def = &def_;
        env.row = row ? row->values.get() : nullptr;
        // as when the report was laid out whole: the page count so far
        env.pageNumber = pageNumber_;
        env.totalPages = pageNumber_;
        env.printTime = doc_.printTime;
        const auto& calls = needs_.sections[size_t(section)].calls;
        // Calls are matched by the address of their node. The function keeps the row pointer, so
        // the environment must not be used after the row is gone.
        if (!calls.empty())
            env.summary = [this, &calls, row](const Node& n) {
                for (const SummaryCall& c : calls)
                    if (c.node == &n)
                        return valueNow(c, row);
                return db::Value();
            };
        return env;
    }

    // The band's summaries: known now, or waiting for the end of their group.
    void requestSummaries(Band& b, int bandIndex, const RowEntry* row)
    {
        const auto& calls = needs_.sections[size_t(b.section)].calls;
        if (calls.empty())
            return;
        // One summary per call in the same order, so position k here is the index a waiter stores.
        b.summaries.resize(calls.size());
        EvalEnv env;
        env.def = &def_;
        for (size_t k = 0; k < calls.size(); ++k) {
            const SummaryCall& call = calls[k];
            SummaryValue& out = b.summaries[k];
            if (call.level == OwnRow) {
                Accumulator a;
                if (row) {
                    env.row = row->values.get();
                    a.add(evaluate(*call.node->args[0], env));
                }
                out.value = a.result(call.node->func);
                continue;
            }
            // a band without a row: the report has none, so nothing to sum
            if (!row) {
                out.value = Accumulator().result(call.node->func);
                continue;
            }
            const int level = call.level;
            const qint64 id = row->instance[size_t(level)];
            const int total = positionOf_[size_t(call.accumulator)];
            if (Instance& inst = open_[size_t(level)]; inst.id == id) {
                // The waiter is listed twice: with its group, to be filled when that ends, and
                // with the page, to be given a late number if the page ends first.
                waiters_.push_back(Waiter{total, call.node->func, bandIndex, int(k), -1});
                const int w = int(waiters_.size()) - 1;
                inst.waiters.push_back(w);
                pageWaiters_.push_back(w);
                out.late = Pending;
                continue;
            }
            if (const Instance* done = closedInstance(level, id))
                out.value = done->totals[size_t(total)].result(call.node->func);
        }
    }

    Band& bandAt(int index)
    {
        if (index == HeaderBand)
            return header_;
        if (index == FooterBand)
            return footer_;
        return body_[size_t(index)];
    }

    void fill(int w, db::Value value)
    {
        Waiter& waiter = waiters_[size_t(w)];
        // Once the page is handed over its band is out of reach here, so the value goes out under
        // its number; before that it is written straight into the band.
        if (waiter.late >= 0) {
            out_.lateKnown(waiter.late, std::move(value));
            return;
        }
        SummaryValue& s = bandAt(waiter.band).summaries[size_t(waiter.summary)];
        s.value = std::move(value);
        s.late = -1;
    }

    // --- placing --------------------------------------------------------
    // Nothing of the band would print: every text empty, every picture without bytes.
    bool blank(int section, const RowEntry* row)
    {
        // Only texts and pictures count, so a section holding nothing but other kinds of element
        // is blank. A summary in its text makes valueNow read ahead.
        const EvalEnv env = layoutEnv(section, row);
        for (const Element& e : def_.sections[size_t(section)].elements) {
            if (e.kind == Element::Kind::Text && !formatValue(evaluate(*e.value, env), e.format).isEmpty())
                return false;
            if (e.kind == Element::Kind::Picture && !evaluate(*e.value, env).toBytes().isEmpty())
                return false;
        }
        return true;
    }

    double bandHeight(int section, const RowEntry* row)
    {
        const Section& s = def_.sections[size_t(section)];
        // The section's height is the minimum; growing text can push it down. In a section 20
        // high, a text at 5 that wraps to 40 gives 45.
        double h = s.height;
        for (const Element& e : s.elements) {
            if (!e.grow || e.kind != Element::Kind::Text || !e.value)
                continue;
            const EvalEnv env = layoutEnv(section, row);
            const QString text = formatValue(evaluate(*e.value, env), e.format);
            h = std::max(h, e.y + std::max(e.h, wrappedTextHeight(text, e.style, e.w)));
        }
        return h;
    }

    int pageRow(const RowEntry& row)
    {
        // Compares pointers, not contents, so bands of one row share an entry while two rows with
        // equal values keep their own. The search starts at the back, where the row in hand
        // usually is.
        for (size_t i = pageRows_.size(); i-- > 0;)
            if (pageRows_[i] == row.values)
                return int(i);
        pageRows_.push_back(row.values);
        return int(pageRows_.size()) - 1;
    }

    // The entry of a row laid out (the current one, or the first).
    RowRef entryOf(const RowEntry* row) const
    {
        if (!row)
            return RowRef();
        // Returns shared ownership, so the page keeps its first and last rows after current_ has
        // moved on.
        return row == current_.get() ? current_ : firstRow_;
    }

    void band(int section, const RowEntry* row)
    {
        if (section < 0)
            return;
        const Section& s = def_.sections[size_t(section)];
        if (s.suppress)
            return;
        // Skipped sections return before the break handling, so a pending page break waits for the
        // next band that is really placed.
        if (s.suppressBlank && blank(section, row))
            return;
        // Breaks count only when the body already holds a band. This avoids empty pages, and a
        // break after the very last band adds none.
        if ((s.newPageBefore || breakPending_) && bodyOnPage_) {
            finishPage();
            newPage();
        }
        breakPending_ = false;
        const double height = bandHeight(section, row);
        // The 0.01 absorbs rounding in the summed heights. A band taller than the whole body is
        // still placed on an empty page, as moving it on would not help.
        if (y_ + height > bodyBottom_ + 0.01 && bodyOnPage_) {
            finishPage();
            newPage();
        }
        Band& b = body_.emplace_back();
        b.section = section;
        b.row = row ? pageRow(*row) : -1;
        b.y = y_;
        b.height = height;
        y_ += height;
        requestSummaries(b, int(body_.size()) - 1, row);
        bodyOnPage_ = true;
        if (row) {
            if (!firstOnPage_)
                firstOnPage_ = entryOf(row);
            lastOnPage_ = entryOf(row);
        }
        if (s.newPageAfter)
            breakPending_ = true;
    }

    void newPage()
    {
        ++pageNumber_;
        // Only the position and the page's rows are reset; the header is built in finishPage, when
        // the first row of the page is known. The rows are cleared before forgetClosed so that
        // groups kept just for the old page can go.
        y_ = bodyTop_;
        bodyOnPage_ = false;
        firstOnPage_ = RowRef();
        lastOnPage_ = RowRef();
        forgetClosed();
    }

    void finishPage()
    {
        const PageSetup& p = def_.page;
        // The header shows the page's first row and the footer its last. A page whose bands had no
        // row falls back to the report's first row, and both stay without one if the report is
        // empty.
        const RowEntry* headerRow = firstOnPage_ ? firstOnPage_.get() : firstRow_.get();
        const RowEntry* footerRow = lastOnPage_ ? lastOnPage_.get() : headerRow;
        const bool withHeader = pageHeader_ >= 0 && !def_.sections[size_t(pageHeader_)].suppress;
        const bool withFooter = pageFooter_ >= 0 && !def_.sections[size_t(pageFooter_)].suppress;
        if (withHeader) {
            header_ = Band();
            header_.section = pageHeader_;
            header_.row = headerRow ? pageRow(*headerRow) : -1;
            header_.y = p.marginTop;
            header_.height = heightOf(pageHeader_);
            requestSummaries(header_, HeaderBand, headerRow);
        }
        if (withFooter) {
            footer_ = Band();
            footer_.section = pageFooter_;
            footer_.row = footerRow ? pageRow(*footerRow) : -1;
            footer_.y = bodyBottom_;
            footer_.height = heightOf(pageFooter_);
            requestSummaries(footer_, FooterBand, footerRow);
        }
        Page page;
        const int offset = withHeader ? 1 : 0;
        page.bands.reserve(body_.size() + size_t(offset) + (withFooter ? 1 : 0));
        if (withHeader)
            page.bands.push_back(std::move(header_));
        for (Band& b : body_)
            page.bands.push_back(std::move(b));
        if (withFooter)
            page.bands.push_back(std::move(footer_));
        body_.clear();
        // the summaries still waiting become late values
        for (int w : pageWaiters_) {
            Waiter& waiter = waiters_[size_t(w)];
            // Maps a waiter's band to its place on the page: with a header, body band 2 becomes
            // band 3, and the footer is the last.
            const int index = waiter.band == HeaderBand   ? 0
                              : waiter.band == FooterBand ? int(page.bands.size()) - 1
                                                          : waiter.band + offset;
            SummaryValue& s = page.bands[size_t(index)].summaries[size_t(waiter.summary)];
            // Summaries filled while the page was open are no longer Pending and get no number. A
            // report total on page one does: it might get number 0, and closeInstance(0) later
            // sends its value under it.
            if (s.late == Pending) {
                waiter.late = out_.newLate();
                s.late = waiter.late;
            }
        }
        pageWaiters_.clear();
        // Moved only now, because building the header and footer may still add their rows through
        // pageRow.
        page.rows = std::move(pageRows_);
        pageRows_.clear();
        out_.page(std::move(page));
    }

    const Document& doc_;
    const Definition& def_;
    const ReportNeeds& needs_;
    RowSource& rows_;
    PaginatorOutput out_;
    Phase phase_ = Phase::Start;

    int reportHeader_ = -1, pageHeader_ = -1, details_ = -1, pageFooter_ = -1, reportFooter_ = -1;
    std::vector<int> groupHeader_, groupFooter_, groupSlot_;
    int groups_ = 0;

    // rows and groups
    RowRef current_, firstRow_;
    qint64 rowIndex_ = -1;
    std::vector<Instance> open_; // by level 0..groups: the group of the current row
    std::deque<Instance> closed_; // groups ended on the page being laid out
    std::vector<Instance> firstRowGroups_; // the ended groups of the first row
    qint64 nextInstance_ = 0;
    std::vector<int> positionOf_; // by accumulator: its position in its level's totals
    std::vector<db::Value> argValues_;
    std::vector<Waiter> waiters_;

    // the page being laid out
    int pageNumber_ = 0;
    double bodyTop_ = 0, bodyBottom_ = 0, y_ = 0;
    bool bodyOnPage_ = false;
    bool breakPending_ = false;
    std::vector<Band> body_;
    Band header_, footer_;
    std::vector<std::shared_ptr<const Row>> pageRows_;
    std::vector<int> pageWaiters_;
    RowRef firstOnPage_, lastOnPage_;
};

Paginator::Paginator(const Document& doc, RowSource& rows, PaginatorOutput out)
    : d_(std::make_unique<Impl>(doc, rows, std::move(out)))
{
}

// Defined here, where Impl is complete, as the unique_ptr needs the full type to delete it.
Paginator::~Paginator() = default;

bool Paginator::step() { return d_->step(); }

} // namespace report
