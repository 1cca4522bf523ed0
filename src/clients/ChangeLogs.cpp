/*
 * Builds the text that records the old address or phone values before a change. Both log functions
 * compare old and new values, return nothing when there is no text to add, and otherwise join a
 * header, the old values and the current log. They touch neither window nor database, so the
 * caller stores the result.
 */
#include "clients/ChangeLogs.h"

#include "core/GeneralDate.h"

namespace clients {

namespace {

// ClientMaintChangeLogs::showLogs replaces this same pair for its boxes, so the two must stay
// alike.
const QString kBreak = QStringLiteral("\r\n");

QString header(const QString& user, const QDateTime& when, const QString& reason)
{
    return QStringLiteral("** Change By ") + user + QStringLiteral(" at ") + core::GeneralDateText(when) + kBreak
           + QStringLiteral("Reason: ") + reason + kBreak;
}

} // namespace

// A null and an empty QString compare equal, so a part that was never filled in does not count as
// changed.
bool AddressChanged(const Address& old, const Address& now)
{
    return old.country != now.country || old.state != now.state || old.city != now.city
           || old.postalCode != now.postalCode || old.line2 != now.line2 || old.line1 != now.line1;
}

std::optional<QString> NewAddressLog(const QString& user, const QDateTime& when, const QString& reason,
                                     const Address& old, const Address& now, const QString& currentLog)
{
    if (!AddressChanged(old, now))
        return std::nullopt;
    QString entry = header(user, when, reason) + QStringLiteral("Old Address was:") + kBreak;
    if (!old.line1.isEmpty())
        entry += old.line1 + kBreak;
    if (!old.line2.isEmpty())
        entry += old.line2 + kBreak;
    // This line is written even when parts of it are empty; with all three set it reads like
    // "Austin TX 78701".
    entry += old.city + u' ' + old.state + u' ' + old.postalCode + kBreak + old.country;
    // The first break ends the country line, which has none of its own, and the second makes the
    // empty line between entries.
    return currentLog.isEmpty() ? entry : entry + kBreak + kBreak + currentLog;
}

std::optional<QString> NewPhoneLog(const QString& user, const QDateTime& when, const QString& reason,
                                   const PhoneContacts& old, const PhoneContacts& now, const QString& currentLog)
{
    QString body;
    if (now.employer != old.employer && !old.employer.isEmpty())
        body += kBreak + QStringLiteral("Old Employer:") + old.employer;
    if (now.employerPhoneExtension != old.employerPhoneExtension || now.employerPhone != old.employerPhone
        || !old.employerPhone.isEmpty() || !old.employerPhoneExtension.isEmpty())
        body += kBreak + QStringLiteral("Old Employer Phone:") + old.employerPhone + QStringLiteral(" Ext: ")
                + old.employerPhoneExtension;
    // A change of the unlisted mark alone is enough: 555-0100, once unlisted and now listed, gives
    // "Old Home Phone:555-0100 (Unlisted)".
    if (!old.homePhone.isEmpty() && (now.homePhone != old.homePhone || now.unlisted != old.unlisted)) {
        body += kBreak + QStringLiteral("Old Home Phone:") + old.homePhone;
        if (old.unlisted)
            body += QStringLiteral(" (Unlisted)");
    }
    if ((!old.otherPhone.isEmpty() || !old.otherPhoneDescription.isEmpty())
        && (now.otherPhoneDescription != old.otherPhoneDescription || now.otherPhone != old.otherPhone)) {
        body += kBreak + QStringLiteral("Old Other Phone:") + old.otherPhone;
        if (!old.otherPhoneDescription.isEmpty())
            body += QStringLiteral("  Description:") + old.otherPhoneDescription;
    }
    if (body.isEmpty())
        return std::nullopt;
    // The body starts with a break, so an empty line stands between this heading and the first old
    // value.
    return header(user, when, reason) + QStringLiteral("Old phone contact information was:") + kBreak + body + kBreak
           + kBreak + currentLog;
}

} // namespace clients
