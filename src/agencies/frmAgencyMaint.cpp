/*
 * Edits one agency record in a window with a fixed upper part and a set of tabs. Most controls are
 * bound to columns in BindFields(); the dates, the schedule destination, the counties, the hours
 * and the map are not, and travel through fillUnboundControls() on loading and writeUnbound() on
 * saving, which have to stay a matching pair. LoadRecord() also notes the flags that affect
 * disqualified clients, and SaveRecord() compares them with the current ones to decide whether a
 * rebuild is queued. The tab, hours and field rule helpers reach back into the window through
 * callbacks and pointers, which fixes the order of construction and destruction.
 */
#include "agencies/frmAgencyMaint.h"

#include "agencies/AgencyFieldRules.h"
#include "agencies/AgencyHooks.h"
#include "agencies/AgencyHours.h"
#include "agencies/AgencyMaintTabs.h"
#include "agencies/AgencyRules.h"
#include "agencies/frmAgencyMap.h"
#include "core/Connections.h"
#include "core/DataControls.h"
#include "core/DateEntry.h"
#include "core/FileTools.h"
#include "core/GeneralDate.h"
#include "core/Geography.h"
#include "core/Pictures.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "core/TextBoxTools.h"
#include "core/WindowParts.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "reports/Launchers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace agencies {

namespace {

const QString kAgencyRecordSql = QStringLiteral("SELECT * FROM Agencies WHERE [ID] = ?");

// Text that cannot be read as a date becomes Null just as an empty box does, so IsValid() has to
// see the date boxes before this is used for a save.
db::Value dateOrNull(const QString& text)
{
    const std::optional<QDate> d = core::ParseDateEntry(text);
    return d ? db::Value(*d) : db::Value();
}

QString dateText(const db::Value& v) { return v.isNull() ? QString() : core::ShortDateText(v.toDate()); }

// A cleared box is stored as Null, not as an empty string. Blanks alone are not empty and would be
// stored as text.
db::Value textOrNull(const QString& text) { return text.isEmpty() ? db::Value() : db::Value(text); }

} // namespace

frmAgencyMaint::frmAgencyMaint()
    : core::PictureDetailWindow(QStringLiteral("frmAgencyMaint"), QStringLiteral("Agencies"), kStamps)
{
    ui::WaitCursor hourglass;
    setWindowTitle(QStringLiteral("Agency Detail"));
    QWidget* upper = buildUpperPart();
    SSIndexTab1 = new QTabWidget(this);
    SSIndexTab1->setObjectName(QStringLiteral("SSIndexTab1"));
    // OkButton is handed over here, so buildUpperPart() must have run. The lambdas capture this
    // window and are valid only while it lives.
    tabs = new AgencyMaintTabs(*this, AgencyMaintTabs::Parts{this, SSIndexTab1, OkButton, [this] { return agencyId(); },
                                                             [this] { return recordOpen(); }, [this] { return cancelPressed(); },
                                                             [this] { return saveAndReload(); }, [this] { cmdRebuild_Click(); }});
    // A second pointer to the object that tabs also points to; the destructor deletes it through
    // this one, before tabs.
    hours = tabs->hours;
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(upper);
    layout->addWidget(SSIndexTab1, 1);
    setOkCancel(OkButton, CancelButton);
    setUpRecord(QStringLiteral("SELECT * FROM Agencies WHERE ID = -1"));
    keepUpdateStampsOnAdd(); // a new agency's update pair stays Null
    setupDataControls();
    ignoreDataErrors({&adoCountries, &adoCounties, &adoAltCounties});
    // Binding takes pointers out of tabs and hours and attaches the combos to their data sources,
    // so all of these must be set up by now.
    BindFields();
    rules = new AgencyFieldRules(this, *this,
                                 AgencyFieldRules::Steps{.fields = &fields(),
                                                         .cancelPressed = [this] { return cancelPressed(); },
                                                         .checkEMail = [this] { IsValidEMail(); },
                                                         .enableClearAltCounty = [this] { EnableClearAltCounty(); },
                                                         .showInactiveDate = [this] { ShowInactiveDate(); }});
    // The country list comes from the system database. Without a system data folder the box is
    // hidden, though it stays bound to Country ID.
    if (core::session().SystemDataFolder.isEmpty()) {
        lblCountry->hide();
        DataCombo1->hide();
    }
    tabs->showTab(AgencyMaintTabs::Notes);
    // Cancel, Print and the map buttons stay off until LoadRecord() has filled the window.
    EnableCommandButtons(false);
    resize(900, 640);
    setMinimumSize(sizeHint().boundedTo(size()));
}

