#pragma once
// Lays a report out a row at a time as its rows are read: sections into
// bands, bands onto pages, group changes from each row and the next, every
// summary from running totals. A page is handed over as soon as nothing more
// can go on it. A summary whose rows are not all read when its page is handed
// over becomes a late value, and the number of pages is one too.
//
// Where a section is left out when blank or grows with its text, its place
// depends on its values: a summary of rows not read yet is then worked out
// by reading ahead to the end of its group (or report).
#include "platform/report/Document.h"

#include <functional>
#include <memory>

namespace report {

// What the paginator tells its document.
struct PaginatorOutput {
    std::function<void(Page&&)> page; // a page laid out, in order
    std::function<int()> newLate; // a number for a late value
    std::function<void(int id, db::Value)> lateKnown; // a late value's value
    std::function<void(int pages)> end; // the last page was handed over
};

class Paginator {
public:
    Paginator(const Document& doc, RowSource& rows, PaginatorOutput out);
    ~Paginator();

    // Lays out the next row (the report header with the first, the footers
    // after the last); false once the last page has been handed over.
    // Throws ReportError.
    bool step();

private:
    class Impl;
    std::unique_ptr<Impl> d_;
};

} // namespace report
