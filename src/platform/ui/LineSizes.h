#pragma once
// The sizes of one-line texts as a font lays them out, kept for the
// application's run (a service of the application context): the prompts of
// a window made again are measured once, not at every opening.
#include "platform/ui/KeptSizes.h"

#include <QFont>
#include <QHash>
#include <QSize>
#include <QString>

class QWidget;

namespace ui {

class LineSizes {
public:
    // The size of `text` laid out with `widget`'s font metrics and `flags`
    // in a wide box, as QFontMetrics::boundingRect gives it.
    static QSize of(const QWidget& widget, int flags, const QString& text);
    // The advance of `text` in `widget`'s font metrics, as
    // QFontMetrics::horizontalAdvance gives it.
    static int advance(const QWidget& widget, const QString& text);

private:
    struct Key {
        QFont font;
        qreal dpi;
        int flags;
        QString text;
        bool operator==(const Key& o) const { return flags == o.flags && dpi == o.dpi && text == o.text && font == o.font; }
    };
    friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.font, k.flags, k.text); }

    KeptSizes<Key, 4096> sizes_;
    KeptSizes<Key, 256> advances_; // the advance as the width, flags 0
};

} // namespace ui
