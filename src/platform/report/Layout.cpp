/*
 * Divides a report's rows into pages of bands, where a band is one section printed for one row at
 * a given height on the page. The room for the body is fixed first, from the margins and the page
 * header and footer. Then the rows are walked in order, and headers, details and footers go
 * through band(), which measures them and starts pages as needed. Page headers and footers are
 * added only when a page is finished, because the rows they show are known only then. Rows of a
 * group must stand next to each other, since groups are found by comparing neighbours.
 */
#include "platform/report/Document.h"
#include "platform/report/Formats.h"
#include "platform/report/Render.h"

namespace report {

namespace {

class Layout {
public:
    explicit Layout(const Document& doc) : doc_(doc), def_(*doc.def) {}

    void run()
    {
        findSections();
        const PageSetup& p = def_.page;
        // Set once for all pages, so page headers and footers keep their defined height and do not
        // grow with their text.
        bodyTop_ = p.marginTop + heightOf(pageHeader_);
        bodyBottom_ = p.height - p.marginBottom - heightOf(pageFooter_);
        groupSlots();
        newPage();
        const int n = doc_.rowTotal;
        // A row of -1 means there is no row to show, and -1 for first and last means the band
        // belongs to no group range.
        band(reportHeader_, n ? 0 : -1, -1, -1);
        std::vector<int> start(def_.groups.size(), 0);
        for (int i = 0; i < n; ++i) {
            // The first row opens every group. Later, a change at one level also reopens all
            // levels inside it, even where the inner value stays the same.
            const int level = i == 0 ? 0 : changedLevel(i - 1, i);
            for (int g = level; g < int(def_.groups.size()); ++g) {
                start[size_t(g)] = i;
                band(groupHeader_[size_t(g)], i, i, groupEnd(g, i));
            }
            band(details_, i, i, i);
            // Footers close from the innermost group outwards. With three groups and a change at
            // level 1, the footers of levels 2 and 1 print and level 0 stays open.
            const int closing = i == n - 1 ? 0 : changedLevel(i, i + 1);
            for (int g = int(def_.groups.size()) - 1; g >= closing; --g)
                band(groupFooter_[size_t(g)], i, start[size_t(g)], i);
        }
        band(reportFooter_, n ? n - 1 : -1, -1, -1);
        finishPage();
    }

private:
    void findSections()
    {
        groupHeader_.assign(def_.groups.size(), -1);
        groupFooter_.assign(def_.groups.size(), -1);
        for (size_t i = 0; i < def_.sections.size(); ++i) {
            const Section& s = def_.sections[i];
            const int idx = int(i);
            switch (s.kind) {
            case Section::Kind::ReportHeader: reportHeader_ = idx; break;
            case Section::Kind::PageHeader: pageHeader_ = idx; break;
            // Sections number their groups from 1, the vectors from 0.
            case Section::Kind::GroupHeader: groupHeader_[size_t(s.group - 1)] = idx; break;
            case Section::Kind::Details: details_ = idx; break;
            case Section::Kind::GroupFooter: groupFooter_[size_t(s.group - 1)] = idx; break;
            case Section::Kind::PageFooter: pageFooter_ = idx; break;
            case Section::Kind::ReportFooter: reportFooter_ = idx; break;
            }
        }
    }

    double heightOf(int section) const
    {
        if (section < 0 || def_.sections[size_t(section)].suppress)
            return 0;
        return def_.sections[size_t(section)].height;
    }

    void groupSlots()
    {
        for (const Group& g : def_.groups)
            groupSlot_.push_back(findSlot(g.field));
    }

    int findSlot(const SortField& f) const
    {
        for (size_t i = 0; i < doc_.slots.size(); ++i)
            if (doc_.slots[i].tableIndex == f.tableIndex && doc_.slots[i].column == f.column)
                return int(i);
        return -1;
    }

    bool sameGroupValue(int g, int a, int b) const
    {
        const int slot = groupSlot_[size_t(g)];
        // A group whose field is in no slot never changes, so all rows fall into one group.
        if (slot < 0)
            return true;
        const db::Value& x = doc_.rows[size_t(a)][size_t(slot)];
        const db::Value& y = doc_.rows[size_t(b)][size_t(slot)];
        // Nulls are settled first because compareValues gives no answer for them: two Nulls share
        // a group, a Null and a value do not.
        if (x.isNull() || y.isNull())
            return x.isNull() && y.isNull();
        const auto c = compareValues(x, y);
        return c && *c == 0;
    }

    // The outermost group level whose value differs between rows a and b
    // (the number of groups when none does).
    int changedLevel(int a, int b) const
    {
        for (int g = 0; g < int(def_.groups.size()); ++g)
            if (!sameGroupValue(g, a, b))
                return g;
        return int(def_.groups.size());
    }

