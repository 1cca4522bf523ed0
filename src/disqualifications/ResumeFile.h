#pragma once
// The resume file of the full rebuild, "Disqualification.Ini" in the data
// folder: one line, the ID of the last client of the last checkpoint as a
// quoted field ("500" and CR LF: seven bytes for 500).
#include <QString>

#include <optional>

namespace disqualifications {

QString ResumeFilePath();

// The client ID the file holds: a non-negative whole number, quoted or not;
// nothing when the file cannot be read or holds anything else.
std::optional<int> ReadResumeFile(const QString& path);

// Replaces the file with one holding `clientId`; false when it cannot be written.
bool WriteResumeFile(const QString& path, int clientId);

} // namespace disqualifications
