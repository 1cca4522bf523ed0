#pragma once
// The names of the tables that several steps change.
#include <QString>

namespace updater {

inline const QString kAgencies = QStringLiteral("Agencies");
inline const QString kCases = QStringLiteral("Cases");
inline const QString kClients = QStringLiteral("Clients");
inline const QString kParameters = QStringLiteral("Parameters");

} // namespace updater
