#pragma once
// A report laid out on pages: the rows read for it, and for every page the
// section bands placed on it (each with the row and the group it prints).
// Elements are evaluated when a page is painted, so even a large report
// holds little more than its rows.
//
// A report whose pages follow from its number of rows alone (no groups, no
// growing text, the whole selection run by the database, a primary table
// with an ID to keep the order stable) is laid out from a count, and only
// the rows of its first page are read at first; the rows of a later page are
// read when that page is reached (painted, listed or written). Every other
// report reads all its rows before it is laid out.
#include "platform/report/Definition.h"
#include "platform/report/ReportQuery.h"

#include <QDateTime>
#include <memory>
#include <vector>

namespace report {

struct Band {
    int section = 0;         // index into def->sections
    int row = -1;            // the row it prints (-1: none)
    int first = -1;          // the rows its summaries cover, [first, last];
    int last = -1;           //   -1: the whole report
    double y = 0;            // top on the page, in points
    double height = 0;
};

struct Page {
    std::vector<Band> bands;
};

// Reads the first rows of a report again (the rows are read in order).
class RowReader {
public:
    virtual ~RowReader() = default;
    // The first limit rows (every row when limit < 0). Throws ReportError.
    virtual std::vector<Row> read(int limit) = 0;
};

struct Document {
    std::unique_ptr<Definition> def;
    std::vector<QuerySlot> slots;   // what each row column holds
    QDateTime printTime;
    // The rows read so far and the pages: read further (and laid out again
    // when the rows changed meanwhile) as pages are reached, so they change
    // while the document is shown.
    mutable std::vector<Row> rows;
    mutable int rowTotal = 0;       // the rows the pages hold
    mutable std::vector<Page> pages;
    std::vector<bool> sectionSummarizes;   // by section: a Count or Sum in it needs every row
    mutable std::unique_ptr<RowReader> reader;   // null once every row is read

    int pageCount() const { return int(pages.size()); }
    const QString& title() const { return def->title; }
    // Reads the rows page pageIndex prints, if they are not read yet. Throws
    // ReportError.
    void ensurePage(int pageIndex) const;
    // Reads every row. Throws ReportError.
    void readAll() const;
    int rowsRead() const { return int(rows.size()); }

private:
    void readRows(int limit) const;
};

// Lays doc.rowTotal rows out on doc.pages; sections whose suppress switch is
// on are left out.
void layOut(const Document& doc);

} // namespace report
