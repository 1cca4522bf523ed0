/*
 * Reads typed dates in two tries: numericDate takes three groups of digits, and namedMonthDate
 * takes what that refuses, matching formats with a month name. ParseDateEntry is the way in; while
 * a DateEntriesReadOnce scope is open on the thread, it looks through that thread's earlier
 * readings first. ValidateDateEntry calls it and adds the messages and the year limit.
 */
#include "core/DateEntry.h"

#include "platform/ui/MsgBox.h"

#include <QLocale>
#include <QRegularExpression>

#include <utility>
#include <vector>

namespace core {

namespace {

enum class Order { MDY, DMY, YMD };

// The order of day, month and year in the locale's short date format.
Order localeOrder(const QLocale& locale)
{
    const QString f = locale.dateFormat(QLocale::ShortFormat);
    const qsizetype d = f.indexOf(u'd');
    const qsizetype m = f.indexOf(u'M');
    const qsizetype y = f.indexOf(u'y');
    // A letter the format lacks has index -1 and does not block the year test. For example,
    // yyyy-MM-dd gives y 0, M 5, d 8 and so YMD; dd/MM/yyyy gives d 0 before M 3 and so DMY;
    // M/d/yy falls through to MDY.
    if (y >= 0 && (d < 0 || y < d) && (m < 0 || y < m))
        return Order::YMD;
    if (d >= 0 && m >= 0 && d < m)
        return Order::DMY;
    return Order::MDY;
}

int fullYear(const QString& digits)
{
    const int y = digits.toInt();
    // The number of digits decides, not the value: 29 becomes 2029 and 30 becomes 1930, while 0029
    // stays the year 29.
    if (digits.size() <= 2)
        return y < 30 ? 2000 + y : 1900 + y;
    return y;
}

std::optional<QDate> numericDate(const QString& text, Order order)
{
    static const QRegularExpression rx(QStringLiteral(
        R"(^\s*(\d{1,4})\s*([/.\-])\s*(\d{1,2})\s*\2\s*(\d{1,4})\s*$)"));
    const auto m = rx.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QString a = m.captured(1), b = m.captured(3), c = m.captured(4);
    // A year of three or four digits shows where the year stands; otherwise
    // the locale's order decides.
    if (a.size() >= 3)
        order = Order::YMD;
    else if (c.size() >= 3 && order == Order::YMD)
        order = Order::MDY;
    QDate date;
    switch (order) {
    case Order::YMD: date = QDate(fullYear(a), b.toInt(), c.toInt()); break;
    case Order::DMY: date = QDate(fullYear(c), b.toInt(), a.toInt()); break;
    case Order::MDY: date = QDate(fullYear(c), a.toInt(), b.toInt()); break;
    }
    // No other order is tried: 13/5/2024 read as MDY asks for month 13 and gives nothing, rather
    // than 13 May.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QDate> namedMonthDate(const QString& text, const QLocale& locale)
{
    const QString t = text.simplified();
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QStringList formats = {
        locale.dateFormat(QLocale::LongFormat), locale.dateFormat(QLocale::ShortFormat),
        QStringLiteral("MMM d, yyyy"), QStringLiteral("MMMM d, yyyy"), QStringLiteral("MMM d yyyy"),
        QStringLiteral("MMMM d yyyy"), QStringLiteral("d MMM yyyy"), QStringLiteral("d MMMM yyyy"),
        QStringLiteral("d-MMM-yyyy"), QStringLiteral("dddd, MMMM d, yyyy"),
    };
    for (const QString& f : formats) {
        // Formats without a month name are passed over, so all-digit text keeps to numericDate and
        // its rule for two-digit years.
        if (!f.contains(QStringLiteral("MMM")))
            continue;
        for (const QLocale& l : {locale, english}) {
            const QDate d = l.toDate(t, f);
            if (d.isValid())
                return d;
        }
    }
    return std::nullopt;
}

// The readings of the DateEntriesReadOnce scopes of this thread.
struct Readings {
    int depth = 0;
    QLocale locale;
    std::vector<std::pair<QString, std::optional<QDate>>> read;
};

thread_local Readings readings;

// An OK reads a few boxes: a handful of texts
constexpr size_t kMostReadings = 32;

std::optional<QDate> readDateEntry(const QString& text, const QLocale& locale)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    if (auto d = numericDate(text, localeOrder(locale)))
        return d;
    return namedMonthDate(text, locale);
}

} // namespace

DateEntriesReadOnce::DateEntriesReadOnce() { ++readings.depth; }

DateEntriesReadOnce::~DateEntriesReadOnce()
{
    if (--readings.depth == 0)
        readings.read.clear();
}

std::optional<QDate> ParseDateEntry(const QString& text)
{
    const QLocale locale;
    if (readings.depth == 0)
        return readDateEntry(text, locale);
    // Readings hold for one locale only: 3/4/2020 is 4 March in one order and 3 April in another,
    // so a change throws them away.
    if (!(readings.locale == locale)) {
        readings.read.clear();
        readings.locale = locale;
    }
    // A text that was no date is remembered as well, and answers nothing again without being
    // parsed.
    for (const auto& [seen, date] : readings.read)
        if (seen == text)
            return date;
    const std::optional<QDate> date = readDateEntry(text, locale);
    if (readings.read.size() < kMostReadings)
        readings.read.emplace_back(text, date);
    return date;
}

bool ValidateDateEntry(const QString& text, bool required)
{
    std::optional<QDate> date;
    return ValidateDateEntry(text, required, date);
}

bool ValidateDateEntry(const QString& text, bool required, std::optional<QDate>& date)
{
    // Cleared first, so an empty or unreadable text leaves the caller no earlier date; a year
    // before 1800 answers false with the date still filled in.
    date.reset();
    if (text.isEmpty()) {
        if (!required)
            return true;
        ui::MsgBox(QStringLiteral("A date is required for this field."), ui::vbCritical);
        return false;
    }
    date = ParseDateEntry(text);
    if (!date) {
        ui::MsgBox(QStringLiteral("That is not a valid date. Please try again."), ui::vbExclamation);
        return false;
    }
    if (date->year() < 1800) {
        ui::MsgBox(QStringLiteral("Year cannot be less than 1800. Please try again."), ui::vbExclamation);
        return false;
    }
    return true;
}

} // namespace core
