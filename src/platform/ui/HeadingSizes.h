#pragma once
// The sizes grids' column headings ask for, kept for the application's run (a
// service of the application context): a header asks for every heading's size
// at each change of its geometry, and each measure lays the heading's text out
// through the style; a grid shown again measures none of its headings.
#include "platform/ui/KeptSizes.h"

#include <QFont>
#include <QHash>
#include <QSize>
#include <QString>

#include <functional>

class QHeaderView;

namespace ui {

class HeadingSizes {
public:
    // The size of heading `text` at `section` of `header` as `measure` gives
    // it, kept by the header's style, font and resolution, the text and the
    // section's sort indicator. A header styled by a style sheet (its rules
    // may differ from one header to another) is measured every time.
    static QSize of(const QHeaderView& header, int section, const QString& text, const std::function<QSize()>& measure);

private:
    struct Key {
        const void* style;
        QString styleName;
        QFont font;
        qreal dpi;
        int sort; // 0: no indicator at the section; else the order + 1
        QString text;
        bool operator==(const Key& o) const
        {
            return style == o.style && sort == o.sort && dpi == o.dpi && text == o.text && font == o.font
                   && styleName == o.styleName;
        }
    };
    friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.font, k.sort, k.text); }

    KeptSizes<Key, 1024> sizes_;
};

} // namespace ui