frmAgencyMaint::~frmAgencyMaint()
{
    // their event filters read the window: they go while it is whole
    delete rules;
    delete hours;
    delete tabs;
}

// The upper part's controls, made before they are laid out.
void frmAgencyMaint::makeUpperControls(QWidget* top)
{
    Text3 = core::MakeLineBox(top, "Text3", 0);
    Text3->setReadOnly(true);
    Text3->setFocusPolicy(Qt::ClickFocus); // the focus starts where there is something to type
    core::MakeLineBoxes(top, {{Text8, "Text8", 30},
                              {Text9, "Text9", 30},
                              {Text14, "Text14", 30},
                              {Text13, "Text13", 30},
                              {Text12, "Text12", 20},
                              {Text11, "Text11", 2},
                              {Text10, "Text10", 50}});
    lblCountry = new QLabel(QStringLiteral("Country"), top);
    DataCombo1 = core::MakeDataCombo(top, QStringLiteral("DataCombo1"));
    dcCounty = core::MakeDataCombo(top, QStringLiteral("dcCounty"));
    // Editable, so a county missing from the list can be typed; loading and saving therefore work
    // with the text as well as the chosen row.
    dcCounty->setEditable(true);
    Text21 = core::MakeLineBox(top, "Text21", 2);
    dcAltCounty1 = core::MakeDataCombo(top, QStringLiteral("dcAltCounty1"));
    dcAltCounty1->setEditable(true);
    cmdClearAltCounty1 = new QPushButton(QStringLiteral("Clear"), top);
    cmdClearAltCounty1->setObjectName(QStringLiteral("cmdClearAltCounty1"));
    cmdClearAltCounty1->setToolTip(QStringLiteral("Click here to clear the first alternate county."));
    core::MakeLineBoxes(top, {{Text19, "Text19", 13},
                              {Text5, "Text5", 5},
                              {Text20, "Text20", 13},
                              {Text4, "Text4", 30},
                              {txtAltContactName, "txtAltContactName", 30},
                              {Text15, "Text15", 13},
                              {Text16, "Text16", 5},
                              {Text6, "Text6"},
                              {Text17, "Text17", 13},
                              {Text18, "Text18", 15}});
    cboDestination = new QComboBox(top);
    cboDestination->setObjectName(QStringLiteral("cboDestination"));
    // The position is what gets stored in Work_Schedule_Destination: 0 Unknown, 1 Printer/Fax, 2
    // Email. Reordering the entries would change the meaning of saved records, and a fourth one
    // also needs the upper limit in fillUnboundControls() raised.
    cboDestination->addItems({QStringLiteral("Unknown"), QStringLiteral("Printer/Fax"), QStringLiteral("Email")});
    Check1 = new QCheckBox(QStringLiteral("Inactive"), top);
    Check1->setObjectName(QStringLiteral("Check1"));
    lblWhen = new QLabel(QStringLiteral("When"), top);
    txtDateInactivated = core::MakeLineBox(top, "txtDateInactivated", 15);
    imgMap = new QLabel(top);
    imgMap->setObjectName(QStringLiteral("imgMap"));
    imgMap->setFixedSize(96, 72);
    imgMap->setFrameShape(QFrame::Box);
    imgMap->setScaledContents(true);
    // The array index is the argument of cmdMap_Click(): 0 gets a picture, 1 shows it. Activated()
    // changes the caption of the first to "Update Map" once there is a map.
    cmdMap[0] = new QPushButton(QStringLiteral("&Add Map"), top);
    cmdMap[0]->setObjectName(QStringLiteral("cmdMap_0"));
    cmdMap[1] = new QPushButton(QStringLiteral("&View Map"), top);
    cmdMap[1]->setObjectName(QStringLiteral("cmdMap_1"));
    cmdListing = new QPushButton(QStringLiteral("Print"), top);
    cmdListing->setObjectName(QStringLiteral("cmdListing"));
    lblQueueStatus = new QLabel(top);
    lblQueueStatus->setObjectName(QStringLiteral("lblQueueStatus"));
    QPalette red = lblQueueStatus->palette();
    red.setColor(QPalette::WindowText, Qt::darkRed);
    lblQueueStatus->setPalette(red);
    Label3 = new QLabel(top);
    Label4 = new QLabel(top);
    Label1 = new QLabel(top);
    Label2 = new QLabel(top);
    makeOkCancel(top);
    setDefaultButton(OkButton);
}

