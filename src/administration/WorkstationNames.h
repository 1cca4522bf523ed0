#pragma once
// The workstation list's names, as the workstation name change asks them.
#include <QString>

namespace administration {

// True when a workstation of that name is listed (letter case aside).
bool WorkstationNameExists(const QString& name);
// Adds an active workstation with access under that name, created by the
// logged-on user now; false when it was not written (told).
bool AddWorkstationName(const QString& name);

// The name this workstation registers under, and the change of it.
QString RegisteredWorkstationName();
void SaveWorkstationName(const QString& name);

} // namespace administration
