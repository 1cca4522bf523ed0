#pragma once
// Money: a fixed-point value with four decimal places, exact.
#include <QString>
#include <cstdint>
#include <optional>

namespace db {

class Currency {
public:
    static constexpr std::int64_t Scale = 10000;

    constexpr Currency() = default;
    static constexpr Currency fromUnits(std::int64_t units) { Currency c; c.units_ = units; return c; }
    // Rounds half away from zero to four places.
    static Currency fromDouble(double v);
    // Parses "12", "-12.5", "1,234.5678", "$12.00", "(12.00)"; more than four
    // decimals are rounded. Empty or unreadable text gives nullopt.
    static std::optional<Currency> parse(const QString& text);

    constexpr std::int64_t units() const { return units_; }
    double toDouble() const { return double(units_) / double(Scale); }
    // "1234.5" style: no grouping, at least two decimals, at most four.
    QString toString() const;
    // Fixed 2 decimals with thousands separators and "$" ("$1,234.50", "-$3.00").
    QString toMoneyText() const;

    constexpr Currency operator+(Currency o) const { return fromUnits(units_ + o.units_); }
    constexpr Currency operator-(Currency o) const { return fromUnits(units_ - o.units_); }
    constexpr Currency operator-() const { return fromUnits(-units_); }
    Currency& operator+=(Currency o) { units_ += o.units_; return *this; }
    Currency& operator-=(Currency o) { units_ -= o.units_; return *this; }
    Currency operator*(std::int64_t n) const { return fromUnits(units_ * n); }
    constexpr auto operator<=>(const Currency&) const = default;
    constexpr bool isZero() const { return units_ == 0; }

private:
    std::int64_t units_ = 0;
};

} // namespace db