QWidget* frmAgencyMaint::buildUpperPart()
{
    auto* top = new QWidget(this);
    auto* g = new QGridLayout(top);
    g->setContentsMargins(0, 0, 0, 0);
    // The row table below copies the control pointers, so the controls have to exist before it is
    // built.
    makeUpperControls(top);

    auto label = [top](const char* text) { return new QLabel(QString::fromLatin1(text), top); };
    // Puts two widgets side by side, sharing the width 3 to 1 unless told otherwise. For the main
    // phone the number gets three parts and the nested pair one, which the "Ext:" label and its
    // box then split 1 to 1.
    auto pair = [top](QWidget* a, QWidget* b, int stretchA = 3) {
        auto* w = new QWidget(top);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(a, stretchA);
        l->addWidget(b, 1);
        return w;
    };
    // the two columns of labelled fields, row by row
    struct FieldRow {
        QWidget* leftLabel;
        QWidget* left;
        QWidget* rightLabel;
        QWidget* right;
    };
    const FieldRow rows[] = {
        {label("Name"), Text8, label("Main Phone"), pair(Text19, pair(label("Ext:"), Text5, 1))},
        {label("Sort Name"), Text9, label("Fax Phone"), Text20},
        {label("Address Line 1"), Text14, label("Contact"), Text4},
        {label("Address Line 2"), Text13, label("Alt. Contact"), txtAltContactName},
        {label("City/State"), pair(Text12, Text11), label("Alt. Phone"), pair(Text15, pair(label("Ext:"), Text16, 1))},
        {label("Postal Code"), Text10, label("E Mail"), Text6},
        {lblCountry, DataCombo1, label("FEIN"), Text17},
        {label("County"), dcCounty, label("Last Visit"), Text18},
    };
    int r = 0;
    for (const FieldRow& row : rows) {
        g->addWidget(row.leftLabel, r, 0);
        g->addWidget(row.left, r, 1);
        g->addWidget(row.rightLabel, r, 2);
        // The row number moves on with the last of the four cells, so the three calls before it
        // still use the current row.
        g->addWidget(row.right, r++, 3);
    }
    g->addWidget(label("Alt State/County"), r, 0);
    auto* alt = new QHBoxLayout;
    alt->addWidget(Text21, 1);
    alt->addWidget(dcAltCounty1, 4);
    alt->addWidget(cmdClearAltCounty1);
    g->addLayout(alt, r, 1);
    g->addWidget(label("Work Schedules"), r, 2);
    g->addWidget(cboDestination, r++, 3);
    auto* inactive = new QHBoxLayout;
    inactive->addWidget(Check1);
    inactive->addWidget(lblWhen);
    inactive->addWidget(txtDateInactivated);
    inactive->addStretch(1);
    g->addWidget(label("Database ID"), r, 0);
    // The empty widget takes the fourth part of the width, which keeps the short ID box in line
    // with the other paired boxes.
    g->addWidget(pair(Text3, new QWidget(top)), r, 1);
    g->addLayout(inactive, r++, 3);
    g->addWidget(lblQueueStatus, r++, 0, 1, 4);

    auto* right = new QGridLayout;
    right->addWidget(OkButton, 0, 0);
    right->addWidget(CancelButton, 1, 0);
    right->addWidget(cmdListing, 2, 0);
    right->addWidget(imgMap, 0, 1, 3, 1);
    right->addWidget(cmdMap[0], 3, 1);
    right->addWidget(cmdMap[1], 4, 1);
    right->addWidget(label("Date Created:"), 5, 0, 1, 2);
    right->addWidget(Label3, 6, 0, 1, 2);
    right->addWidget(Label4, 7, 0, 1, 2);
    right->addWidget(label("Last Updated:"), 8, 0, 1, 2);
    right->addWidget(Label1, 9, 0, 1, 2);
    right->addWidget(Label2, 10, 0, 1, 2);
    // Row 11 holds nothing and takes up the spare height, so the buttons and stamps in rows 0 to
    // 10 stay together at the top.
    right->setRowStretch(11, 1);
    // By now r is 11: eight rows from the table, then one each for the alternate county, the
    // database ID and the queue status. The right-hand block spans them all, and a row added above
    // is counted by itself.
    g->addLayout(right, 0, 4, r, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    connect(cmdMap[0], &QPushButton::clicked, this, [this] { cmdMap_Click(0); });
    connect(cmdMap[1], &QPushButton::clicked, this, [this] { cmdMap_Click(1); });
    connect(cmdListing, &QPushButton::clicked, this, &frmAgencyMaint::cmdListing_Click);
    return top;
}

// Gives the three lookup sources a first query for ID -1. The country list proper is read in
// OpenRecord(), the county lists through the field rules.
void frmAgencyMaint::setupDataControls()
{
    const QString& system = core::session().SystemConnectionString;
    core::SetupDataControl(adoCountries, system,
                           QStringLiteral("SELECT ID, [Independent Sovereignty], Name FROM Countries WHERE [ID] = -1"),
                           ui::DataSource::adUseClient, 25);
    for (ui::DataSource* counties : {&adoCounties, &adoAltCounties})
        core::SetupDataControl(*counties, system,
                               QStringLiteral("SELECT Name, Name FROM [Local Administrative Regions] WHERE [ID] = -1"),
                               ui::DataSource::adUseClient, 25);
}

void frmAgencyMaint::BindFields()
{
    // A column belongs either in these binding tables or in the fillUnboundControls() and
    // writeUnbound() pair. Listed in both, it would have two writers on a save.
    const std::pair<QLineEdit*, const char*> lines[] = {{Text3, "ID"},
                                                        {Text8, "Name"},
                                                        {Text9, "Sort Name"},
                                                        {Text14, "Address Line 1"},
                                                        {Text13, "Address Line 2"},
                                                        {Text12, "City"},
                                                        {Text11, "State"},
                                                        {Text10, "Postal Code"},
                                                        {Text21, "Alternate_State"},
                                                        {Text19, "Phone Number"},
                                                        {Text5, "Phone Extension"},
                                                        {Text20, "Fax Number"},
                                                        {Text4, "Contact Name"},
                                                        {txtAltContactName, "Alternate_Contact_Name"},
                                                        {Text15, "Alternate_Phone_Number"},
                                                        {Text16, "Alternate_Phone_Extension"},
                                                        {Text6, "E_Mail"},
                                                        {Text17, "FEIN"}};
    for (const auto& [b, column] : lines)
        fields_.bind(b, QString::fromLatin1(column));
    const std::pair<QPlainTextEdit*, const char*> memos[] = {{tabs->Text1, "Notes"},
                                                             {tabs->Text2, "Directions"},
                                                             {tabs->txtHoursNotes, "Hours_Notes"},
                                                             {tabs->Text7, "Special_Work_Criteria"}};
    for (const auto& [b, column] : memos)
        fields_.bind(b, QString::fromLatin1(column));
    const std::pair<QCheckBox*, const char*> checks[] = {{Check1, "Inactive"},
                                                         {tabs->chkAdultsAccepted, "Adults_Accepted"},
                                                         {tabs->chkJuvenilesAccepted, "Juveniles_Accepted"},
                                                         {tabs->chkMalesAccepted, "Males_Accepted"},
                                                         {tabs->chkFemalesAccepted, "Females_Accepted"},
                                                         {tabs->chkNoDrugOffenders, "No_Drug_Offenders"},
                                                         {tabs->chkNoSexOffenders, "No_Sex_Offenders"},
                                                         {tabs->chkNoTheftOffenders, "No_Theft_Offenders"},
                                                         {tabs->chkNoViolentOffenders, "No_Violent_Offenders"},
                                                         {tabs->chkOnBusRoute, "On_Bus_Route"}};
    for (const auto& [b, column] : checks)
        fields_.bind(b, QString::fromLatin1(column));
    // The day check boxes and AgencyDays() are matched by position, so both must keep the same day
    // order, and AgencyDays() needs at least as many entries as there are boxes.
    for (size_t d = 0; d < hours->days.size(); ++d)
        fields_.bind(hours->days[d], QString::fromLatin1(AgencyDays()[d].openFlag));
    // The country combo shows the name but stores the ID, so it can be bound directly.
    DataCombo1->setRowSource(&adoCountries, QStringLiteral("Name"), QStringLiteral("ID"));
    fields_.bind(DataCombo1, QStringLiteral("Country ID"));
    // The county combos get a list but no bound field: their text may match no row, and it is
    // carried by fillUnboundControls() and writeUnbound() instead.
    dcCounty->setRowSource(&adoCounties, QStringLiteral("Name"), QStringLiteral("Name"));
    dcAltCounty1->setRowSource(&adoAltCounties, QStringLiteral("Name"), QStringLiteral("Name"));
}

// The ID box is the source of the agency's number. An empty box or text that is no number gives 0.
int frmAgencyMaint::agencyId() const { return Text3->text().toInt(); }

// OK is left out on purpose of this set; SaveRecord() switches it separately.
void frmAgencyMaint::EnableCommandButtons(bool enabled)
{
    for (QPushButton* b : {CancelButton, cmdListing, cmdMap[0], cmdMap[1]})
        b->setEnabled(enabled);
}

void frmAgencyMaint::LoadRecord()
{
    const bool opened = openEntry([](db::Recordset& rs) { rs[u"Country ID"] = db::Value(core::GetDefaultCountryID()); });
    // If the record did not open, nothing below runs: the controls are not filled, and after a
    // first attempt the command buttons are still off from the constructor.
    if (!opened)
        return;
    fillUnboundControls(*edit_.recordset());
    // Reads the name from its box, so it has to follow the loading of the fields.
    setWindowTitle(AddMode() ? QStringLiteral("Detail for Agency") : QStringLiteral("Detail for ") + Text8->text());
    if (!core::SkillsExist())
        SSIndexTab1->setTabVisible(AgencyMaintTabs::Skills, false);
    ShowInactiveDate();
    EnableClearAltCounty();
    hours->EnableHourPickers();
    tabs->showTab(AgencyMaintTabs::Notes);
    // The snapshot must come after the check boxes show the record, since SaveRecord() measures
    // changes against it. Taken earlier, it would hold the previous state and could make an
    // untouched record look changed.
    loadedFlags_ = currentFlags();
    // A request made before a reload must not carry over to the next save.
    rebuildRequested_ = false;
    showStamps();
    ShowQueueStatus();
    EnableCommandButtons(true);
}

bool frmAgencyMaint::OpenRecord()
{
    ui::WaitCursor hourglass;
    // The lists are read before the record is opened, so that a Country ID has a row from which
    // its name can be shown.
    core::RefreshDataControl(adoCountries, QStringLiteral("SELECT ID, [Independent Sovereignty], Name FROM Countries "
                                                          "WHERE [Independent Sovereignty] = TRUE ORDER BY Name"));
    rules->RefreshCountyList();
    tabs->RefreshProjects();
    // The Projects tab appears only if its source opened and holds at least one row. The open test
    // comes first, so a closed source is not asked for its count.
    SSIndexTab1->setTabVisible(AgencyMaintTabs::Projects, tabs->adoProjects.isOpen() && tabs->adoProjects.RecordCount() > 0);
    const core::DetailWindowSession::Access access = edit_.open(DataID(), kAgencyRecordSql, QStringLiteral("Name"));
    // a window shown read-only that now has the record (reloaded after a
    // report command) is editable again, OK shown: never locked and looking read-only
    if (access == core::DetailWindowSession::Access::Editable && OkButton->isHidden())
        showEditable();
    return useAccess(access);
}

void frmAgencyMaint::fillUnboundControls(const db::Recordset& rs)
{
    hours->load(rs);
    Text18->setText(dateText(rs.value(u"Visit Date")));
    txtDateInactivated->setText(dateText(rs.value(u"Date_Inactivated")));
    // Keeps the index within the three entries: a stored 5 selects 2, Email, and a stored -1
    // selects 0, Unknown. Without the limit the combo could end up with no selection, and
    // writeUnbound() would then store -1.
    cboDestination->setCurrentIndex(std::clamp(rs.value(u"Work_Schedule_Destination").toInt(), 0, 2));
    // Both lists are refreshed before the values are set below, because setting a bound value
    // looks for its row in the list.
    rules->RefreshCountyList();
    rules->RefreshAltCountyList();
    dcCounty->setBoundText(rs.value(u"County"));
    // Set after the bound value, so that a county with no row in the list still shows its stored
    // name. The alternate county follows the same order.
    dcCounty->setEditText(rs.value(u"County").toString());
    dcAltCounty1->setBoundText(rs.value(u"Alternate_County_1"));
    dcAltCounty1->setEditText(rs.value(u"Alternate_County_1").toString());
    map_ = rs.value(u"Map").toBytes();
    // Cleared with each load, so a save leaves the Map column alone until a picture is added or
    // removed.
    mapChanged_ = false;
    showMap(map_);
}

void frmAgencyMaint::showStamps()
{
    // Dereferences the open recordset, so this may be called only after a successful open, as in
    // LoadRecord().
    const db::Recordset& rs = *edit_.recordset();
    // Null gives an empty label, a date value is written as a general date, and anything else,
    // such as a user name, is shown as its text.
    auto text = [&rs](const char16_t* column) {
        const db::Value v = rs.value(column);
        return v.isNull() ? QString()
                          : (v.kind() == db::Value::Kind::Date ? core::GeneralDateText(v.toDateTime()) : v.toString());
    };
    Label3->setText(text(u"Date Created"));
    Label4->setText(text(u"Created By"));
    Label1->setText(text(u"Last Updated"));
    Label2->setText(text(u"Updated By"));
}

void frmAgencyMaint::ShowQueueStatus()
{
    // Cleared first, so a failed connection or lookup leaves the label blank instead of showing
    // the status of an earlier load.
    lblQueueStatus->clear();
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return;
    try {
        if (IsAgencyQueued(c, agencyId()))
            lblQueueStatus->setText(QStringLiteral("Disqualified Clients scheduled to be rebuilt later"));
    } catch (const db::DbError& e) {
        // Reported here and not passed on, so the connection is still closed below and
        // LoadRecord() goes on to enable the buttons.
        record_.reportError(e);
    }
    core::CloseConnection(c);
    lblQueueStatus->repaint();
}

void frmAgencyMaint::ShowInactiveDate()
{
    lblWhen->setVisible(Check1->isChecked());
    txtDateInactivated->setVisible(Check1->isChecked());
}

// Goes by the text shown, not by the chosen row, so a typed county that is not in the list can be
// cleared as well.
void frmAgencyMaint::EnableClearAltCounty() { cmdClearAltCounty1->setEnabled(!dcAltCounty1->currentText().isEmpty()); }

void frmAgencyMaint::showMap(const QByteArray& bytes)
{
    QPixmap picture;
    // Qt works out the picture format from the bytes. Bytes it cannot decode leave the preview
    // blank, but map_ keeps them, so the agency still counts as having a map.
    if (!bytes.isEmpty() && picture.loadFromData(bytes))
        imgMap->setPixmap(picture);
    else
        imgMap->clear();
}

void frmAgencyMaint::Activated()
{
    tabs->RefreshCurrentTab();
    // A path in Photo() is a picture waiting to be taken over. The button updates below are then
    // left to a later activation, such as the one applyPhoto() starts after a successful save.
    if (!Photo().isEmpty()) {
        applyPhoto();
        return;
    }
    // Removal only empties the picture in memory and marks it changed; the column becomes Null at
    // the next save. The request is reset so that it is not carried out again on the next
    // activation.
    if (RemovePhoto()) {
        map_.clear();
        mapChanged_ = true;
        imgMap->clear();
        setRemovePhoto(false);
    }
    // Viewing needs a map, adding or updating needs an editable record, so the second button may
    // be on in a read-only window while the first is off.
    const bool hasMap = !map_.isEmpty();
    cmdMap[0]->setText(hasMap ? QStringLiteral("&Update Map") : QStringLiteral("&Add Map"));
    cmdMap[1]->setEnabled(hasMap);
    cmdMap[0]->setEnabled(editable());
}

void frmAgencyMaint::applyPhoto()
{
    if (!IsValid())
        return; // the picture waits for a later activation
    const QString path = Photo();
    // The file must load as a picture before its contents are accepted. map_ then gets the file's
    // bytes unchanged, not the picture re-encoded; if either step fails, the old map and its
    // changed mark stay as they were.
    if (core::LoadPictureInto(path, imgMap)) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly)) {
            map_ = f.readAll();
            mapChanged_ = true;
        }
    }
    // Cleared before the save and the Form_Activate() call below; with the path still set, a new
    // activation would take over the same picture again. The local copy of the path is still
    // needed for the file removal.
    setPhoto({});
    const auto& ownFile = agencyWindowHooks().isOwnPictureFile;
    // Only a file that the hook recognises as the program's own is deleted; without a hook, or for
    // another file, it stays on disk. This has to follow the reading of the bytes.
    if (ownFile && ownFile(path))
        QFile::remove(path); // a failure leaves the file; the save goes on
    if (saveAndStay())
        Form_Activate(); // loaded and locked again
}

