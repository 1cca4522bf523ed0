#pragma once
// A report laid out on pages as its rows are read. Run lays out page 1 from
// the first rows; the pass then goes on as pages are asked for, or on a
// thread of its own (the preview), or straight into a writer (the PDF).
// Each page keeps the rows its bands print and the values of their
// summaries, so a page is painted without the other rows: the rows are never
// held whole. Summaries come from running totals; one whose rows are not all
// read when its page is laid out (a group header's count, a page footer's
// total of the whole report), and the number of pages, are late values,
// filled in when known. Elements are evaluated when a page is painted.
//
// The pages laid out are kept in memory up to a limit and beyond it in a
// private temporary file; a pass whose pages a writer takes (WritePdf) keeps
// none, and a page asked for afterwards lays the report out again.
#include "platform/report/Definition.h"
#include "platform/report/ReportQuery.h"
#include "platform/report/Summaries.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace report {

// A summary's value on a band: known when the band was laid out, or the
// number of one of the document's late values.
struct SummaryValue {
    db::Value value;
    int late = -1;
};

struct Band {
    int section = 0;         // index into def->sections
    int row = -1; // index into the page's rows (-1: none)
    double y = 0;            // top on the page, in points
    double height = 0;
    std::vector<SummaryValue> summaries; // by the section's summary calls (needs.sections)
};

struct Page {
    std::vector<Band> bands;
    std::vector<std::shared_ptr<const Row>> rows; // the rows its bands print
};

// What a pass reads its rows from: made anew for each pass.
using RowSourceFactory = std::function<std::unique_ptr<RowSource>()>;

class Document {
public:
    Document(std::unique_ptr<Definition> definition, std::vector<QuerySlot> slots, RowSourceFactory rows);
    ~Document(); // stops a pass running on its own thread
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    std::unique_ptr<Definition> def;
    std::vector<QuerySlot> slots;   // what each row column holds
    QDateTime printTime;
    ReportNeeds needs;

    const QString& title() const { return def->title; }

    // The pages laid out so far: every page once complete().
    int pageCount() const;
    bool complete() const;
    // The number of pages, once every page is laid out.
    std::optional<int> totalPages() const;
    // The rows read from the database so far.
    qint64 rowsRead() const;

    // Lays out until page pageIndex is laid out or the report ends (waiting
    // for the pass of the preview's thread when one runs). Throws ReportError.
    void ensurePage(int pageIndex) const;
    // Lays out every page. Throws ReportError.
    void layOutAll() const;
    // Goes on laying out on a thread of its own; `progress` is called from
    // that thread after each page and when the pass ends (or fails: the
    // next ensurePage, layOutAll or page throws the error).
    void layOutInBackground(std::function<void()> progress) const;
    // Stops calling the progress function (waits while it runs).
    void forgetProgress() const;

    // Page pageIndex as laid out (ensurePage first); null when the report
    // has no such page. Throws ReportError.
    std::shared_ptr<const Page> page(int pageIndex) const;
    // A late value, once known.
    std::optional<db::Value> lateValue(int id) const;

    // Hands every page, in order, to `use` as it is laid out; pages not laid
    // out yet are not kept (see the top of this file). `lateKnown` is called
    // with each late value as it becomes known (the number of pages at the
    // end comes through totalPages()). Both are called on this thread.
    // Throws ReportError.
    void writePages(const std::function<void(Page&&, int pageIndex)>& use,
                    const std::function<void(int lateId)>& lateKnown) const;

    // The pass's side (internal): a page laid out, a late value.
    struct Pass;
    struct State;

private:
    void advance(const std::function<bool()>& enough) const;
    void startPass() const;
    void stopBackground() const;

    RowSourceFactory openRows_;
    std::unique_ptr<State> state_;
};

} // namespace report
