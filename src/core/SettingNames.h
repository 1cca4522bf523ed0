#pragma once
// The names under which the programs keep their shared settings: the
// application, the section, then the key.
#include <QString>

namespace core {

inline const QString kCvApp = QStringLiteral("CV");
inline const QString kSystemApp = QStringLiteral("KX");
inline const QString kVantrelApp = QStringLiteral("Vantrel Software");

inline const QString kDataSection = QStringLiteral("Data");
inline const QString kControlSection = QStringLiteral("Control");
inline const QString kSettingsSection = QStringLiteral("Settings");

// Keys of the data section.
inline const QString kDataPathKey = QStringLiteral("CV Data Path");
inline const QString kServerNameKey = QStringLiteral("Server Name");
inline const QString kTrustedKey = QStringLiteral("Trusted Connection");
inline const QString kServerUserKey = QStringLiteral("Server User ID");
inline const QString kServerPasswordKey = QStringLiteral("Server Password");

} // namespace core
