/*
 * Keeps QLineEdit's two size hints in a store shared by the run's line boxes. Both overrides first
 * turn away boxes whose hint depends on more than the key holds; the others go through kept(),
 * which calls QLineEdit only when the key is new.
 */
#include "platform/ui/LineEdit.h"

#include "platform/base/AppContext.h"
#include "platform/ui/KeptSizes.h"

#include <QFontMetrics>
#include <QStyle>

namespace ui {

namespace {

// The size hints of the run's plain line boxes (an application-context service).
struct LineEditSizes {
    struct Key {
        QFont font;
        qreal dpi;
        const QStyle* style;
        QMargins textMargins;
        QMargins contentsMargins;
        int kind; // the minimum, framed, read-only and enabled, as bits
        bool operator==(const Key& o) const
        {
            return kind == o.kind && style == o.style && dpi == o.dpi && textMargins == o.textMargins
                   && contentsMargins == o.contentsMargins && font == o.font;
        }
    };
    // The hash takes only the font and the kind; keys that differ elsewhere may share a hash and
    // are told apart by ==.
    friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.font, k.kind); }

    KeptSizes<Key, 1024> sizes;
};

} // namespace

LineEdit::LineEdit(QWidget* parent) : QLineEdit(parent) { }

LineEdit::LineEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) { }

QSize LineEdit::kept(bool minimum) const
{
    ensurePolished(); // the style's polish may set the font
    // A framed, enabled, editable box asked for its minimum gives 1 + 2 + 8 = 11. Another property
    // that changes the hint needs a bit or a field of its own.
    const int kind = int(minimum) | int(hasFrame()) << 1 | int(isReadOnly()) << 2 | int(isEnabled()) << 3;
    // The calls in the lambda must name QLineEdit, or they would come back here through the
    // overrides.
    return platform::AppContext::instance().get<LineEditSizes>().sizes.of(
        LineEditSizes::Key{font(), fontMetrics().fontDpi(), style(), textMargins(), contentsMargins(), kind},
        [this, minimum] { return minimum ? QLineEdit::minimumSizeHint() : QLineEdit::sizeHint(); });
}

QSize LineEdit::sizeHint() const
{
    if (!actions().isEmpty() || isClearButtonEnabled() || testAttribute(Qt::WA_StyleSheet))
        return QLineEdit::sizeHint();
    return kept(false);
}

QSize LineEdit::minimumSizeHint() const
{
    if (!actions().isEmpty() || isClearButtonEnabled() || testAttribute(Qt::WA_StyleSheet))
        return QLineEdit::minimumSizeHint();
    return kept(true);
}

} // namespace ui
