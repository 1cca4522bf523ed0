/*
 * Builds the one-line text of completed, scheduled and remaining hours for a case, from the totals
 * read out of the database and the hours assigned to it.
 */
#include "cases/CaseHours.h"

#include "core/CaseTotals.h"
#include "platform/db/Error.h"
#include "platform/ui/Application.h"

#include <cmath>

namespace cases {

QString HoursText(int hours, int minutes)
{
    // Minutes are expected from 0 to 59, as nothing carries into the hours: 59 gives 98, and 3
    // gives 5, padded to "05" so that it does not read as half an hour.
    const int hundredths = int(std::lround(minutes * 100.0 / 60.0));
    return QString::number(hours) + u'.' + QStringLiteral("%1").arg(hundredths, 2, 10, QLatin1Char('0'));
}

QString HoursSummaryText(int hoursAssigned, int completedHours, int completedMinutes, int openHours, int openMinutes)
{
    QString text;
    if (completedHours != 0 || completedMinutes != 0)
        text = QStringLiteral("Completed Hrs: ") + HoursText(completedHours, completedMinutes);
    if (openHours != 0 || openMinutes != 0) {
        if (!text.isEmpty())
            text += QStringLiteral("  ");
        text += QStringLiteral("Scheduled Hrs: ") + HoursText(openHours, openMinutes);
    }
    if (!text.isEmpty())
        text += QStringLiteral("  ");
    // single precision, as the summary always counted
    const float completed = float(completedHours) + float(completedMinutes) / 60.0f;
    const float scheduled = float(openHours) + float(openMinutes) / 60.0f;
    // Rounding comes before the zero test, so a tiny negative rest becomes -0.0, which equals 0.0
    // and is replaced. 40 assigned less 12.5 and 8 leaves 19.50.
    double left = std::round(double(float(hoursAssigned) - completed - scheduled) * 100.0) / 100.0;
    if (left == 0.0)
        left = 0.0; // no "-0.00"
    text += QStringLiteral("Hrs Left: ") + QString::number(left, 'f', 2);
    return text;
}

QString CaseHoursSummary(int caseId, int hoursAssigned)
{
    if (hoursAssigned <= 0)
        return QString();
    int h1 = 0, m1 = 0, h2 = 0, m2 = 0;
    try {
        core::GetCaseHoursTotal(caseId, 0, h1, m1, h2, m2);
    } catch (const db::DbError& e) {
        ui::ShowUnexpectedError(e); // a total that cannot be read counts as none
        // Some totals may have been filled before the error, so all four are cleared and no
        // partial sum is shown.
        h1 = m1 = h2 = m2 = 0;
    }
    return HoursSummaryText(hoursAssigned, h1, m1, h2, m2);
}

} // namespace cases
