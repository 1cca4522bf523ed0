/*
 * Answers a tab's size hint from a table shared by the whole application instead of measuring the
 * tab again. tabSizeHint() gathers what the hint depends on into a key and looks it up in
 * TabSizes, handing over QTabBar's own measurement as the way to get a size. Tabs that the key
 * cannot describe go straight to QTabBar.
 */
#include "platform/ui/TabBar.h"

#include "platform/base/AppContext.h"
#include "platform/ui/KeptSizes.h"

#include <QFontMetrics>
#include <QStyle>

namespace ui {

namespace {

// The size hints of the run's plain tabs (an application-context service).
struct TabSizes {
    struct Key {
        QFont font;
        qreal dpi;
        const QStyle* style;
        QString text;
        QSize iconSize;
        int shape;
        int place; // as bits: enabled, chosen, focused, active, first, last, before and after the chosen, document mode
        bool operator==(const Key& o) const
        {
            return place == o.place && shape == o.shape && style == o.style && dpi == o.dpi && iconSize == o.iconSize
                   && text == o.text && font == o.font;
        }
    };
    // The hash leaves out dpi, style and icon size; keys that differ only there collide, and
    // operator== still tells them apart.
    friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.font, k.text, k.place, k.shape); }

    KeptSizes<Key, 1024> sizes;
};

} // namespace

TabBar::TabBar(QWidget* parent) : QTabBar(parent) { }

QSize TabBar::tabSizeHint(int index) const
{
    if (index < 0 || index >= count() || !tabIcon(index).isNull() || tabButton(index, LeftSide)
        || tabButton(index, RightSide) || testAttribute(Qt::WA_StyleSheet))
        return QTabBar::tabSizeHint(index);
    ensurePolished(); // the style's polish may set the font
    int first = 0;
    while (first < count() - 1 && !isTabVisible(first))
        ++first;
    int last = count() - 1;
    while (last > 0 && !isTabVisible(last))
        --last;
    // This is -1 when no tab is current; without the chosen >= 0 test below, tab 0 would then
    // count as the one after the chosen.
    const int chosen = currentIndex();
    const bool isChosen = index == chosen;
    // An enabled, chosen first tab of several, in an active window but without focus or document
    // mode, gives 1 + 2 + 8 + 16 = 27.
    const int place = int(isTabEnabled(index)) | int(isChosen) << 1 | int(isChosen && hasFocus()) << 2
                      | int(isActiveWindow()) << 3 | int(index == first) << 4 | int(index == last) << 5
                      | int(chosen >= 0 && index + 1 == chosen) << 6 | int(chosen >= 0 && index == chosen + 1) << 7
                      | int(documentMode()) << 8;
    return platform::AppContext::instance().get<TabSizes>().sizes.of(
        TabSizes::Key{font(), fontMetrics().fontDpi(), style(), tabText(index), iconSize(), int(shape()), place},
        [this, index] { return QTabBar::tabSizeHint(index); });
}

} // namespace ui
