/*
 * Measures texts with a widget's font metrics and keeps the results in two shared stores, one for
 * laid-out sizes and one for advances.
 */
#include "platform/ui/LineSizes.h"

#include "platform/base/AppContext.h"

#include <QFontMetrics>
#include <QWidget>

namespace ui {

QSize LineSizes::of(const QWidget& widget, int flags, const QString& text)
{
    const QFontMetrics metrics = widget.fontMetrics();
    return platform::AppContext::instance().get<LineSizes>().sizes_.of(
        Key{widget.font(), metrics.fontDpi(), flags, text},
        [&] { return metrics.boundingRect(0, 0, 2000, 2000, flags, text).size(); });
}

int LineSizes::advance(const QWidget& widget, const QString& text)
{
    const QFontMetrics metrics = widget.fontMetrics();
    // A separate store is needed: of() with flags 0 makes the same key but keeps a bounding size,
    // not an advance.
    return platform::AppContext::instance()
        .get<LineSizes>()
        .advances_.of(Key{widget.font(), metrics.fontDpi(), 0, text}, [&] { return QSize(metrics.horizontalAdvance(text), 0); })
        .width();
}

} // namespace ui
