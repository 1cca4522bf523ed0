#pragma once
// A small deterministic random source (splitmix64). Each generated row has
// its own stream, derived from the seed, the table and the row's index, so a
// row can be made again on its own and the output never depends on the
// platform's random library.
#include <QtGlobal>

#include <cstdint>

namespace benchgen {

class Rng {
public:
    Rng(std::uint64_t seed, std::uint64_t stream, std::uint64_t index)
        : state_(mix(mix(seed ^ 0x9E3779B97F4A7C15ull) ^ (stream * 0xBF58476D1CE4E5B9ull)) ^ (index * 0x94D049BB133111EBull))
    {
    }

    std::uint64_t next()
    {
        state_ += 0x9E3779B97F4A7C15ull;
        return mix(state_);
    }
    // 0 <= result < n (n > 0)
    qint64 below(qint64 n) { return qint64(next() % std::uint64_t(n)); }
    // lo <= result <= hi
    qint64 between(qint64 lo, qint64 hi) { return lo + below(hi - lo + 1); }
    // true with probability percent / 100
    bool chance(int percent) { return below(100) < percent; }
    template <class List>
    const auto& pick(const List& list) { return list[size_t(below(qint64(std::size(list))))]; }

private:
    static std::uint64_t mix(std::uint64_t z)
    {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    std::uint64_t state_;
};

} // namespace benchgen