void frmAgencyMaint::MakeReadOnly()
{
    core::DetailWindowBase::MakeReadOnly();
    // After the base class has had its turn, the button that changes the map is switched off;
    // viewing and printing are not touched here.
    cmdMap[0]->setEnabled(false);
}

void frmAgencyMaint::MakeEditable()
{
    core::DetailWindowBase::MakeEditable();
    // Comes after the base class call, so that the hours' own rules have the last word on which
    // pickers are enabled.
    hours->EnableHourPickers();
}

RebuildFlags frmAgencyMaint::currentFlags() const
{
    // The values are matched to RebuildFlags by position. Since they are all plain booleans, a
    // swapped pair would still compile and would compare the wrong boxes.
    return {Check1->isChecked(), tabs->chkNoDrugOffenders->isChecked(), tabs->chkNoSexOffenders->isChecked(),
            tabs->chkNoTheftOffenders->isChecked(), tabs->chkNoViolentOffenders->isChecked()};
}

bool frmAgencyMaint::IsValidEMail()
{
    // An empty answer from EMailProblem() means the address is acceptable; otherwise the answer is
    // itself the message for the user. The field rules call this too, apart from the full check in
    // IsValid().
    const QString problem = EMailProblem(Text6->text());
    if (problem.isEmpty())
        return true;
    ui::MsgBox(problem, ui::vbInformation);
    Text6->setFocus();
    return false;
}

