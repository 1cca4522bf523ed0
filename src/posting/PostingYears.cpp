#include "posting/PostingYears.h"

namespace posting {

int YearValue(const QString& text)
{
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            break;
        if (value > 99999999)
            break; // a year box holds four digits; keep the number in range
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace posting
