#pragma once
// The checks of the case window's boxes: one at a time as the person leaves
// a box, and all of them, in a fixed order, before every save.
#include <QString>

namespace cases {

// The boxes that the checks read, and where a check puts the focus.
enum class CaseField {
    None,
    CaseType,
    RecordsCheckDate,
    HoursAssigned,
    JailTime,
    DateReferred,
    RegistrationDate,
    AssignedCompletion,
    ContinuanceDate,
    NextVisitDate,
    TotalFee,
    TotalRestitution,
    DateCompleted,
    FileNumber,
};

// The texts of the boxes as they stand (the case type is the combo's bound
// value).
struct CaseEntry {
    QString caseType;
    QString recordsCheckDate;
    QString hoursAssigned;
    QString jailTime;
    QString dateReferred;
    QString registrationDate;
    QString assignedCompletion;
    QString continuanceDate;
    QString nextVisitDate;
    QString totalFee;
    QString totalRestitution;
    QString dateCompleted;
    QString fileNumber;
};

struct CaseCheck {
    bool ok = true;
    CaseField focus = CaseField::None; // where the focus goes after a refusal (None: not moved)
};

// The check of one box (the case type and the totals included), with its
// message when it refuses. An empty hours or jail-time box becomes "0".
// The three dates that follow the referral date are refused on or before
// it, with the focus to the referral date.
CaseCheck CheckCaseField(CaseField field, CaseEntry& entry);

// Every check in order (case type, records check, hours, jail time, referral,
// registration, assigned completion, continuance, next visit, total fee,
// total restitution, actual completion), stopping at the first refusal.
CaseCheck ValidateCase(CaseEntry& entry);

// A whole number as the hours and jail-time boxes take it (digits, blanks
// at either end allowed).
bool IsWholeNumberText(const QString& text);

} // namespace cases