    int groupEnd(int g, int i) const
    {
        const int n = doc_.rowTotal;
        int end = i;
        // Changes at deeper levels do not end the group, but a change at g or further out does.
        // For g = 0 a new inner group at level 1 is passed over.
        while (end + 1 < n && changedLevel(end, end + 1) > g)
            ++end;
        return end;
    }

    void newPage()
    {
        doc_.pages.emplace_back();
        y_ = bodyTop_;
        bodyOnPage_ = false;
        firstRow_ = lastRow_ = -1;
    }

    void finishPage()
    {
        Page& page = doc_.pages.back();
        const PageSetup& p = def_.page;
        // The header shows the page's first row. A page whose bands carry no row falls back to row
        // 0, or to -1 when the report is empty.
        const int headerRow = firstRow_ >= 0 ? firstRow_ : (doc_.rowTotal == 0 ? -1 : 0);
        const int footerRow = lastRow_ >= 0 ? lastRow_ : headerRow;
        // Put in front although it is added last, so the bands stay in order from top to bottom.
        if (pageHeader_ >= 0 && !def_.sections[size_t(pageHeader_)].suppress)
            page.bands.insert(page.bands.begin(), Band{pageHeader_, headerRow, -1, -1, p.marginTop, heightOf(pageHeader_)});
        if (pageFooter_ >= 0 && !def_.sections[size_t(pageFooter_)].suppress)
            page.bands.push_back(Band{pageFooter_, footerRow, -1, -1, bodyBottom_, heightOf(pageFooter_)});
    }

    double bandHeight(const Section& s, const Band& b)
    {
        double h = s.height;
        for (const Element& e : s.elements) {
            if (!e.grow || e.kind != Element::Kind::Text || !e.value)
                continue;
            const EvalEnv env = bandEnv(doc_, b, int(doc_.pages.size()));
            const QString text = formatValue(evaluate(*e.value, env), e.format);
            // The defined height is the least a band gets. A text at y 10 that wraps to a height
            // of 30 needs 40, and the largest such bottom edge wins.
            h = std::max(h, e.y + std::max(e.h, wrappedTextHeight(text, e.style, e.w)));
        }
        return h;
    }

    // Nothing of the band would print: every text empty, every picture without bytes.
    bool blank(const Section& s, const Band& b) const
    {
        const EvalEnv env = bandEnv(doc_, b, int(doc_.pages.size()));
        for (const Element& e : s.elements) {
            if (e.kind == Element::Kind::Text && !formatValue(evaluate(*e.value, env), e.format).isEmpty())
                return false;
            if (e.kind == Element::Kind::Picture && !evaluate(*e.value, env).toBytes().isEmpty())
                return false;
        }
        return true;
    }

    void band(int section, int row, int first, int last)
    {
        if (section < 0)
            return;
        const Section& s = def_.sections[size_t(section)];
        if (s.suppress)
            return;
        Band b{section, row, first, last, 0, 0};
        // Tested before the page breaks, so a blank band starts no page and leaves a pending break
        // to the next band that prints.
        if (s.suppressBlank && blank(s, b))
            return;
        // bodyOnPage_ keeps a break at the top of a fresh page from leaving an empty page behind.
        if ((s.newPageBefore || breakPending_) && bodyOnPage_) {
            finishPage();
            newPage();
        }
        breakPending_ = false;
        b.height = bandHeight(s, b);
        // The 0.01 absorbs rounding in the summed heights. A band taller than the whole body is
        // placed on a fresh page and not split, since moving it again would never help.
        if (y_ + b.height > bodyBottom_ + 0.01 && bodyOnPage_) {
            finishPage();
            newPage();
        }
        b.y = y_;
        y_ += b.height;
        doc_.pages.back().bands.push_back(b);
        bodyOnPage_ = true;
        if (row >= 0) {
            if (firstRow_ < 0)
                firstRow_ = row;
            lastRow_ = row;
        }
        // Only noted here and carried out by the next band, so a break after the last band adds no
        // empty page.
        if (s.newPageAfter)
            breakPending_ = true;
    }

    const Document& doc_;
    const Definition& def_;
    int reportHeader_ = -1, pageHeader_ = -1, details_ = -1, pageFooter_ = -1, reportFooter_ = -1;
    std::vector<int> groupHeader_, groupFooter_, groupSlot_;
    double bodyTop_ = 0, bodyBottom_ = 0, y_ = 0;
    bool bodyOnPage_ = false;
    bool breakPending_ = false;
    int firstRow_ = -1, lastRow_ = -1;
};

} // namespace

void layOut(const Document& doc)
{
    // Laying out again replaces the earlier pages instead of adding to them.
    doc.pages.clear();
    Layout(doc).run();
}

} // namespace report
