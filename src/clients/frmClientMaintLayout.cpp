// The client window's construction: its controls and their layout, the
// data-source controls, the bound fields, the helper objects and the
// buttons' commands.
#include "clients/frmClientMaint.h"

#include "clients/ClientMaintChangeLogs.h"
#include "clients/ClientMaintDuplicates.h"
#include "clients/ClientMaintFocus.h"
#include "clients/ClientMaintPhoto.h"
#include "clients/ClientMaintPlaces.h"
#include "clients/ClientMaintRules.h"
#include "clients/ClientMaintTabs.h"
#include "core/DataControls.h"
#include "core/GeneralDate.h"
#include "core/LayoutHelpers.h"
#include "core/NotesBox.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MousePointer.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace clients {

namespace {

template <class W>
W* named(W* w, const QString& name)
{
    w->setObjectName(name);
    return w;
}

QLineEdit* line(QWidget* parent, const char* name, int maxLength = 0)
{
    auto* box = named(new QLineEdit(parent), QString::fromLatin1(name));
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

QLabel* prompt(QWidget* parent, const char* text) { return new QLabel(QString::fromUtf8(text), parent); }

// A page's frame: the grid, and the row of buttons under it.
QWidget* gridPage(QWidget* tabs, const char* frame, ui::DataGrid* grid, std::initializer_list<QWidget*> buttons,
                  QWidget* above = nullptr, QWidget* besideButtons = nullptr)
{
    auto* page = named(new QWidget(tabs), QString::fromLatin1(frame));
    auto* layout = new QVBoxLayout(page);
    if (above)
        layout->addWidget(above);
    layout->addWidget(grid, 1);
    auto* row = new QHBoxLayout;
    for (QWidget* b : buttons)
        row->addWidget(b);
    row->addStretch(1);
    if (besideButtons)
        row->addWidget(besideButtons);
    layout->addLayout(row);
    return page;
}

} // namespace

frmClientMaint::frmClientMaint()
    : core::DetailWindowBase(QStringLiteral("frmClientMaint"), QStringLiteral("Clients"),
                             {u"Created By", u"Date Created", u"Updated By", u"Last Updated"}, QStringLiteral("adoClient"))
{
    ui::WaitCursor hourglass;
    keepUpdateStampsOnAdd();
    setWindowTitle(QStringLiteral("Client Detail"));
    buildControls();
    setupDataControls();
    const core::Session& s = core::session();
    cmdRemote->setVisible(s.IsLaptopMode);
    cmdWaiting->setVisible(core::SettingOr(false, core::GetUseWaitingList));
    if (!core::SettingOr(false, core::GetTrackEthnicity)) {
        lblEthnicity->hide();
        dcmbEthnicity->hide();
    }
    setPageVisible(Photos, core::SettingOr(false, core::GetCapturePhotos));
    setPageVisible(Skills, core::SettingOr(false, core::SkillsExist));
    showPage(pageVisible(Photos) ? Photos : CasesPage);
    if (s.SystemDataFolder.isEmpty()) {
        lblCountry->hide();
        DataCombo2->hide();
    }
    BindFields();
    tabs_ = std::make_unique<ClientMaintTabs>(*this);
    changeLogs_ = std::make_unique<ClientMaintChangeLogs>(*this);
    duplicates_ = std::make_unique<ClientMaintDuplicates>(*this);
    places_ = std::make_unique<ClientMaintPlaces>(*this);
    focus_ = std::make_unique<ClientMaintFocus>(*this);
    photo_ = std::make_unique<ClientMaintPhoto>(*this);
    rules_ = std::make_unique<ClientMaintRules>(*this);
    connectButtons();
    adjustSize();
    setMinimumSize(size());
    core::FitFormToWorkArea(this);
}

void frmClientMaint::setupDataControls()
{
    setUpRecord(QStringLiteral("SELECT * FROM Clients WHERE [ID] = -1"));
    ignoreDataErrors({});
    const QString noCounties = QStringLiteral("SELECT Name FROM [Local Administrative Regions] WHERE [ID] = -1");
    const std::tuple<ui::DataSource*, bool, QString> lists[] = {
        {&adoTypes, false, QStringLiteral("SELECT [Code],[Description] FROM [Client Types] WHERE [ID] = -1")},
        {&adoEthnicities, false, QStringLiteral("SELECT [ID],Description FROM Ethnicities WHERE [ID] = -1")},
        {&adoCountries, true, QStringLiteral("SELECT ID, [Independent Sovereignty], Name FROM Countries WHERE [ID] = -1")},
        {&adoCounties[0], true, noCounties},
        {&adoCounties[1], true, noCounties},
        {&adoCounties[2], true, noCounties},
        {&adoCounties[3], true, noCounties},
        {&adoCases, false, QStringLiteral("SELECT Cases.*,[Completion Codes].Description FROM Cases LEFT JOIN [Completion Codes] "
                                          "ON Cases.[Completion Code] = [Completion Codes].ID WHERE Cases.ID = -1")},
        {&adoHistory, false, QStringLiteral("SELECT [Client Criminal History].*, [Court Charges].Description FROM [Client Criminal "
                                            "History] INNER JOIN [Court Charges] ON [Client Criminal History].[Court Charge ID] = "
                                            "[Court Charges].[ID] WHERE [Court Charges].ID = -1")},
        {&adoSkills, false, QStringLiteral("SELECT [Clients/Skills Cross Reference].*, Skills.Description FROM [Clients/Skills "
                                           "Cross Reference] INNER JOIN [Skills] ON [Clients/Skills Cross Reference].[Skill ID] = "
                                           "[Skills].[ID] WHERE [Clients/Skills Cross Reference].[ID] = -1")},
        {&adoBlacklist, false, QStringLiteral("SELECT Blacklist.*, Agencies.Name FROM Blacklist INNER JOIN Agencies ON "
                                              "Blacklist.Agency_ID = Agencies.[ID] WHERE Blacklist.ID = -1")},
    };
    for (const auto& [control, system, emptySql] : lists)
        core::SetupListControl(*control, system ? core::ControlDatabase::System : core::ControlDatabase::Main, emptySql, this);
}

void frmClientMaint::BindFields()
{
    const std::pair<QLineEdit*, const char*> lines[] = {
        {Text2, "Last Name"},
        {Text1, "First Name"},
        {Text9, "Middle_Name"},
        {Text20, "Nickname"},
        {Text15, "Gender"},
        {txtSSN, "Social Security Number"},
        {Text5, "Public_Limitations"},
        {Text7, "Private_Limitations"},
        {Text14, "Address Line 1"},
        {Text13, "Address Line 2"},
        {Text12, "City"},
        {Text11, "State"},
        {Text10, "Postal Code"},
        {txtHomePhone, "Home Phone Number"},
        {txtOtherPhone, "Other Phone"},
        {Text19, "Other Phone Description"},
        {Text17, "Employer"},
        {Text6, "Employer Phone"},
        {Text18, "Employer Phone Extension"},
        {txtAltState[0], "Alt_State_1"},
        {txtAltState[1], "Alt_State_2"},
        {txtAltState[2], "Alt_State_3"},
    };
    for (const auto& [box, field] : lines)
        fields_.bind(box, QString::fromLatin1(field));
    const std::pair<QCheckBox*, const char*> checks[] = {
        {chkNoSSN, "No_SSN"},        {chkUnknownSSN, "Unknown_SSN"}, {chkArchived, "Archived"},
        {chkDeceased, "Deceased"},   {chkUnlisted, "Unlisted Phone"}, {chkNoCar, "No_Personal_Transportation"},
    };
    for (const auto& [box, field] : checks)
        fields_.bind(box, QString::fromLatin1(field));
    fields_.bind(txtClientAlert, QStringLiteral("Alert_Message"));
    fields_.bind(Text8, QStringLiteral("Notes"));
    DataCombo1->setRowSource(&adoTypes, QStringLiteral("Description"), QStringLiteral("Code"));
    fields_.bind(DataCombo1, QStringLiteral("Type"));
    // filled and written by the window itself
    dcmbEthnicity->setRowSource(&adoEthnicities, QStringLiteral("Description"), QStringLiteral("ID"));
    DataCombo2->setRowSource(&adoCountries, QStringLiteral("Name"), QStringLiteral("ID"));
    dcCounty->setRowSource(&adoCounties[0], QStringLiteral("Name"), QStringLiteral("Name"));
    for (int i = 0; i < 3; ++i)
        dcAltCounty[i]->setRowSource(&adoCounties[i + 1], QStringLiteral("Name"), QStringLiteral("Name"));
}

void frmClientMaint::connectButtons()
{
    setOkCancel(OkButton, CancelButton);
    // the notes: F12 stamps, Enter makes a new line; OK is the default
    // button only once the notes have had and lost the focus
    auto* notes = new core::NotesBox(Text8, this, OkButton, true);
    connect(notes, &core::NotesBox::focusIn, this, [this] { showPage(Notes); });
    setDefaultButton(nullptr);
    connect(cmdWaiting, &QPushButton::clicked, this, &frmClientMaint::cmdWaiting_Click);
    connect(cmdRemote, &QPushButton::clicked, this, &frmClientMaint::cmdRemote_Click);
}

QWidget* frmClientMaint::buildTopPart()
{
    auto* top = new QWidget(this);
    auto* layout = new QGridLayout(top);
    layout->setContentsMargins(0, 0, 0, 0);

    // type, SSN and names
    auto* who = new QGridLayout;
    DataCombo1 = named(new ui::DataCombo(top), QStringLiteral("DataCombo1"));
    DataCombo1->setKeepsUnlistedValue(true); // a stored type code since removed stays the client's
    DataCombo1->setMinimumWidth(150);
    txtSSN = line(top, "txtSSN", 11);
    txtSSN->setFixedWidth(110);
    lblSSN = prompt(top, "SSN");
    chkNoSSN = named(new QCheckBox(QStringLiteral("No SSN"), top), QStringLiteral("chkNoSSN"));
    chkUnknownSSN = named(new QCheckBox(QStringLiteral("Unknown SSN"), top), QStringLiteral("chkUnknownSSN"));
    Text1 = line(top, "Text1");
    Text9 = line(top, "Text9", 25);
    Text2 = line(top, "Text2");
    Text20 = line(top, "Text20", 25);
    who->addWidget(prompt(top, "Client Type"), 0, 0);
    who->addWidget(DataCombo1, 0, 1);
    who->addWidget(lblSSN, 0, 2);
    auto* ssn = new QHBoxLayout;
    ssn->addWidget(txtSSN);
    ssn->addWidget(chkNoSSN);
    ssn->addWidget(chkUnknownSSN);
    ssn->addStretch(1);
    who->addLayout(ssn, 0, 3, 1, 3);
    who->addWidget(prompt(top, "First"), 1, 0);
    who->addWidget(Text1, 1, 1);
    who->addWidget(prompt(top, "Middle"), 1, 2);
    who->addWidget(Text9, 1, 3);
    who->addWidget(prompt(top, "Last"), 1, 4);
    who->addWidget(Text2, 1, 5);
    who->addWidget(prompt(top, "Nickname"), 2, 0);
    who->addWidget(Text20, 2, 1);
    layout->addLayout(who, 0, 0, 1, 2);

    // the current address
    auto* address = named(new QGroupBox(QStringLiteral("Current Address"), top), QStringLiteral("fraAddress"));
    auto* a = new QGridLayout(address);
    cmdChangeAddress = named(new QPushButton(QStringLiteral("Change"), address), QStringLiteral("cmdChangeAddress"));
    lblCountry = prompt(address, "Country");
    DataCombo2 = named(new ui::DataCombo(address), QStringLiteral("DataCombo2"));
    Text14 = line(address, "Text14");
    Text13 = line(address, "Text13");
    Text10 = line(address, "Text10");
    Text12 = line(address, "Text12");
    Text11 = line(address, "Text11");
    Text14->setMinimumWidth(230);
    Text10->setMinimumWidth(80);
    Text12->setMinimumWidth(120);
    Text11->setMinimumWidth(45);
    a->addWidget(lblCountry, 0, 0);
    a->addWidget(DataCombo2, 0, 1, 1, 3);
    a->addWidget(cmdChangeAddress, 0, 4);
    a->addWidget(prompt(address, "Address"), 1, 0);
    a->addWidget(Text14, 1, 1, 1, 4);
    a->addWidget(Text13, 2, 1, 1, 4);
    a->addWidget(prompt(address, "Postal Code"), 3, 0);
    a->addWidget(Text10, 3, 1);
    a->addWidget(prompt(address, "City, State"), 3, 2);
    a->addWidget(Text12, 3, 3);
    a->addWidget(Text11, 3, 4);
    layout->addWidget(address, 1, 0);

    // the current phone contacts
    auto* phones = named(new QGroupBox(QStringLiteral("Current Phone Contacts"), top), QStringLiteral("fraPhones"));
    auto* p = new QGridLayout(phones);
    cmdChangePhones = named(new QPushButton(QStringLiteral("Change"), phones), QStringLiteral("cmdChangePhones"));
    Text17 = line(phones, "Text17");
    Text6 = line(phones, "Text6", 15);
    Text18 = line(phones, "Text18");
    Text18->setMaximumWidth(70);
    txtHomePhone = line(phones, "txtHomePhone");
    chkUnlisted = named(new QCheckBox(QStringLiteral("Unlisted"), phones), QStringLiteral("chkUnlisted"));
    txtOtherPhone = line(phones, "txtOtherPhone", 15);
    Text19 = line(phones, "Text19");
    Text17->setMinimumWidth(200);
    for (QLineEdit* box : {Text6, txtHomePhone, txtOtherPhone})
        box->setMinimumWidth(110);
    Text19->setMinimumWidth(110);
    p->addWidget(prompt(phones, "Employer"), 0, 0);
    p->addWidget(Text17, 0, 1, 1, 2);
    p->addWidget(cmdChangePhones, 0, 3);
    p->addWidget(prompt(phones, "Employer Phone"), 1, 0);
    p->addWidget(Text6, 1, 1);
    p->addWidget(prompt(phones, "Ext"), 1, 2, Qt::AlignRight);
    p->addWidget(Text18, 1, 3);
    p->addWidget(prompt(phones, "Home Phone"), 2, 0);
    p->addWidget(txtHomePhone, 2, 1);
    p->addWidget(chkUnlisted, 2, 2, 1, 2);
    p->addWidget(prompt(phones, "Other Phone"), 3, 0);
    p->addWidget(txtOtherPhone, 3, 1);
    p->addWidget(Text19, 3, 2, 1, 2);
    layout->addWidget(phones, 1, 1);

    // personal details
    auto* details = new QGridLayout;
    Text15 = line(top, "Text15");
    Text15->setMaximumWidth(40);
    Text16 = line(top, "Text16");
    Text16->setFixedWidth(95);
    Text4 = line(top, "Text4", 3);
    Text4->setMaximumWidth(40);
    lblEthnicity = prompt(top, "Ethnicity");
    dcmbEthnicity = named(new ui::DataCombo(top), QStringLiteral("dcmbEthnicity"));
    Text5 = line(top, "Text5", 45);
    Text7 = line(top, "Text7", 45);
    chkArchived = named(new QCheckBox(QStringLiteral("Archived?"), top), QStringLiteral("chkArchived"));
    chkDeceased = named(new QCheckBox(QStringLiteral("Deceased?"), top), QStringLiteral("chkDeceased"));
    txtClientAlert = named(new QPlainTextEdit(top), QStringLiteral("txtClientAlert"));
    txtClientAlert->setMaximumHeight(48);
    details->addWidget(prompt(top, "Gender"), 0, 0);
    details->addWidget(Text15, 0, 1);
    details->addWidget(prompt(top, "Birthdate"), 0, 2);
    details->addWidget(Text16, 0, 3);
    details->addWidget(prompt(top, "Ed Lvl"), 0, 4);
    details->addWidget(Text4, 0, 5);
    details->addWidget(lblEthnicity, 0, 6);
    details->addWidget(dcmbEthnicity, 0, 7);
    details->addWidget(chkArchived, 0, 8);
    details->addWidget(chkDeceased, 0, 9);
    details->addWidget(prompt(top, "Public Limitations"), 1, 0, 1, 2);
    details->addWidget(Text5, 1, 2, 1, 3);
    details->addWidget(prompt(top, "Private Limitations"), 1, 5, 1, 2);
    details->addWidget(Text7, 1, 7, 1, 4);
    details->addWidget(prompt(top, "Alert"), 2, 0);
    details->addWidget(txtClientAlert, 2, 1, 1, 10);
    details->setColumnStretch(10, 1);
    layout->addLayout(details, 2, 0, 1, 2);
    return top;
}

QWidget* frmClientMaint::buildTabs()
{
    SSIndexTab1 = named(new QTabWidget(this), QStringLiteral("SSIndexTab1"));
    QFont bold = SSIndexTab1->font();
    bold.setBold(true);
    SSIndexTab1->tabBar()->setFont(bold);
    auto button = [](QWidget* parent, const char* text, const QString& name) {
        return named(new QPushButton(QString::fromUtf8(text), parent), name);
    };
    auto dataGrid = [this](const char* name) {
        auto* g = named(new ui::DataGrid(SSIndexTab1), QString::fromLatin1(name));
        g->setMinimumHeight(110);
        return g;
    };

    // 0: address and phone history
    auto* history = named(new QWidget(SSIndexTab1), QStringLiteral("Frame8"));
    auto* h = new QGridLayout(history);
    txtAddressAudit = named(new QPlainTextEdit(history), QStringLiteral("txtAddressAudit"));
    txtPhoneAudit = named(new QPlainTextEdit(history), QStringLiteral("txtPhoneAudit"));
    txtAddressAudit->setReadOnly(true);
    txtPhoneAudit->setReadOnly(true);
    h->addWidget(prompt(history, "Address Changes"), 0, 0);
    h->addWidget(prompt(history, "Phone Changes"), 0, 1);
    h->addWidget(txtAddressAudit, 1, 0);
    h->addWidget(txtPhoneAudit, 1, 1);

    // 1: availability
    auto* availability = named(new QWidget(SSIndexTab1), QStringLiteral("Frame6"));
    auto* v = new QGridLayout(availability);
    // the county combos show a stored county also when their list lacks it,
    // and take only what their lists offer
    dcCounty = named(new ui::DataCombo(availability), QStringLiteral("dcCounty"));
    dcCounty->setKeepsUnlistedValue(true);
    v->addWidget(prompt(availability, "Home County"), 0, 0);
    v->addWidget(dcCounty, 0, 1);
    v->addWidget(prompt(availability, "Will Also Work in (State, County)..."), 1, 0, 1, 2);
    for (int i = 0; i < 3; ++i) {
        txtAltState[i] = line(availability, QStringLiteral("txtAltState%1").arg(i + 1).toLatin1().constData(), 30);
        dcAltCounty[i] = named(new ui::DataCombo(availability), QStringLiteral("dcAltCounty%1").arg(i + 1));
        dcAltCounty[i]->setKeepsUnlistedValue(true);
        v->addWidget(txtAltState[i], 2 + i, 0);
        v->addWidget(dcAltCounty[i], 2 + i, 1);
    }
    chkNoCar = named(new QCheckBox(QStringLiteral("No Car Available"), availability), QStringLiteral("chkNoCar"));
    v->addWidget(chkNoCar, 5, 0, 1, 2);
    v->setRowStretch(6, 1);
    v->setColumnStretch(2, 1);

    // 2: disqualifications
    dgBlacklist = dataGrid("dgBlacklist");
    const char* blacklist[] = {"&New", "&Update", "&Remove", "Re&Build"};
    for (int i = 0; i < 4; ++i)
        cmdBlacklist[i] = button(SSIndexTab1, blacklist[i], QStringLiteral("cmdBlacklist_%1").arg(i));
    chkManual = named(new QCheckBox(QStringLiteral("Manual Only"), SSIndexTab1), QStringLiteral("chkManual"));
    QWidget* disqualifications =
        gridPage(SSIndexTab1, "Frame7", dgBlacklist, {cmdBlacklist[0], cmdBlacklist[1], cmdBlacklist[2], cmdBlacklist[3]},
                 nullptr, chkManual);

    // 3: cases
    grdCases = dataGrid("grdCases");
    const char* cases[] = {"&Add", "&Update", "&Remove", "&Print"};
    for (int i = 0; i < 4; ++i)
        cmdCases[i] = button(SSIndexTab1, cases[i], QStringLiteral("cmdCases_%1").arg(i));
    QWidget* casesPage = gridPage(SSIndexTab1, "Frame2", grdCases, {cmdCases[0], cmdCases[1], cmdCases[2], cmdCases[3]});

    // 4: criminal history
    grdHistory = dataGrid("grdHistory");
    lblLastRecordCheck = named(new QLabel(SSIndexTab1), QStringLiteral("lblLastRecordCheck"));
    const char* history4[] = {"&Add", "&Update", "&Remove", "&Build Disqualifications"};
    for (int i = 0; i < 4; ++i)
        cmdHistory[i] = button(SSIndexTab1, history4[i], QStringLiteral("cmdHistory_%1").arg(i));
    QWidget* historyPage = gridPage(SSIndexTab1, "Frame3", grdHistory,
                                    {cmdHistory[0], cmdHistory[1], cmdHistory[2], cmdHistory[3]}, lblLastRecordCheck);

    // 5: photos
    auto* photos = named(new QWidget(SSIndexTab1), QStringLiteral("Frame1"));
    auto* ph = new QHBoxLayout(photos);
    imgClient = named(new QLabel(photos), QStringLiteral("imgClient"));
    imgClient->setMinimumSize(120, 140);
    imgClient->setFrameShape(QFrame::Box);
    imgClient->setAlignment(Qt::AlignCenter);
    cmdPhoto = button(photos, "Add", QStringLiteral("cmdPhoto_0"));
    cmdPhotoImport = button(photos, "Import", QStringLiteral("cmdPhotoImport"));
    auto* photoButtons = new QVBoxLayout;
    photoButtons->addWidget(cmdPhoto);
    photoButtons->addWidget(cmdPhotoImport);
    photoButtons->addStretch(1);
    ph->addWidget(imgClient);
    ph->addLayout(photoButtons);
    ph->addStretch(1);

    // 6: notes
    auto* notes = named(new QWidget(SSIndexTab1), QStringLiteral("Frame5"));
    auto* n = new QVBoxLayout(notes);
    Text8 = named(new QPlainTextEdit(notes), QStringLiteral("Text8"));
    n->addWidget(Text8, 1);
    n->addWidget(prompt(notes, "Press F12 to insert a date/time/user stamp."));

    // 7: skills
    grdSkills = dataGrid("grdSkills");
    const char* skills[] = {"&Add", "&Update", "&Remove"};
    for (int i = 0; i < 3; ++i)
        cmdSkills[i] = button(SSIndexTab1, skills[i], QStringLiteral("cmdSkills_%1").arg(i));
    QWidget* skillsPage = gridPage(SSIndexTab1, "Frame4", grdSkills, {cmdSkills[0], cmdSkills[1], cmdSkills[2]});

    const std::pair<Page, std::pair<QWidget*, const char*>> all[] = {
        {AddressPhoneHistory, {history, "Address/Phone History"}},
        {Availability, {availability, "Availability"}},
        {Disqualifications, {disqualifications, "Disqualifications"}},
        {CasesPage, {casesPage, "Cases"}},
        {CriminalHistory, {historyPage, "Criminal History"}},
        {Photos, {photos, "Photos"}},
        {Notes, {notes, "Notes"}},
        {Skills, {skillsPage, "Skills"}},
    };
    for (const auto& [page, w] : all) {
        pages_[page] = w.first;
        SSIndexTab1->addTab(w.first, QString::fromLatin1(w.second));
    }
    return SSIndexTab1;
}

void frmClientMaint::buildControls()
{
    QWidget* top = buildTopPart();

    // the record's number, stamps and the window's buttons
    auto* side = new QVBoxLayout;
    Text3 = line(this, "Text3");
    Text3->setReadOnly(true);
    Text3->setMaximumWidth(110);
    side->addWidget(prompt(this, "Database ID"));
    side->addWidget(Text3);
    auto* stamps = new QGridLayout;
    stamps->addWidget(prompt(this, "Date Created:"), 0, 0);
    stamps->addWidget(prompt(this, "Last Updated:"), 2, 0);
    // room for the longest stamp from the start, so that loading a record
    // does not squeeze the rest of the window
    const int stampWidth =
        fontMetrics().horizontalAdvance(core::GeneralDateText(QDateTime(QDate(2026, 12, 28), QTime(22, 58, 58))));
    for (int i = 0; i < 4; ++i) {
        Label1[i] = named(new QLabel(this), QStringLiteral("Label1_%1").arg(i));
        Label1[i]->setMinimumWidth(stampWidth);
        stamps->addWidget(Label1[i], (i / 2) * 2 + i % 2, 1);
    }
    side->addLayout(stamps);
    OkButton = named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("OkButton"));
    CancelButton = named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("CancelButton"));
    cmdWaiting = named(new QPushButton(QStringLiteral("&Waiting..."), this), QStringLiteral("cmdWaiting"));
    cmdRemote = named(new QPushButton(QStringLiteral("&Remote"), this), QStringLiteral("cmdRemote"));
    // a click on Cancel leaves the focus where it is, so no lost-focus check runs
    CancelButton->setFocusPolicy(Qt::TabFocus);
    for (QPushButton* b : {OkButton, CancelButton, cmdWaiting, cmdRemote})
        side->addWidget(b);
    lblDWIWarning = named(new QLabel(this), QStringLiteral("lblDWIWarning"));
    lblDWIWarning->setWordWrap(true);
    lblDWIWarning->setMaximumWidth(160);
    QPalette red = lblDWIWarning->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lblDWIWarning->setPalette(red);
    side->addWidget(lblDWIWarning);
    side->addStretch(1);

    auto* upper = new QHBoxLayout;
    upper->addWidget(top, 1);
    upper->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(upper);
    layout->addWidget(buildTabs(), 1);
}

} // namespace clients
