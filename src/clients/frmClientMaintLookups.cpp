// The client window's county lists, postal-code look-up, country default and
// the focus it gives back after a reload.
#include "clients/frmClientMaint.h"

#include "core/DataControls.h"
#include "core/Geography.h"
#include "core/Session.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MousePointer.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace clients {

namespace {

// Fills the county combos from the chosen country and the typed region, looks up city and region
// by postal code, and puts the focus back after a reload. Both county loaders turn the region's
// text into an ID and run this query, with the country as first parameter and the region as
// second. The focus part rests on one table of tab indexes, which is also used to record the
// focus, so saving and restoring agree on the numbers.
const QString kCounties = QStringLiteral(
    "SELECT Name FROM [Local Administrative Regions] WHERE [Country ID] = ? AND [Region ID] = ? ORDER BY Name");
// Gives the same Name column but no rows, as long as no region has the ID -1.
const QString kNoCounties = QStringLiteral("SELECT Name FROM [Local Administrative Regions] WHERE [ID] = -1");

} // namespace

void frmClientMaint::LoadCountyList()
{
    ui::WaitCursor hourglass;
    const db::Value country = DataCombo2->boundText();
    int countryId = 0, regionId = 0;
    // Without a country both IDs stay 0 and the query runs with those.
    if (!country.isNull()) {
        countryId = country.toInt();
        regionId = core::GetRegionID(countryId, Text11->text());
    }
    if (core::session().SystemConnectionString.isEmpty())
        return;
    core::RefreshDataControl(adoCounties[0], kCounties, {db::Value(countryId), db::Value(regionId)});
}

// area counts from 1, because adoCounties[0] belongs to the main county. Area 2 uses
// adoCounties[2], but txtAltState[1] and dcAltCounty[1]. Other values are ignored.
void frmClientMaint::LoadAltCountyList(int area)
{
    if (area < 1 || area > 3 || core::session().SystemConnectionString.isEmpty())
        return;
    ui::WaitCursor hourglass;
    QLineEdit* state = txtAltState[area - 1];
    ui::DataCombo* combo = dcAltCounty[area - 1];
    // Read before the list is replaced, so the county can be put back afterwards.
    const QString shown = combo->currentText();
    if (state->text().isEmpty()) {
        core::RefreshDataControl(adoCounties[area], kNoCounties);
    } else {
        const db::Value country = DataCombo2->boundText();
        int countryId = 0, regionId = 0;
        if (!country.isNull()) {
            countryId = country.toInt();
            regionId = core::GetRegionID(countryId, state->text());
        }
        core::RefreshDataControl(adoCounties[area], kCounties, {db::Value(countryId), db::Value(regionId)});
    }
    // the stored county stays shown after its list changed
    combo->setBoundText(shown.isEmpty() ? db::Value() : db::Value(shown));
}

void frmClientMaint::DataCombo2_GotFocus()
{
    if (DataCombo2->currentText().isEmpty())
        DataCombo2->setBoundText(db::Value(core::GetDefaultCountryID(core::session().SystemDataFolder)));
}

// Looks up only while the city is empty, so a typed city is not overwritten. The region in Text11
// is replaced along with it.
void frmClientMaint::Text10_LostFocus()
{
    const core::Session& s = core::session();
    if (!s.SystemDatabaseFound || !Text12->text().isEmpty())
        return;
    QString city, state;
    const db::Value country = DataCombo2->boundText();
    core::LookupPostalCode(country.isNull() ? 0 : country.toInt(), Text10->text(), city, state);
    Text12->setText(city);
    Text11->setText(state);
    // Skips the two boxes just filled, which are indexes 14 and 15, and goes on at 16.
    Text15->setFocus();
}

// DataCombo1 stands under both 0 and 1; a search in map order finds 0 first.
std::map<int, QWidget*> frmClientMaint::tabIndexControls() const
{
    std::map<int, QWidget*> m{
        {0, DataCombo1},       {1, DataCombo1},      {2, txtSSN},          {3, chkNoSSN},        {4, chkUnknownSSN},
        {5, Text1},            {6, Text9},           {7, Text2},           {8, Text20},          {9, cmdChangeAddress},
        {10, DataCombo2},      {11, Text14},         {12, Text13},         {13, Text10},         {14, Text12},
        {15, Text11},          {16, Text15},         {17, Text16},         {18, Text4},          {19, dcmbEthnicity},
        {20, Text5},           {21, Text7},          {22, cmdChangePhones}, {23, Text17},        {24, Text6},
        {25, Text18},          {26, txtHomePhone},   {27, chkUnlisted},    {28, txtOtherPhone},  {29, Text19},
        {30, chkArchived},     {31, chkDeceased},    {32, txtClientAlert}, {33, SSIndexTab1},    {34, txtAddressAudit},
        {35, txtPhoneAudit},   {36, dcCounty},       {37, txtAltState[0]}, {38, dcAltCounty[0]}, {39, txtAltState[1]},
        {40, dcAltCounty[1]},  {41, txtAltState[2]}, {42, dcAltCounty[2]}, {43, chkNoCar},       {44, dgBlacklist},
        {49, chkManual},       {50, grdCases},       {55, grdHistory},     {60, cmdPhoto},       {61, cmdPhotoImport},
        {62, Text8},           {63, grdSkills},      {67, OkButton},       {68, CancelButton},   {69, cmdRemote},
    };
    // Fills the gaps left above: i = 2 gives cmdBlacklist[2] 47, cmdCases[2] 53 and cmdHistory[2]
    // 58.
    for (int i = 0; i < 4; ++i) {
        m[45 + i] = cmdBlacklist[i];
        m[51 + i] = cmdCases[i];
        m[56 + i] = cmdHistory[i];
    }
    for (int i = 0; i < 3; ++i)
        m[64 + i] = cmdSkills[i];
    return m;
}

void frmClientMaint::RestoreFocus()
{
    if (!OkButton->isVisibleTo(this)) {
        CancelButton->setFocus();
        return;
    }
    // 69 is the highest index in the table; beyond it the focus stays where it is.
    if (LastFocusTabIndex > 69)
        return;
    const auto controls = tabIndexControls();
    QWidget* target = Text1;
    if (const auto it = controls.find(LastFocusTabIndex); it != controls.end() && LastFocusTabIndex != 5)
        target = it->second;
    // a control on a tab page brings its page forward; one that cannot take
    // the focus now (hidden, disabled) gives it to the first name
    QWidget* page = nullptr;
    Page pageOf = Notes;
    for (const auto& [p, w] : pages_)
        if (w->isAncestorOf(target)) {
            page = w;
            pageOf = p;
        }
    // A control on a page at the back is not visible to the window, so it is tested against its
    // page, and the page against pageVisible. Index 57, cmdHistory[1], thus gets the focus even
    // when another page is in front.
    const bool canTake = target->isEnabled()
                         && (page ? pageVisible(pageOf) && target->isVisibleTo(page) : target->isVisibleTo(this));
    if (!canTake)
        target = Text1->isEnabled() ? static_cast<QWidget*>(Text1) : CancelButton;
    else if (page)
        showPage(pageOf);
    target->setFocus();
}

} // namespace clients
