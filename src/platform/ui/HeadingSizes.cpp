/*
 * Finds a heading's size in one store shared by the run's headers, measuring only for a new key or
 * a header with a style sheet.
 */
#include "platform/ui/HeadingSizes.h"

#include "platform/base/AppContext.h"

#include <QHeaderView>
#include <QStyle>

namespace ui {

QSize HeadingSizes::of(const QHeaderView& header, int section, const QString& text, const std::function<QSize()>& measure)
{
    if (header.testAttribute(Qt::WA_StyleSheet))
        return measure();
    const QStyle* style = header.style();
    // Qt's ascending order is 0, so the + 1 keeps it apart from no indicator: 1 is ascending, 2
    // descending.
    const int sort = header.isSortIndicatorShown() && header.sortIndicatorSection() == section
                         ? int(header.sortIndicatorOrder()) + 1
                         : 0;
    return platform::AppContext::instance().get<HeadingSizes>().sizes_.of(
        Key{style, style->name(), header.font(), header.fontMetrics().fontDpi(), sort, text}, measure);
}

} // namespace ui
