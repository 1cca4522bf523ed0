/*
 * Builds the message for a formula that fails to parse; the position comes in counted from 0 and
 * is shown from 1.
 */
#include "platform/report/ReportError.h"

namespace report {

QString describeFormulaError(const QString& what, const QString& formula, int position, const QString& message)
{
    QString out = QStringLiteral("%1 cannot be read at character %2: %3").arg(what).arg(position + 1).arg(message);
    if (!formula.isEmpty()) {
        const QString shown = formula.left(400);
        out += QStringLiteral("\n\n") + shown;
        // A position past the 400 characters shown gets no marker.
        if (position <= shown.size())
            out += u'\n' + QString(position, u' ') + u'^';
    }
    return out;
}

} // namespace report
