#include "clients/ClientMaintPlaces.h"

#include "clients/frmClientMaint.h"
#include "core/DataControls.h"
#include "core/FocusEvents.h"
#include "core/Geography.h"
#include "core/Session.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MousePointer.h"

#include <QEvent>
#include <QLineEdit>

namespace clients {

namespace {

const QString kCounties =
    QStringLiteral("SELECT Name FROM [Local Administrative Regions] WHERE [Country ID] = ? AND [Region ID] = ? ORDER BY Name");
const QString kNoCounties = QStringLiteral("SELECT Name FROM [Local Administrative Regions] WHERE [ID] = -1");

db::Value shownCounty(const db::Value& stored) { return stored.isNullOrEmpty() ? db::Value(QString()) : stored; }

} // namespace

ClientMaintPlaces::ClientMaintPlaces(frmClientMaint& window)
    : w_(window)
{
    core::OnLostFocus(w_.Text10, [this] { Text10_LostFocus(); });
    for (int i = 0; i < 3; ++i)
        core::OnLostFocus(w_.txtAltState[i], [this, i] { LoadAltCountyList(i + 1); });
    core::OnFocusIn(w_.DataCombo2, [this] { DataCombo2_GotFocus(); });
}

void ClientMaintPlaces::show(const db::Recordset& rs)
{
    w_.DataCombo2->setBoundText(rs.value(u"Country ID"));
    LoadCountyList();
    w_.dcCounty->setBoundText(shownCounty(rs.value(u"County")));
    for (int i = 0; i < 3; ++i) {
        LoadAltCountyList(i + 1);
        w_.dcAltCounty[i]->setBoundText(shownCounty(rs.value(QStringLiteral("Alt_County_%1").arg(i + 1))));
    }
}

void ClientMaintPlaces::write(db::Recordset& rs) const
{
    // a country is written only as chosen from the list
    const db::Value country = w_.DataCombo2->boundText();
    if (!country.isNull() && country != rs.value(u"Country ID"))
        rs[u"Country ID"] = country;
    auto county = [](ui::DataCombo* box) {
        const QString text = box->currentText();
        return text.isEmpty() ? db::Value() : db::Value(text);
    };
    rs[u"County"] = county(w_.dcCounty);
    for (int i = 0; i < 3; ++i)
        rs[QStringLiteral("Alt_County_%1").arg(i + 1)] = county(w_.dcAltCounty[i]);
}

void ClientMaintPlaces::LoadCountyList()
{
    ui::WaitCursor hourglass;
    const db::Value country = w_.DataCombo2->boundText();
    int countryId = 0, regionId = 0;
    if (!country.isNull()) {
        countryId = country.toInt();
        regionId = core::GetRegionID(countryId, w_.Text11->text());
    }
    if (core::session().SystemConnectionString.isEmpty())
        return;
    core::RefreshDataControl(w_.adoCounties[0], kCounties, {db::Value(countryId), db::Value(regionId)});
}

void ClientMaintPlaces::LoadAltCountyList(int area)
{
    if (area < 1 || area > 3 || core::session().SystemConnectionString.isEmpty())
        return;
    ui::WaitCursor hourglass;
    QLineEdit* state = w_.txtAltState[area - 1];
    ui::DataCombo* combo = w_.dcAltCounty[area - 1];
    const QString shown = combo->currentText();
    if (state->text().isEmpty()) {
        core::RefreshDataControl(w_.adoCounties[area], kNoCounties);
    } else {
        const db::Value country = w_.DataCombo2->boundText();
        int countryId = 0, regionId = 0;
        if (!country.isNull()) {
            countryId = country.toInt();
            regionId = core::GetRegionID(countryId, state->text());
        }
        core::RefreshDataControl(w_.adoCounties[area], kCounties, {db::Value(countryId), db::Value(regionId)});
    }
    // the stored county stays shown after its list changed
    combo->setBoundText(shown.isEmpty() ? db::Value() : db::Value(shown));
}

void ClientMaintPlaces::DataCombo2_GotFocus()
{
    if (w_.DataCombo2->currentText().isEmpty())
        w_.DataCombo2->setBoundText(db::Value(core::GetDefaultCountryID(core::session().SystemDataFolder)));
}

void ClientMaintPlaces::Text10_LostFocus()
{
    const core::Session& s = core::session();
    if (!s.SystemDatabaseFound || !w_.Text12->text().isEmpty())
        return;
    QString city, state;
    const db::Value country = w_.DataCombo2->boundText();
    core::LookupPostalCode(country.isNull() ? 0 : country.toInt(), w_.Text10->text(), city, state);
    w_.fields().put(w_.Text12, city, QStringLiteral("city"));
    w_.fields().put(w_.Text11, state, QStringLiteral("state"));
    w_.Text15->setFocus();
}

} // namespace clients
