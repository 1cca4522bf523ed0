#include "platform/ui/LineSizes.h"

#include <QFont>
#include <QFontMetrics>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// A text's advance is the font metrics' own, the first time and when asked
// again (then kept), in each font and after a widget's font changed.
TEST(LineSizes, AdvanceIsTheFontMetricsOwn)
{
    const QString texts[] = {
        QStringLiteral("30 Sep 2026"), QStringLiteral("12/28/2026 10:58:58 PM"),
        QStringLiteral("&Add"),        QString::fromUtf8("Café ✓ ĳ"),
        QStringLiteral("Tab\there"),   QString(),
    };
    QWidget widget;
    for (int round = 0; round < 2; ++round)
        for (const int pointSize : {9, 14, 7})
            for (const bool bold : {false, true}) {
                QFont f = widget.font();
                f.setPointSize(pointSize);
                f.setBold(bold);
                widget.setFont(f);
                for (const QString& text : texts) {
                    SCOPED_TRACE(text.toStdString() + " size " + std::to_string(pointSize) + (bold ? " bold" : "") + " round "
                                 + std::to_string(round));
                    EXPECT_EQ(ui::LineSizes::advance(widget, text), widget.fontMetrics().horizontalAdvance(text));
                }
            }
}

} // namespace