bool frmAgencyMaint::IsValid()
{
    // Stops at the first problem and puts the focus there, so the user deals with one at a time:
    // the two dates, then the e-mail address, then the hours.
    for (QLineEdit* date : {Text18, txtDateInactivated})
        if (!core::ValidateDateEntry(date->text(), false)) {
            date->setFocus();
            return false;
        }
    return IsValidEMail() && hours->CheckAllDays();
}

void frmAgencyMaint::writeUnbound(db::Recordset& rs)
{
    rs[u"Visit Date"] = dateOrNull(Text18->text());
    rs[u"Date_Inactivated"] = dateOrNull(txtDateInactivated->text());
    rs[u"Work_Schedule_Destination"] = db::Value(cboDestination->currentIndex());
    // Takes the text and not the bound value, so a typed county outside the list is saved too.
    rs[u"County"] = textOrNull(dcCounty->currentText());
    rs[u"Alternate_County_1"] = textOrNull(dcAltCounty1->currentText());
    hours->write(rs);
    // An untouched map is not written again. A removed one has map_ empty with the mark set, and
    // that stores Null.
    if (mapChanged_)
        rs[u"Map"] = map_.isEmpty() ? db::Value() : db::Value(map_);
}

bool frmAgencyMaint::SaveRecord()
{
    // A read-only window has nothing to save and counts as a success, so callers such as
    // saveAndStay() carry on.
    if (!editable())
        return true;
    // Fills a blank sort name from the agency's name before the record is written; one that was
    // typed is kept.
    if (Text9->text().isEmpty())
        Text9->setText(SortNameFor(Text8->text()));
    // no other command while the save runs
    const bool listingEnabled = cmdListing->isEnabled(), mapEnabled[2]{cmdMap[0]->isEnabled(), cmdMap[1]->isEnabled()};
    EnableCommandButtons(false);
    OkButton->setEnabled(false);
    // Settled before the save, from the flags noted at loading, the flags now and an explicit
    // request from cmdRebuild_Click().
    const bool queue = NeedsRebuild(loadedFlags_, currentFlags(), rebuildRequested_);
    std::optional<QueueOutcome> queued;
    const int id = agencyId();
    // The queue entry is made by a step that saveRecord() is given to run on its connection. The
    // variable queued stays empty unless that step runs and returns.
    if (queue)
        alongside_ = [&](db::Connection& c) {
            queued = QueueAgencyRebuild(c, id, core::session().CurrentUserName, platform::clock().now());
        };
    const bool saved = saveRecord();
    // The step refers to local variables of this call, so it must not outlive it; left in place,
    // it would also queue the agency again on a later save.
    alongside_ = {};
    // The message needs both a successful save and a finished queue step, so a failed save never
    // announces a rebuild.
    if (saved && queued)
        ui::MsgBox(QueueMessage(*queued), ui::vbInformation);
    // Runs after a failed save as well, so the user can correct the record and try again.
    OkButton->setEnabled(true);
    CancelButton->setEnabled(true);
    cmdListing->setEnabled(listingEnabled);
    cmdMap[0]->setEnabled(mapEnabled[0]);
    cmdMap[1]->setEnabled(mapEnabled[1]);
    return saved;
}

