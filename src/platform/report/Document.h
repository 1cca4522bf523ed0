#pragma once
// A report laid out on pages: the rows read for it, and for every page the
// section bands placed on it (each with the row and the group it prints).
// Elements are evaluated when a page is painted, so even a large report
// holds little more than its rows.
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

struct Document {
    std::unique_ptr<Definition> def;
    std::vector<Row> rows;
    std::vector<QuerySlot> slots;   // what each row column holds
    std::vector<Page> pages;
    QDateTime printTime;

    int pageCount() const { return int(pages.size()); }
    const QString& title() const { return def->title; }
};

// Lays the rows out on pages; sections whose suppress switch is on are left
// out.
void layOut(Document& doc);

} // namespace report
