#pragma once
// Sizes measured once a run by what they depend on (the key): the services of
// the application context that keep buttons', prompts' and headings' sizes.
// Past `Most` kept, they start again.
#include <QHash>
#include <QSize>

#include <utility>

namespace ui {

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
