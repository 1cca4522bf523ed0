#include "platform/ui/HeadingSizes.h"

#include "platform/base/AppContext.h"

#include <QHeaderView>
#include <QStyle>

namespace ui {

namespace {
constexpr qsizetype kMostKept = 1024; // past it the kept sizes start again
}

QSize HeadingSizes::of(const QHeaderView& header, int section, const QString& text, const std::function<QSize()>& measure)
{
    if (header.testAttribute(Qt::WA_StyleSheet))
        return measure();
    auto& kept = platform::AppContext::instance().get<HeadingSizes>().sizes_;
    const QStyle* style = header.style();
    const int sort = header.isSortIndicatorShown() && header.sortIndicatorSection() == section
                         ? int(header.sortIndicatorOrder()) + 1
                         : 0;
    Key key{style, style->name(), header.font(), header.fontMetrics().fontDpi(), sort, text};
    if (auto it = kept.constFind(key); it != kept.cend())
        return *it;
    const QSize size = measure();
    if (kept.size() >= kMostKept)
        kept.clear();
    kept.insert(std::move(key), size);
    return size;
}

} // namespace ui
