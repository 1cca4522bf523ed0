/*
 * Links the address boxes of a window: the county list follows country and state, and leaving the
 * postal code can fill in city and state. The handlers are attached only to boxes the window has,
 * since any of them may be null. Counties are read when their box gets the focus, so the list
 * matches the country and state at that moment.
 */
#include "core/AddressBoxes.h"

#include "core/DataControls.h"
#include "core/FocusEvents.h"
#include "core/Geography.h"
#include "core/Session.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FieldBindings.h"

#include <QLineEdit>

namespace core {

namespace {

const QString kNoCounties = QStringLiteral("SELECT Name FROM [Local Administrative Regions] WHERE [ID] = -1");

} // namespace

AddressBoxes::AddressBoxes(const Boxes& boxes, ui::FieldBindings& fields, QObject* parent)
    : QObject(parent), boxes_(boxes), fields_(fields)
{
    core::SetupListControl(adoCounties_, core::ControlDatabase::System, kNoCounties, this);
    if (boxes_.county) {
        boxes_.county->setRowSource(&adoCounties_, QStringLiteral("Name"), QStringLiteral("Name"));
        core::OnFocusIn(boxes_.county, [this] { LoadCountyList(); });
    }
    if (boxes_.postalCode)
        core::OnLostFocus(boxes_.postalCode, [this] { PostalCodeLeft(); });
    if (boxes_.country && boxes_.defaultCountryOnFocus)
        core::OnFocusIn(boxes_.country, [this] { CountryFocused(); });
}

// Gives 0 for a missing box, an empty one or a value that is not a number, so the callers can
// treat 0 as no country.
int AddressBoxes::countryId() const
{
    if (!boxes_.country)
        return 0;
    bool numeric = false;
    const int id = fields_.controlValue(boxes_.country).toString().toInt(&numeric);
    return numeric ? id : 0;
}

void AddressBoxes::LoadCountyList()
{
    if (!core::session().SystemDatabaseFound)
        return;
    const int country = countryId();
    const int region = country && boxes_.state ? core::GetRegionID(country, boxes_.state->text()) : 0;
    core::RefreshDataControl(adoCounties_,
                             QStringLiteral("SELECT Name FROM [Local Administrative Regions] WHERE [Country ID] = ? "
                                            "AND [Region ID] = ? ORDER BY Name"),
                             {db::Value(country), db::Value(region)});
}

// Looks up only while the city is empty, so a city already entered is never overwritten.
void AddressBoxes::PostalCodeLeft()
{
    if (!core::session().SystemDatabaseFound || !boxes_.postalCode || !boxes_.city || !boxes_.state)
        return;
    const QString code = boxes_.postalCode->text();
    if (!boxes_.city->text().isEmpty())
        return;
    // The flag decides which input may be missing. With it set, an empty code is still looked up
    // as long as a country is known; without it, a code is required but the country may be 0.
    if (boxes_.lookUpWhileCityEmpty ? countryId() == 0 : code.isEmpty())
        return;
    QString city, state;
    core::LookupPostalCode(countryId(), code, city, state);
    fields_.put(boxes_.city, city, QStringLiteral("city"));
    fields_.put(boxes_.state, state, QStringLiteral("state"));
    // The window's own choice goes before the county box; if neither exists the focus stays put.
    if (QWidget* next = boxes_.afterLookUp ? boxes_.afterLookUp : boxes_.county)
        next->setFocus(Qt::OtherFocusReason);
}

void AddressBoxes::CountryFocused()
{
    if (boxes_.country->currentText().isEmpty())
        boxes_.country->setBoundText(db::Value(core::GetDefaultCountryID()));
}

} // namespace core
