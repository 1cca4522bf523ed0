#pragma once
// What a report's summaries and page fields need, worked out once from its
// definition: for every section the Count and Sum calls its elements reach
// (through formula fields too) and the rows each covers on a band of the
// section, and for every element whether it waits for a value known only
// later (a summary of rows not read yet, the number of pages).
//
// A summary covers: on a details band, the band's own row; on a group header
// or footer, its group around the band's row; elsewhere (report and page
// headers and footers) the whole report. With a group field as its second
// argument it covers that group around the band's row instead.
#include "platform/report/Definition.h"

#include <vector>

namespace report {

// Count and Sum over rows, a row at a time.
struct Accumulator {
    qint64 count = 0;
    qint64 intSum = 0;
    db::Currency moneySum;
    double doubleSum = 0;
    bool anyDouble = false;
    bool anyMoney = false;

    // A value of the summary's argument (Null is left out).
    void add(const db::Value& v);
    // What Count or Sum gives for the values added.
    db::Value result(Func f) const;
};

constexpr int OwnRow = -1; // a summary's level: the band's own row

struct SummaryCall {
    const Node* node = nullptr;
    int level = 0; // OwnRow, 0 for the whole report, g for the group of level g (1: the outermost)
    int accumulator = -1; // index into ReportNeeds::accumulators; -1 for OwnRow
};

struct ElementNeeds {
    bool totalPages = false; // TotalPageCount
    bool fields = false; // a field of the band's row (outside summaries)
    std::vector<int> calls; // indices into its section's calls
};

struct SectionNeeds {
    std::vector<SummaryCall> calls;
    std::vector<ElementNeeds> elements;
};

// One running total: a summary call at one level (never OwnRow).
struct AccumulatorSpec {
    const Node* node = nullptr;
    int level = 0;
    int argument = 0; // index into ReportNeeds::arguments
};

struct ReportNeeds {
    std::vector<SectionNeeds> sections;
    std::vector<AccumulatorSpec> accumulators;
    std::vector<const Node*> arguments; // the distinct calls whose argument every row evaluates
    // per level 0..groups: the accumulators kept for each group (or the report)
    std::vector<std::vector<int>> byLevel;
};

// The definition must be bound.
ReportNeeds analyseNeeds(const Definition& def);

// The level (1 the outermost) of the group whose field a summary's second
// argument names; 0 when it names none.
int groupLevelOf(const Definition& def, const Node& field);

} // namespace report
