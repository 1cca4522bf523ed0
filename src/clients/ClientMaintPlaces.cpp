/*
 * Keeps the country, state and county choices of a client consistent with each other and moves
 * them between the record and the window. A county list depends on the country chosen in
 * DataCombo2 and on a state's text, which become the two arguments of one query. On a load the
 * country is set first, then the lists are read, then the counties are shown; the counties are
 * also kept in loadedCounties_ for boxes made afterwards. Leaving a state box reads its list
 * again, and leaving the postal code can fill city and state.
 */
#include "clients/ClientMaintPlaces.h"

#include "core/DataControls.h"
#include "core/FocusEvents.h"
#include "core/Geography.h"
#include "core/Session.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FieldBindings.h"
#include "platform/ui/MousePointer.h"

#include <QEvent>
#include <QLineEdit>

namespace clients {

namespace {

// The placeholders take the country and then the region, in the order countyArgs returns them.
const QString kCounties =
    QStringLiteral("SELECT Name FROM [Local Administrative Regions] WHERE [Country ID] = ? AND [Region ID] = ? ORDER BY Name");

// A null county becomes an empty string, so that the kept values have one form for no county.
db::Value shownCounty(const db::Value& stored) { return stored.isNullOrEmpty() ? db::Value(QString()) : stored; }

} // namespace

ClientMaintPlaces::ClientMaintPlaces(const Parts& parts) : c_(parts)
{
    core::OnLostFocus(c_.Text10, [this] { Text10_LostFocus(); });
    core::OnFocusIn(c_.DataCombo2, [this] { DataCombo2_GotFocus(); });
}

void ClientMaintPlaces::boxesMade(ui::DataCombo* county, QLineEdit* const altStates[3], ui::DataCombo* const altCounties[3])
{
    dcCounty_ = county;
    for (int i = 0; i < 3; ++i) {
        txtAltState_[i] = altStates[i];
        dcAltCounty_[i] = altCounties[i];
        // Areas count from 1 and the box arrays from 0, as adoCounties[0] is the home county's
        // list: the box at 0 reads area 1 into adoCounties[1].
        core::OnLostFocus(txtAltState_[i], [this, i] { LoadAltCountyList(i + 1); });
    }
    showCounties();
}

void ClientMaintPlaces::show(const db::Recordset& rs)
{
    // Set before any list is read, because countyArgs takes the country from this box and not from
    // the record.
    c_.DataCombo2->setBoundText(rs.value(u"Country ID"));
    LoadCountyList();
    loadedCounties_[0] = shownCounty(rs.value(u"County"));
    for (int i = 0; i < 3; ++i) {
        // the state as its box shows it (before the box is made, as the load read it)
        if (txtAltState_[i])
            LoadAltCountyList(i + 1);
        else
            readAltCounties(i + 1, rs.value(QStringLiteral("Alt_State_%1").arg(i + 1)).toString());
        loadedCounties_[i + 1] = shownCounty(rs.value(QStringLiteral("Alt_County_%1").arg(i + 1)));
    }
    showCounties();
}

void ClientMaintPlaces::showCounties()
{
    // The county boxes are made together, so the home county's pointer answers for the other
    // three.
    if (!dcCounty_)
        return;
    dcCounty_->setBoundText(loadedCounties_[0]);
    for (int i = 0; i < 3; ++i)
        dcAltCounty_[i]->setBoundText(loadedCounties_[i + 1]);
}

void ClientMaintPlaces::write(db::Recordset& rs) const
{
    // a country is written only as chosen from the list
    const db::Value country = c_.DataCombo2->boundText();
    // Null means nothing was chosen from the list, and an equal value needs no write; in both
    // cases the field is left alone.
    if (!country.isNull() && country != rs.value(u"Country ID"))
        rs[u"Country ID"] = country;
    if (!dcCounty_)
        return; // the counties were never shown: they stay as stored
    // An emptied box is stored as null, not as an empty string.
    auto county = [](ui::DataCombo* box) {
        const QString text = box->currentText();
        return text.isEmpty() ? db::Value() : db::Value(text);
    };
    rs[u"County"] = county(dcCounty_);
    for (int i = 0; i < 3; ++i)
        rs[QStringLiteral("Alt_County_%1").arg(i + 1)] = county(dcAltCounty_[i]);
}

db::Params ClientMaintPlaces::countyArgs(const QString& state) const
{
    const db::Value country = c_.DataCombo2->boundText();
    // With no country there is no region to look up, and the query runs with 0 and 0.
    if (country.isNull())
        return {db::Value(0), db::Value(0)};
    const int countryId = country.toInt();
    return {db::Value(countryId), db::Value(core::GetRegionID(countryId, state))};
}

void ClientMaintPlaces::LoadCountyList()
{
    ui::WaitCursor hourglass;
    const db::Params args = countyArgs(c_.Text11->text());
    if (core::session().SystemConnectionString.isEmpty())
        return;
    core::RefreshDataControl(c_.adoCounties[0], kCounties, args);
}

void ClientMaintPlaces::LoadAltCountyList(int area)
{
    // The box is tested before its text is used below: this can be called before the page is made.
    if (area < 1 || area > 3 || !txtAltState_[area - 1] || core::session().SystemConnectionString.isEmpty())
        return;
    ui::WaitCursor hourglass;
    ui::DataCombo* combo = dcAltCounty_[area - 1];
    // Taken before the list is read again, since the new rows may no longer hold this county.
    const QString shown = combo->currentText();
    readAltCounties(area, txtAltState_[area - 1]->text());
    // the stored county stays shown after its list changed
    combo->setBoundText(shown.isEmpty() ? db::Value() : db::Value(shown));
}

void ClientMaintPlaces::readAltCounties(int area, const QString& state)
{
    if (core::session().SystemConnectionString.isEmpty())
        return;
    // no state, no counties: the list is emptied without a read
    if (state.isEmpty())
        c_.adoCounties[area].CloseRows();
    else
        core::RefreshDataControl(c_.adoCounties[area], kCounties, countyArgs(state));
}

void ClientMaintPlaces::DataCombo2_GotFocus()
{
    // The default goes in just when the box is empty, so a country already shown is kept.
    if (c_.DataCombo2->currentText().isEmpty())
        c_.DataCombo2->setBoundText(db::Value(core::GetDefaultCountryID(core::session().SystemDataFolder)));
}

void ClientMaintPlaces::Text10_LostFocus()
{
    const core::Session& s = core::session();
    // A city already entered is never replaced, and the focus then goes where the user sent it.
    if (!s.SystemDatabaseFound || !c_.Text12->text().isEmpty())
        return;
    QString city, state;
    const db::Value country = c_.DataCombo2->boundText();
    // Country 0 stands for none chosen.
    core::LookupPostalCode(country.isNull() ? 0 : country.toInt(), c_.Text10->text(), city, state);
    c_.fields->put(c_.Text12, city, QStringLiteral("city"));
    c_.fields->put(c_.Text11, state, QStringLiteral("state"));
    c_.Text15->setFocus();
}

} // namespace clients
