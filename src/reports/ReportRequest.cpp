/*
 * Maps a number counted from 1 to the matching title or Aux field, so that callers can loop; any
 * other number yields the last field.
 */
#include "reports/ReportRequest.h"

namespace reports {

const QString& ReportRequest::title(int i) const
{
    switch (i) {
    case 1: return Title1;
    case 2: return Title2;
    case 3: return Title3;
    default: return Title4;
    }
}

const QString& ReportRequest::aux(int i) const
{
    switch (i) {
    case 1: return Aux1;
    case 2: return Aux2;
    case 3: return Aux3;
    case 4: return Aux4;
    case 5: return Aux5;
    case 6: return Aux6;
    case 7: return Aux7;
    default: return Aux8;
    }
}

} // namespace reports
