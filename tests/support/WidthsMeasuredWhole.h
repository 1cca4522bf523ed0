#pragma once
// The width a fitted column had before the fitting measured its texts from
// tables: each shown text shaped whole in a font made anew for it (at 1000
// pixels, unkerned and unhinted, scaled to its points at 96 dots per inch),
// the widest with two pixels of room, in characters of 7 pixels rounded up
// to 1/256. What the faster fitting must still give.
#include "platform/office/Sheet.h"

#include <QFont>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace testenv {

inline double TextMeasuredWhole(const QString& text, const office::CellStyle& style)
{
    QFont f(style.fontName.isEmpty() ? QStringLiteral("Calibri") : style.fontName);
    f.setPixelSize(1000);
    f.setBold(style.bold);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    const double points = style.fontSize > 0 ? style.fontSize : 11;
    return QFontMetricsF(f).horizontalAdvance(text) * (points * 96.0 / 72.0) / 1000;
}

// Nothing for a column without text.
inline std::optional<double> WidthMeasuredWhole(const std::vector<std::pair<QString, office::CellStyle>>& shown)
{
    double widest = 0;
    for (const auto& [text, style] : shown)
        widest = std::max(widest, TextMeasuredWhole(text, style));
    if (widest <= 0)
        return std::nullopt;
    return std::ceil((widest + 2) / 7 * 256) / 256;
}

} // namespace testenv
