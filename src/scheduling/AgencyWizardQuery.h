#pragma once
// The agency list of a work schedule, narrowed to agencies near the case's
// client: those with the client's postal code, those in the client's city
// and state, or those serving one of the client's counties. The client's
// values are bound, never pasted into the text.
#include "platform/db/Value.h"

#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace db {
class Connection;
}

namespace scheduling {

enum class AgencyWizardOption { All, PostalCode, City, County };

// What the wizard compares with the agencies: the city, state and postal
// code upper-cased, the counties as stored (empty ones left out), each Null
// as an empty text; the country 1 when the client has none.
struct WizardClient {
    QString city;
    QString state;
    QString postalCode;
    QStringList counties; // County, Alt_County_1, Alt_County_2, Alt_County_3
    qint32 countryId = 1;
};

// The client of the case; empty values and the default country when the
// case or its client is not on file. Throws db::DbError.
WizardClient ReadWizardClient(db::Connection& connection, qint32 caseId);

// The window's state that the list depends on.
struct AgencyWizardState {
    bool addMode = false;
    bool recordLoaded = false; // the schedule's row was found
    bool wizardShown = false; // the wizard is shown (an unposted schedule without agency)
    qint32 scheduleAgency = 0; // the row's Agency ID (0 for none)
};

// The start of every agency list of a schedule: ID and [Display Name],
// "Name (City)" or the name alone when the agency has no city.
extern const QString kAgencyListSelect;

struct AgencyListQuery {
    QString sql;
    db::Params params;
};

// The agency list's query: ID and [Display Name] by [Sort Name], City. The
// base is every agency not inactive, and the schedule's own agency. In add
// mode the option narrows it (the country of the client with the postal code
// and the city; any of the client's counties named as the agency's county or
// one of its two alternates; no county at all: the base alone). "All" lists
// the base while the wizard is hidden or in add mode; otherwise (an existing
// schedule without agency) every option lists every agency.
AgencyListQuery AgencyWizardQuery(AgencyWizardOption option, const AgencyWizardState& state, const WizardClient& client);

} // namespace scheduling
