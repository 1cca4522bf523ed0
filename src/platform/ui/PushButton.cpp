#include "platform/ui/PushButton.h"

#include "platform/base/AppContext.h"

#include <QFontMetrics>
#include <QHash>
#include <QStyle>

namespace ui {

namespace {

// The size hints of the run's plain buttons (an application-context service).
struct ButtonSizes {
    struct Key {
        QFont font;
        qreal dpi;
        const QStyle* style;
        QString text;
        int kind; // default, auto-default and flat, as bits
        bool operator==(const Key& o) const
        {
            return kind == o.kind && style == o.style && dpi == o.dpi && text == o.text && font == o.font;
        }
    };
    friend size_t qHash(const Key& k, size_t seed) { return qHashMulti(seed, k.font, k.text, k.kind); }

    static constexpr qsizetype kMostKept = 1024; // past it the kept sizes start again
    QHash<Key, QSize> sizes;
};

} // namespace

PushButton::PushButton(const QString& text, QWidget* parent) : QPushButton(text, parent) { }

QSize PushButton::sizeHint() const
{
    if (!icon().isNull() || menu() || testAttribute(Qt::WA_StyleSheet))
        return QPushButton::sizeHint();
    ensurePolished(); // the style's polish may set the font
    auto& kept = platform::AppContext::instance().get<ButtonSizes>().sizes;
    ButtonSizes::Key key{font(), fontMetrics().fontDpi(), style(), text(),
                         int(isDefault()) | int(autoDefault()) << 1 | int(isFlat()) << 2};
    if (auto it = kept.constFind(key); it != kept.cend())
        return *it;
    const QSize size = QPushButton::sizeHint();
    if (kept.size() >= ButtonSizes::kMostKept)
        kept.clear();
    kept.insert(std::move(key), size);
    return size;
}

} // namespace ui
