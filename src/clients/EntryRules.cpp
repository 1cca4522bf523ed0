/*
 * Decides how the client window's boxes treat typed text and whether two of its entries may be
 * saved, working on plain strings without a window. The caller looks up a box's typing rule by
 * control name; the two checks return an empty string or the message to show. Both checks rest on
 * the same digits test.
 */
#include "clients/EntryRules.h"


#include <QHash>

namespace clients {

TypingRule ClientBoxTypingRule(const QString& controlName)
{
    static const QHash<QString, TypingRule> rules{
        {QStringLiteral("Text1"), TypingRule::ProperCase},     {QStringLiteral("Text9"), TypingRule::ProperCase},
        {QStringLiteral("Text2"), TypingRule::ProperCase},     {QStringLiteral("Text20"), TypingRule::ProperCase},
        {QStringLiteral("Text14"), TypingRule::ProperCase},    {QStringLiteral("Text13"), TypingRule::ProperCase},
        {QStringLiteral("Text12"), TypingRule::ProperCase},    {QStringLiteral("Text11"), TypingRule::ProperCase},
        {QStringLiteral("Text17"), TypingRule::ProperCase},    {QStringLiteral("txtAltState1"), TypingRule::ProperCase},
        {QStringLiteral("txtAltState2"), TypingRule::ProperCase}, {QStringLiteral("txtAltState3"), TypingRule::ProperCase},
        {QStringLiteral("Text10"), TypingRule::UpperCase},     {QStringLiteral("Text15"), TypingRule::UpperCase},
        {QStringLiteral("txtSSN"), TypingRule::DigitsOnly},    {QStringLiteral("Text4"), TypingRule::DigitsOnly},
        {QStringLiteral("txtAddressAudit"), TypingRule::Discard}, {QStringLiteral("txtPhoneAudit"), TypingRule::Discard},
    };
    // The match is exact and case-sensitive: a name not in the table, "text1" for instance, gets
    // AsTyped.
    return rules.value(controlName, TypingRule::AsTyped);
}

bool IsNumericEntry(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return false;
    // Compared with '0' and '9' because QChar's own digit test also accepts the digits of other
    // scripts.
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString SSNProblem(const QString& trimmedSSN)
{
    if (trimmedSSN.isEmpty())
        return QString();
    if (!IsNumericEntry(trimmedSSN))
        return QStringLiteral("Social Security Number must be numeric. Please check.");
    // Relies on the caller having trimmed: " 123456789" passes the digits test, which trims for
    // itself, but counts ten characters here.
    if (trimmedSSN.size() != 9)
        return QStringLiteral("Social Security Number must have 9 digits. Please check.");
    return QString();
}

// The caller's text is changed even when a message comes back: blanks become "0" and " 12 "
// becomes "12". Nine digits, at most 999999999, still fit a 32-bit integer.
QString GradeProblem(QString& text)
{
    text = text.trimmed();
    if (text.isEmpty())
        text = QStringLiteral("0");
    // a grade fits the column's whole number
    if (!IsNumericEntry(text) || text.size() > 9)
        return QStringLiteral("Grade must be a numeric. If it is unknown, enter 0. Enter 12 for GED");
    return QString();
}

} // namespace clients
