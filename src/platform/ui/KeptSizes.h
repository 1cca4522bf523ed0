#pragma once
// Sizes measured once a run by what they depend on (the key): the services of
// the application context that keep buttons', prompts' and headings' sizes.
// Past `Most` kept, they start again.
#include <QFont>
#include <QHash>
#include <QSize>
#include <QString>

#include <utility>

class QStyle;

namespace ui {

// What the size of a plain control with a text depends on: its font at its
// resolution, its style, its text and, as bits, what else of its kind counts.
struct TextKey {
    QFont font;
    qreal dpi;
    const QStyle* style;
    QString text;
    int kind = 0;
    bool operator==(const TextKey& o) const
    {
        return kind == o.kind && style == o.style && dpi == o.dpi && text == o.text && font == o.font;
    }
};
inline size_t qHash(const TextKey& k, size_t seed) { return qHashMulti(seed, k.font, k.text, k.kind); }

template <class Key, qsizetype Most>
class KeptSizes {
public:
    // The size kept for `key`, or measure()'s, kept from now on.
    template <class Measure>
    QSize of(Key key, Measure&& measure)
    {
        if (auto it = sizes_.constFind(key); it != sizes_.cend())
            return *it;
        const QSize size = std::forward<Measure>(measure)();
        if (sizes_.size() >= Most)
            sizes_.clear();
        sizes_.insert(std::move(key), size);
        return size;
    }

private:
    QHash<Key, QSize> sizes_;
};

} // namespace ui
