#pragma once
// The case window's lookup lists: case types, classifications, court
// charges, referral sources, completion codes, office locations, sentencing
// types and probation officers, each a list control of its own that starts
// on a query finding nothing and is filled when the case loads. A list that
// reports an error is left empty until its next load.
#include "platform/db/Connection.h"
#include "platform/ui/DataSource.h"

#include <QObject>

namespace ui {
class DataCombo;
}

namespace cases {

class CaseLookups : public QObject {
public:
    // The combos that show the lists.
    struct Combos {
        ui::DataCombo* charges = nullptr;
        ui::DataCombo* courts = nullptr;
        ui::DataCombo* completionCodes = nullptr;
        ui::DataCombo* caseTypes = nullptr;
        ui::DataCombo* classes = nullptr;
        ui::DataCombo* offices = nullptr;
        ui::DataCombo* sentencingTypes = nullptr;
        ui::DataCombo* officers = nullptr;
    };

    // Sets the lists up on their empty queries and makes them the combos' rows.
    explicit CaseLookups(const Combos& combos);

    // The six lists that do not depend on the case.
    // `sentAhead`: their reads went to the server already (listReads).
    void LoadLists(bool sentAhead = false);
    // The reads of LoadLists, to send ahead.
    static std::vector<db::ReadAheadStatement> listReads();
    // Active jurisdictions, or every one when the case has one (`current` not 0).
    void LoadJurisdictionList(int current);
    // Active officers and the case's own (`current`), also when inactive.
    void LoadProbationOfficerList(int current);
    // The reads of those two lists, to send ahead.
    static db::ReadAheadStatement jurisdictionListRead(int current);
    static db::ReadAheadStatement probationOfficerListRead(int current);
    // Whether any sentencing type is defined (as last loaded).
    bool hasSentencingTypes() const;

    ui::DataSource adoOfficers{QStringLiteral("adoOfficers")};
    ui::DataSource adoSentencingTypes{QStringLiteral("adoSentencingTypes")};
    ui::DataSource adoOffices{QStringLiteral("adoOffices")};
    ui::DataSource adoCompletionCodes{QStringLiteral("adoCompletionCodes")};
    ui::DataSource adoCaseTypes{QStringLiteral("adoCaseTypes")};
    ui::DataSource adoClass{QStringLiteral("adoClass")};
    ui::DataSource adoCourts{QStringLiteral("adoCourts")};
    ui::DataSource adoCharges{QStringLiteral("adoCharges")};
};

} // namespace cases
