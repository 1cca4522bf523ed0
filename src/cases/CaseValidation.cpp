/*
 * Decides whether the texts in a CaseEntry may stand, shows a message for what it refuses and
 * hands back the field that should get the focus. CheckCaseField picks a small helper by field,
 * and ValidateCase runs it over a fixed list, so a single box and a whole entry meet the same
 * rules. The entry is not const because a check may rewrite it, which the caller then sees in its
 * own copy.
 */
#include "cases/CaseValidation.h"

#include "core/DateEntry.h"

#include "platform/db/Currency.h"
#include "platform/ui/MsgBox.h"

#include <cstdint>
#include <limits>

namespace cases {

namespace {

CaseCheck refuse(CaseField focus) { return CaseCheck{false, focus}; }

// Shows no message of its own; the outcome rests wholly on ValidateDateEntry.
CaseCheck checkDate(CaseField field, const QString& text)
{
    return core::ValidateDateEntry(text, false) ? CaseCheck{} : refuse(field);
}

// A date that must come after the referral date.
CaseCheck checkAfterReferral(CaseField field, const QString& text, const QString& referral, const char* message)
{
    if (!core::ValidateDateEntry(text, false))
        return refuse(field);
    // With either date missing there is nothing to compare, so the date passes.
    if (text.isEmpty() || referral.isEmpty())
        return {};
    const auto other = core::ParseDateEntry(text);
    const auto referred = core::ParseDateEntry(referral);
    // daysTo counts from this date to the referral: a referral on 10 March and a completion on 10
    // March give 0 and are refused, while a completion on 11 March gives -1 and passes. A referral
    // text that does not parse skips the comparison.
    if (other && referred && other->daysTo(*referred) >= 0) {
        ui::MsgBox(QString::fromLatin1(message), ui::vbInformation);
        return refuse(CaseField::DateReferred);
    }
    return {};
}

CaseCheck checkWhole(CaseField field, QString& text, const char* message)
{
    // Only a truly empty text becomes "0"; a text of blanks alone goes on to IsWholeNumberText,
    // which refuses it.
    if (text.isEmpty()) {
        text = QStringLiteral("0");
        return {};
    }
    if (IsWholeNumberText(text))
        return {};
    ui::MsgBox(QString::fromLatin1(message), ui::vbInformation);
    return refuse(field);
}

// A file number: empty (none) or a whole number that a Long column holds, never negative.
CaseCheck checkFileNumber(const QString& text)
{
    const QString t = text.trimmed();
    bool digits = true;
    // Needed besides toLongLong, which would also take a sign: "+5" and "-5" stop here.
    for (const QChar c : t)
        digits = digits && c >= u'0' && c <= u'9';
    bool ok = false;
    const qint64 n = t.toLongLong(&ok);
    // 2147483647 passes and 2147483648 is refused; a digit string too long for 64 bits leaves ok
    // false and is refused too.
    if (t.isEmpty() || (digits && ok && n <= std::numeric_limits<std::int32_t>::max()))
        return {};
    ui::MsgBox(QStringLiteral("The File Number must be a whole number from 0 to %1; \"%2\" is not one.")
                   .arg(std::numeric_limits<std::int32_t>::max())
                   .arg(t),
               ui::vbInformation);
    return refuse(CaseField::FileNumber);
}

CaseCheck checkMoney(CaseField field, const QString& text, const char* message)
{
    if (db::Currency::parse(text.trimmed()))
        return {};
    ui::MsgBox(QString::fromLatin1(message), ui::vbCritical);
    return refuse(field);
}

} // namespace

bool IsWholeNumberText(const QString& text)
{
    const QString t = text.trimmed();
    // Nine digits reach at most 999999999, which fits a 32-bit integer. Leading zeros count
    // towards the nine.
    if (t.isEmpty() || t.size() > 9)
        return false;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

CaseCheck CheckCaseField(CaseField field, CaseEntry& e)
{
    switch (field) {
    case CaseField::None:
        return {};
    case CaseField::CaseType:
        if (!e.caseType.isEmpty())
            return {};
        ui::MsgBox(QStringLiteral("You must specify a case type."), ui::vbInformation);
        // Refused with None, so the focus stays where it is.
        return refuse(CaseField::None);
    case CaseField::RecordsCheckDate:
        return checkDate(field, e.recordsCheckDate);
    case CaseField::HoursAssigned:
        return checkWhole(field, e.hoursAssigned, "Hours assigned must be in whole numbers.");
    case CaseField::JailTime:
        return checkWhole(field, e.jailTime, "Jail Time must be in whole numbers.");
    case CaseField::DateReferred:
        return checkDate(field, e.dateReferred);
    case CaseField::RegistrationDate:
        return checkDate(field, e.registrationDate);
    case CaseField::AssignedCompletion:
        return checkAfterReferral(field, e.assignedCompletion, e.dateReferred, "The referral date must proceed the completion date");
    case CaseField::ContinuanceDate:
        return checkAfterReferral(field, e.continuanceDate, e.dateReferred, "The referral date must proceed the continuance date");
    case CaseField::NextVisitDate:
        return checkDate(field, e.nextVisitDate);
    case CaseField::TotalFee:
        return checkMoney(field, e.totalFee, "The Total Fee is not numeric. Please check.");
    case CaseField::TotalRestitution:
        return checkMoney(field, e.totalRestitution, "The Total Restitution is not numeric. Please check.");
    case CaseField::DateCompleted:
        return checkAfterReferral(field, e.dateCompleted, e.dateReferred, "The referral date must proceed the actual completion date");
    case CaseField::FileNumber:
        return checkFileNumber(e.fileNumber);
    }
    return {};
}

CaseCheck ValidateCase(CaseEntry& entry)
{
    // The referral date stands before the three dates compared with it, so its own check has
    // passed by the time they use it.
    static constexpr CaseField order[] = {
        CaseField::CaseType,         CaseField::RecordsCheckDate,   CaseField::HoursAssigned,   CaseField::JailTime,
        CaseField::DateReferred,     CaseField::RegistrationDate,   CaseField::AssignedCompletion, CaseField::ContinuanceDate,
        CaseField::NextVisitDate,    CaseField::TotalFee,           CaseField::TotalRestitution, CaseField::DateCompleted,
        CaseField::FileNumber,
    };
    for (const CaseField f : order) {
        const CaseCheck c = CheckCaseField(f, entry);
        // A "0" filled in by an earlier check stays in the entry even when a later field is
        // refused.
        if (!c.ok)
            return c;
    }
    return {};
}

} // namespace cases
