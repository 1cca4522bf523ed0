/*
 * Builds the multi-line texts that identify a rejected or failed item to the user. Small helpers
 * each turn one fact into a line, with a fixed wording for a Null, and the public functions join
 * them in a set order beneath the message. Amounts go through integer units throughout, so no
 * floating-point rounding enters the texts. The functions hold no state and read no database: the
 * caller supplies the client and case facts.
 */
#include "posting/EntryTexts.h"

#include "core/GeneralDate.h"

namespace posting {

namespace {

const QString NL = QStringLiteral("\r\n");

// Both names must be non-Null. A name that is an empty string still counts as present.
bool named(const ClientName& c) { return c.found && !c.firstName.isNull() && !c.lastName.isNull(); }

QString clientLine(const ClientName& c)
{
    if (!named(c))
        return QStringLiteral("Unknown Client Name") + NL;
    return QStringLiteral("for Client '") + c.firstName.toString() + u' ' + c.lastName.toString() + QStringLiteral("'") + NL;
}

QString docketLine(const db::Value& docket)
{
    if (docket.isNull())
        return QStringLiteral("Blank Docket Number") + NL;
    return QStringLiteral("Docket Number: ") + docket.toString() + NL;
}

QString amountLine(const db::Value& amount)
{
    if (amount.isNull())
        return QStringLiteral("for an unspecified amount.") + NL;
    return QStringLiteral("for the amount of: ") + EntryAmountText(amount.toCurrency()) + NL;
}

QString dateLine(const db::Value& date, const char* noDate)
{
    if (date.isNull())
        return QString::fromLatin1(noDate) + NL;
    return QStringLiteral("Paid on ") + DefaultDateText(date) + NL;
}

QString caseText(const db::Value& dateCompleted)
{
    // This part carries no line break of its own, because it normally ends the entry; a caller
    // that adds more text must add the break.
    if (dateCompleted.isNull())
        return QStringLiteral("Case Still Open");
    return QStringLiteral("Case Closed on ") + DefaultDateText(dateCompleted);
}

QString head(const QString& message) { return message + NL + NL; }

// Cents of the amount, rounded half away from zero.
qint64 cents(const db::Currency& amount)
{
    // A unit is a ten-thousandth, so 100 units make a cent. Integer division truncates toward
    // zero, so a negative amount is negated first to round like a positive one: 12345678 units
    // (1234.5678) give 123457 cents, and -50 units give -1.
    const qint64 u = amount.units();
    return u >= 0 ? (u + 50) / 100 : -((-u + 50) / 100);
}

} // namespace

QString EntryAmountText(const db::Currency& amount)
{
    // Sign, whole part and fraction all come from the rounded cents, so -0.004 becomes "$.00"
    // without a minus sign.
    const qint64 c = cents(amount);
    const qint64 whole = (c < 0 ? -c : c) / 100;
    const qint64 fraction = (c < 0 ? -c : c) % 100;
    QString digits = whole == 0 ? QString() : QString::number(whole);
    // Commas go in from the right, so an insertion never shifts a position still to come:
    // "1234567" becomes "1234,567" and then "1,234,567". Three digits or fewer skip the loop.
    for (qsizetype at = digits.size() - 3; at > 0; at -= 3)
        digits.insert(at, u',');
    return (c < 0 ? QStringLiteral("-$") : QStringLiteral("$")) + digits + u'.'
           + QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
}

QString PlainAmountText(const db::Currency& amount)
{
    const qint64 u = amount.units();
    // The sign is put back at the end, since a whole part of 0 could not carry it: -5000 units
    // give "-0.5".
    const qint64 a = u < 0 ? -u : u;
    QString text = QString::number(a / db::Currency::Scale);
    // Padding to four digits keeps the leading zeros: 250500 units leave a remainder of 500, which
    // becomes "0500", then "05", giving "25.05". A remainder of 0 is chopped to nothing and the
    // point is left out.
    QString fraction = QStringLiteral("%1").arg(a % db::Currency::Scale, 4, 10, QLatin1Char('0'));
    while (fraction.endsWith(u'0'))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += u'.' + fraction;
    return u < 0 ? u'-' + text : text;
}

QString DefaultDateText(const db::Value& date)
{
    if (date.isNull())
        return QString();
    return core::GeneralDateText(date.toDateTime());
}

QString PaymentEntryText(const QString& message, const CaseFacts& cases, const db::Value& amount,
                         const db::Value& paymentDate)
{
    return head(message) + clientLine(cases.client) + docketLine(cases.docketNumber) + amountLine(amount)
           + dateLine(paymentDate, "No Payment Date") + caseText(cases.dateCompleted);
}

QString RestitutionEntryText(const QString& message, const CaseFacts& cases, const db::Value& amount,
                             const db::Value& dateReceived)
{
    return head(message) + clientLine(cases.client) + docketLine(cases.docketNumber) + amountLine(amount)
           + dateLine(dateReceived, "No Restitution Date") + caseText(cases.dateCompleted);
}

QString WorkScheduleEntryText(const QString& message, const CaseFacts& cases, const db::Value& peopleId,
                              const db::Value& scheduleClientId, const db::Value& agencyName,
                              const db::Value& totalHours)
{
    QString client;
    // The order matters: a missing client also fails the name test, so it has to be told apart
    // first.
    if (!cases.client.found)
        client = QStringLiteral("Unknown Client ID ") + peopleId.toString() + NL;
    else if (!named(cases.client))
        client = QStringLiteral("Unknown Client Name, Client ID ") + scheduleClientId.toString() + NL;
    else
        client = clientLine(cases.client);
    const QString agency = agencyName.isNull() ? QString(QStringLiteral("for an unspecified agency.") + NL)
                                               : QString(QStringLiteral("for the Agency: ") + agencyName.toString() + NL);
    // Here the case line does get a break, so that the hours start on their own line. With Null
    // hours the text ends in that break.
    QString text = head(message) + client + docketLine(cases.docketNumber) + agency + caseText(cases.dateCompleted) + NL;
    if (!totalHours.isNull())
        text += QStringLiteral("Total of ") + totalHours.toString() + QStringLiteral(" hours completed on this entry.");
    return text;
}

QString ClientEntryText(const QString& message, const ClientName& client) { return head(message) + clientLine(client); }

QString CaseEntryText(const QString& message, const CaseFacts& cases)
{
    return head(message) + clientLine(cases.client) + docketLine(cases.docketNumber) + caseText(cases.dateCompleted);
}

} // namespace posting
