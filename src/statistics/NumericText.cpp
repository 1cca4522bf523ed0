/*
 * Turns typed text into a finite number, taking off blanks and one leading currency sign first.
 */
#include "statistics/NumericText.h"

#include <QLocale>

#include <cmath>

namespace statistics {

std::optional<double> NumericValue(const QString& text)
{
    QString t = text.trimmed();
    const QString symbol = QLocale().currencySymbol();
    if (!symbol.isEmpty() && t.startsWith(symbol))
        t = t.mid(symbol.size()).trimmed();
    else if (t.startsWith(u'$'))
        t = t.mid(1).trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The locale's reading comes first: under a German locale 1.234 is 1234, and only text refused
    // here is tried with a decimal point.
    double v = QLocale().toDouble(t, &ok);
    if (!ok)
        v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace statistics
