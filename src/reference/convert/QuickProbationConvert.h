#pragma once
// The quick probation-officer conversion as other programs call it: the
// dialog "Quick Probation Conversion" shown modally for one free-text
// officer entry, answering the seven values it hands back.
#include <QString>

class QWidget;

namespace reference {

// The seven values the dialog hands back.
struct ConvertedOfficer {
    QString lastName, firstName, organization, phoneNumber, cellNumber, faxNumber, caseAlert;
    bool operator==(const ConvertedOfficer&) const = default;
};

// Shows the dialog modally over `owner` for the entry and answers the
// values it hands back (the presets when it was closed by its title bar).
ConvertedOfficer QuickProbationConvert(const QString& original, const ConvertedOfficer& presets, QWidget* owner = nullptr);

} // namespace reference
