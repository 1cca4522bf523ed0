#pragma once
// Look-ups in the shared system database (countries, their regions and
// postal codes), reached through the session's SystemConnectionString and
// only ever read. A database that cannot be opened has been reported by
// OpenConnection; the look-ups then answer as if nothing were found.
#include <QString>

namespace core {

// The ID of the country's state or province whose abbreviation, or else
// whose name, is the text (without regard to case); 0 when none matches.
int GetRegionID(int countryId, const QString& regionText);

// The city and the state or province of a typed postal code: the code is cut
// to the country's verify length (5 for a country not on file) and looked
// up. Both are set to empty text when nothing matches.
void LookupPostalCode(int countryId, const QString& postalCode, QString& city, QString& state);

// The country that new rows get: 1. The folder is not read.
int GetDefaultCountryID(const QString& systemDataFolder = QString());

} // namespace core