bool frmAgencyMaint::saveAndStay()
{
    // Does no checking of its own; saveAndReload() and applyPhoto() both call IsValid()
    // beforehand. After a failure the record is not marked as held.
    if (!SaveRecord())
        return false;
    holdSaved();
    return true;
}

bool frmAgencyMaint::saveAndReload() { return IsValid() && saveAndStay(); }

void frmAgencyMaint::cmdRebuild_Click()
{
    if (!IsValid())
        return;
    // Set before SaveRecord(), which reads it when deciding on the queue. If the save fails it
    // stays set, so a later successful save still takes it into account, until LoadRecord() clears
    // it.
    rebuildRequested_ = true;
    if (editable() && !SaveRecord())
        return;
    unload();
}

void frmAgencyMaint::cmdListing_Click()
{
    if (!IsValid())
        return;
    // Saved first because the report gets just the ID and the name; anything else typed here has
    // to be stored before it can be printed. A failed save prints nothing and keeps the window
    // open.
    if (editable() && !SaveRecord())
        return;
    // The ID and name are read from the controls, so this has to come before unload().
    reports::ShowAgencyDetailReport(agencyId(), Text8->text());
    unload();
}

void frmAgencyMaint::cmdMap_Click(int index)
{
    if (index == 0) {
        // With no hook set, the button does nothing. A picture obtained this way is not handled
        // here but in Activated(), once Photo() holds its path.
        if (const auto& getPicture = agencyWindowHooks().getPicture) {
            ui::WaitCursor hourglass;
            core::PictureRequest request;
            request.ReturnJPG = false;
            request.answer = keepPictureAnswers();
            getPicture(request);
        }
    } else if (index == 1) {
        // LoadRecord() enables this button whether or not there is a map, so the check is still
        // needed although Activated() disables it for an empty one.
        if (map_.isEmpty()) {
            ui::MsgBox(QStringLiteral("No map available.  "), ui::vbInformation);
            return;
        }
        ui::WaitCursor hourglass;
        ShowAgencyMap(agencyId());
    }
}

} // namespace agencies
