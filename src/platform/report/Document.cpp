#include "platform/report/Document.h"

namespace report {

void Document::ensurePage(int pageIndex) const
{
    if (!reader || pageIndex < 0 || pageIndex >= pageCount())
        return;
    int need = 0;
    for (const Band& b : pages[size_t(pageIndex)].bands) {
        if (sectionSummarizes[size_t(b.section)]) {
            readAll();
            return;
        }
        need = std::max({need, b.row + 1, b.last + 1});
    }
    if (need > int(rows.size()))
        readRows(std::max(need, 2 * int(rows.size())));
}

void Document::readAll() const
{
    if (reader)
        readRows(-1);
}

void Document::readRows(int limit) const
{
    if (limit >= rowTotal)
        limit = -1;   // all of them, also those added since the count
    rows = reader->read(limit);
    if (limit >= 0 && int(rows.size()) == limit)
        return;
    reader.reset();
    if (int(rows.size()) != rowTotal) {
        // rows were added or removed since the count
        rowTotal = int(rows.size());
        layOut(*this);
    }
}

} // namespace report
