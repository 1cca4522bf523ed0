#include "platform/ui/LineSizes.h"

#include "platform/base/AppContext.h"

#include <QFontMetrics>
#include <QWidget>

namespace ui {

namespace {
constexpr qsizetype kMostKept = 4096; // past it the kept sizes start again
}

QSize LineSizes::of(const QWidget& widget, int flags, const QString& text)
{
    auto& kept = platform::AppContext::instance().get<LineSizes>().sizes_;
    const QFontMetrics metrics = widget.fontMetrics();
    Key key{widget.font(), metrics.fontDpi(), flags, text};
    if (auto it = kept.constFind(key); it != kept.cend())
        return *it;
    const QSize size = metrics.boundingRect(0, 0, 2000, 2000, flags, text).size();
    if (kept.size() >= kMostKept)
        kept.clear();
    kept.insert(std::move(key), size);
    return size;
}

} // namespace ui
