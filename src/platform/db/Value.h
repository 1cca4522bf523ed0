#pragma once
// A database value: Null or one of the kinds the system stores. Null is
// distinct from an empty text.
#include "platform/db/Currency.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace db {

class Value {
public:
    enum class Kind { Null, Bool, Int, Double, Currency, Text, Date, Binary };

    Value() = default;
    Value(std::nullptr_t) {}
    Value(bool v) : v_(v) {}
    Value(int v) : v_(qint64(v)) {}
    Value(long v) : v_(qint64(v)) {}
    Value(long long v) : v_(qint64(v)) {}
    Value(unsigned v) : v_(qint64(v)) {}
    Value(double v) : v_(v) {}
    Value(Currency v) : v_(v) {}
    Value(const QString& v) : v_(v) {}
    Value(QString&& v) : v_(std::move(v)) {}
    Value(const char* v) : v_(QString::fromUtf8(v)) {}
    Value(const QDateTime& v);
    Value(const QDate& v);
    Value(const QByteArray& v) : v_(v) {}

    static Value null() { return Value(); }

    Kind kind() const { return Kind(v_.index()); }
    bool isNull() const { return v_.index() == 0; }
    // Null, or a text of no characters.
    bool isNullOrEmpty() const;

    // Conversions as the system's code needs them; Null gives 0, "", false,
    // an invalid date or an empty array. Text converts to numbers when it
    // reads as one ("12", " 3.5 "), else 0.
    bool toBool() const;
    qint64 toLong() const;
    int toInt() const { return int(toLong()); }
    double toDouble() const;
    Currency toCurrency() const;
    QString toString() const;   // dates as "2026-12-13 14:05:00" (time left out at midnight: "2026-12-13")
    QDateTime toDateTime() const; // text in ISO or m/d/yyyy form converts
    QDate toDate() const { return toDateTime().date(); }
    QByteArray toBytes() const;

    // Same kind and value (Null equals Null); numbers of different kinds
    // compare by value, texts exactly.
    bool operator==(const Value& o) const;
    bool operator!=(const Value& o) const { return !(*this == o); }

    // Debug and message form: "Null" for Null, else toString().
    QString describe() const;

private:
    std::variant<std::monostate, bool, qint64, double, Currency, QString, QDateTime, QByteArray> v_;
};

using Params = std::vector<Value>;

// Dates stored to the second, without a time zone.
QString formatDateTime(const QDateTime& t);       // "2026-12-13 14:05:00"
QDateTime parseDateTime(const QString& text);     // ISO (date or date and time) or m/d/yyyy [h:mm[:ss] [AM|PM]]
// A date in its stored ISO form read from UTF-8 bytes as parseDateTime reads
// it (an invalid one where the fields are out of range); nullopt when the
// bytes have another form, which parseDateTime may still read.
std::optional<QDateTime> parseStoredDateTime(const char* bytes, qsizetype size);

} // namespace db
