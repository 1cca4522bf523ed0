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
#include "core/ControlRoom.h"
#include "core/DataControls.h"
#include "core/GeneralDate.h"
#include "core/LayoutHelpers.h"
#include "core/LazyPage.h"
#include "core/NotesBox.h"
#include "core/PromptRows.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "core/SpareMaking.h"
#include "core/WindowParts.h"
#include "platform/db/Error.h"
#include "platform/ui/CheckBox.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/GroupBox.h"
#include "platform/ui/LineSizes.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/PushButton.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace clients {

namespace {

// The captions of the buttons of the pages made when first shown.
constexpr const char* kBlacklistButtons[] = {"&New", "&Update", "&Remove", "Re&Build"};
constexpr const char* kHistoryButtons[] = {"&Add", "&Update", "&Remove", "&Build Disqualifications"};
constexpr const char* kSkillsButtons[] = {"&Add", "&Update", "&Remove"};
constexpr const char* kManualOnly = "Manual Only";

void put(QBoxLayout* row, QWidget* control) { row->addWidget(control); }
void put(QBoxLayout* row, QLayoutItem* room) { row->addItem(room); }

// A page's layout: the grid (put in later when null), and the row of
// buttons under it; the buttons (and the control beside them) are widgets,
// or the rooms of those made with a page made later.
template <class Control>
void layOutGridPage(QWidget* page, ui::DataGrid* grid, const std::vector<Control*>& buttons, QWidget* above,
                    std::type_identity_t<Control>* besideButtons)
{
    auto* layout = new QVBoxLayout(page);
    if (above)
        layout->addWidget(above);
    if (grid)
        layout->addWidget(grid, 1);
    auto* row = new QHBoxLayout;
    for (Control* b : buttons)
        put(row, b);
    row->addStretch(1);
    if (besideButtons)
        put(row, besideButtons);
    layout->addLayout(row);
}

// The buttons of `captions` made on a page into `buttons`, named <name>_<i>.
template <std::size_t N>
void makeButtons(QWidget& page, QPushButton* (&buttons)[N], const char* const (&captions)[N], const char* name)
{
    for (std::size_t i = 0; i < N; ++i)
        buttons[i] = core::Named(new ui::PushButton(QString::fromUtf8(captions[i]), &page),
                                 QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(i));
}

// A change log on the history page. The page is made when first shown, and
// must then ask the tabs for no more room than the pages made with the
// window: the two logs side by side ask less width than the toolkit's
// default for a text box (the window gives them far more).
class LogBox : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    QSize sizeHint() const override { return {200, QPlainTextEdit::sizeHint().height()}; }
};

// The room a grid of a page asks before the grid is made: a grid's own size
// hint (a scroll area's, 256 x 192) and least height, so that the page is as
// tall before as after (the Criminal History page sets the tabs' height).
class GridRoom : public QLayoutItem {
public:
    explicit GridRoom(int leastHeight) : leastHeight_(leastHeight) { }
    QSize sizeHint() const override { return {256, 192}; }
    QSize minimumSize() const override { return {0, leastHeight_}; }
    QSize maximumSize() const override { return {QWIDGETSIZE_MAX, QWIDGETSIZE_MAX}; }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal | Qt::Vertical; }
    bool isEmpty() const override { return false; }
    void setGeometry(const QRect& r) override { place_ = r; }
    QRect geometry() const override { return place_; }

private:
    int leastHeight_;
    QRect place_;
};

// A page's frame: the grid, and the row of buttons under it.
QWidget* gridPage(QWidget* tabs, const char* frame, ui::DataGrid* grid, std::initializer_list<QWidget*> buttons)
{
    auto* page = core::Named(new QWidget(tabs), QString::fromLatin1(frame));
    layOutGridPage<QWidget>(page, grid, buttons, nullptr, nullptr);
    return page;
}

} // namespace

frmClientMaint::frmClientMaint(ui::Making making)
    : core::PictureDetailWindow(QStringLiteral("frmClientMaint"), QStringLiteral("Clients"), kStamps, QStringLiteral("adoClient"))
{
    core::MakeWindow(*this, making, makingSteps());
}

void frmClientMaint::takeUp() { core::TakeUpWindow(makingSteps()); }

core::MakingSteps frmClientMaint::makingSteps()
{
    return {[this] { sendReadsAhead(); }, [this] { makeWidgets(); }, [this] { useSession(); }};
}

void frmClientMaint::sendReadsAhead()
{
    // what the taking reads and the first load's two lists go to the server
    // before the widgets are made (or the spare is taken)
    std::vector<db::ReadAheadStatement> reads{core::SkillsExistRead(), {kClientTypesSql, {}}, {kEthnicitiesSql, {}}};
    if (std::optional<db::ReadAheadStatement> row = core::SettingsReadAhead())
        reads.insert(reads.begin(), std::move(*row));
    listsSentAhead_ = readAheadWhileMade(core::ControlDatabase::Main, reads);
}

// Nothing here reads the database, the settings or the session.
void frmClientMaint::makeWidgets()
{
    keepUpdateStampsOnAdd();
    setWindowTitle(QStringLiteral("Client Detail"));
    buildControls();
    setCloseButtonDisabled(true);
    ignoreDataErrors({});
    BindFields();
    makeHelpers();
    connectButtons();
}

// The record and the lists on the session's databases, what the settings and
// the session show or hide, the size from what is shown.
void frmClientMaint::useSession()
{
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
    sizeToControls();
}

// Each helper gets the controls it works on and the window's steps it needs.
void frmClientMaint::makeHelpers()
{
    tabs_ = std::make_unique<ClientMaintTabs>(
        static_cast<ClientTabControls&>(*this),
        ClientMaintTabs::Steps{.window = this,
                               .clientId = [this] { return DataID(); },
                               .clientIdFromBox = [this] { return clientIdFromBox(); },
                               .clientName =
                                   [this] {
                                       QString name;
                                       for (const QString& part : {Text1->text(), Text9->text(), Text2->text()})
                                           name = name.isEmpty() ? part : name + u' ' + part;
                                       return name;
                                   },
                               .recordFound = [this] { return recordFound(); },
                               .isValid = [this] { return IsValid(); },
                               .saveFirst = saveFirst(true),
                               .saveCheckedFirst = saveFirst(false)});
    changeLogs_ =
        std::make_unique<ClientMaintChangeLogs>(this, static_cast<ClientContactBoxes&>(*this), [this] { return editable(); });

    duplicates_ = std::make_unique<ClientMaintDuplicates>(ClientMaintDuplicates::Parts{
        this, DataCombo1, txtSSN, Text1, Text2, Text15, Text16, OkButton, &adoClient, [this] { return DataID(); },
        [this] { return IsBirthdateValid(); }, [this] { abandonEdit(); },
        [this](int clientId) {
            showClient(clientId);
            Form_Activate();
        },
        [this] { return isLoaded(); }});

    ClientMaintPlaces::Parts places{DataCombo2, Text10, Text12, Text11, Text15};
    places.adoCounties = adoCounties;
    places.fields = &fields();
    places_ = std::make_unique<ClientMaintPlaces>(places);

    makeFocus();

    photo_ = std::make_unique<ClientMaintPhoto>(ClientMaintPhoto::Parts{
        this, nullptr, nullptr, nullptr, Text3, [this] { return DataID(); }, [this] { return IsValid(); },
        [this] { return RemovePhoto(); }, [this](bool remove) { setRemovePhoto(remove); }, keepPictureAnswers()});
    // the photo page's controls, made with their page
    lazyPages[Photos]->whenMade([this] {
        photo_->controlsMade(imgClient, cmdPhoto, cmdPhotoImport);
        tabs_->buttons().controlsMade();
        focus_->controlsMade(Photos, {{60, cmdPhoto}, {61, cmdPhotoImport}});
    });

    rules_ = std::make_unique<ClientMaintRules>(ClientMaintRules::Parts{
        this, Text16, txtSSN, Text4, Text18, DataCombo1, [this] { return cancelPressed(); }, [this] { return IsSSNValid(); },
        [this] { ShowSSNOptions(); }, [this] { duplicates_->CheckDuplicateBirthdate(); },
        [this] { duplicates_->CheckDuplicateSSN(); }});
    // the availability page's boxes (tab indexes 36 to 43) are made with their page
    lazyPages[Availability]->whenMade([this] { availabilityMade(); });
}

// The keyboard order of the controls (their tab indexes), the pages they
// stand on, and the controls of the pages made when first shown.
void frmClientMaint::makeFocus()
{
    ClientMaintFocus::Parts focus;
    focus.window = this;
    focus.tabIndexes = {
        {0, DataCombo1},
        {1, DataCombo1},
        {2, txtSSN},
        {3, chkNoSSN},
        {4, chkUnknownSSN},
        {5, Text1},
        {6, Text9},
        {7, Text2},
        {8, Text20},
        {9, cmdChangeAddress},
        {10, DataCombo2},
        {11, Text14},
        {12, Text13},
        {13, Text10},
        {14, Text12},
        {15, Text11},
        {16, Text15},
        {17, Text16},
        {18, Text4},
        {19, dcmbEthnicity},
        {20, Text5},
        {21, Text7},
        {22, cmdChangePhones},
        {23, Text17},
        {24, Text6},
        {25, Text18},
        {26, txtHomePhone},
        {27, chkUnlisted},
        {28, txtOtherPhone},
        {29, Text19},
        {30, chkArchived},
        {31, chkDeceased},
        {32, txtClientAlert},
        {33, SSIndexTab1},
        {44, dgBlacklist},
        {50, grdCases},
        {55, grdHistory},
        {62, Text8},
        {63, grdSkills},
        {67, OkButton},
        {68, CancelButton},
        {69, cmdRemote},
    };
    for (int i = 0; i < 4; ++i)
        focus.tabIndexes[51 + i] = cmdCases[i];
    focus.keepLastIndex = {Text7, chkArchived, chkDeceased, chkUnlisted, cmdChangeAddress, cmdChangePhones, cmdWaiting};
    focus.onPages = {
        {dgBlacklist, Disqualifications},
        {grdCases, CasesPage},
        {grdHistory, CriminalHistory},
        {grdSkills, Skills},
        {txtAddressAudit, AddressPhoneHistory},
        {txtPhoneAudit, AddressPhoneHistory},
    };
    for (QPushButton* b : cmdCases)
        focus.onPages.emplace_back(b, CasesPage);
    focus.pages = SSIndexTab1;
    focus.lastInTabOrder = cmdWaiting;
    focus.clickFocusOnly = Text3;
    focus.firstName = Text1;
    focus.OkButton = OkButton;
    focus.CancelButton = CancelButton;
    focus_ = std::make_unique<ClientMaintFocus>(std::move(focus));
    // the controls of the pages made when first shown (Disqualifications'
    // buttons keep the index recorded last)
    tabs_->whenGridMade(Disqualifications, [this] {
        focus_->controlsMade(Disqualifications, {{44, dgBlacklist},
                                                 {45, cmdBlacklist[0], true},
                                                 {46, cmdBlacklist[1], true},
                                                 {47, cmdBlacklist[2], true},
                                                 {48, cmdBlacklist[3], true},
                                                 {49, chkManual}});
    });
    tabs_->whenGridMade(CriminalHistory, [this] {
        focus_->controlsMade(CriminalHistory, {{55, grdHistory},
                                               {56, cmdHistory[0]},
                                               {57, cmdHistory[1]},
                                               {58, cmdHistory[2]},
                                               {59, cmdHistory[3]}});
    });
    tabs_->whenGridMade(Skills, [this] {
        focus_->controlsMade(Skills, {{63, grdSkills}, {64, cmdSkills[0]}, {65, cmdSkills[1]}, {66, cmdSkills[2]}});
    });
    lazyPages[AddressPhoneHistory]->whenMade([this] {
        focus_->controlMade(34, txtAddressAudit, AddressPhoneHistory);
        focus_->controlMade(35, txtPhoneAudit, AddressPhoneHistory);
        changeLogs_->showLogs();
    });
}

void frmClientMaint::setupDataControls()
{
    setUpRecord(QStringLiteral("SELECT * FROM Clients WHERE [ID] = -1"));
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
    };
    for (const auto& [box, field] : lines)
        fields_.bind(box, QString::fromLatin1(field));
    const std::pair<QCheckBox*, const char*> checks[] = {
        {chkNoSSN, "No_SSN"},      {chkUnknownSSN, "Unknown_SSN"},  {chkArchived, "Archived"},
        {chkDeceased, "Deceased"}, {chkUnlisted, "Unlisted Phone"},
    };
    for (const auto& [box, field] : checks)
        fields_.bind(box, QString::fromLatin1(field));
    fields_.bind(txtClientAlert, QStringLiteral("Alert_Message"));
    DataCombo1->setRowSource(&adoTypes, QStringLiteral("Description"), QStringLiteral("Code"));
    fields_.bind(DataCombo1, QStringLiteral("Type"));
    // filled and written by the window itself
    dcmbEthnicity->setRowSource(&adoEthnicities, QStringLiteral("Description"), QStringLiteral("ID"));
    DataCombo2->setRowSource(&adoCountries, QStringLiteral("Name"), QStringLiteral("ID"));
    // the county lists are read whole by each load, their combos made with their page
    for (ui::DataSource& counties : adoCounties)
        counties.setReadsWhole(true);
}

void frmClientMaint::availabilityMade()
{
    const std::pair<QLineEdit*, const char*> lines[] = {{txtAltState[0], "Alt_State_1"},
                                                        {txtAltState[1], "Alt_State_2"},
                                                        {txtAltState[2], "Alt_State_3"}};
    for (const auto& [box, field] : lines)
        fields_.bind(box, QString::fromLatin1(field));
    fields_.bind(chkNoCar, QStringLiteral("No_Personal_Transportation"));
    dcCounty->setRowSource(&adoCounties[0], QStringLiteral("Name"), QStringLiteral("Name"));
    for (int i = 0; i < 3; ++i)
        dcAltCounty[i]->setRowSource(&adoCounties[i + 1], QStringLiteral("Name"), QStringLiteral("Name"));
    QWidget* const inputs[] = {dcCounty,       txtAltState[0], dcAltCounty[0], txtAltState[1],
                               dcAltCounty[1], txtAltState[2], dcAltCounty[2], chkNoCar};
    for (QWidget* box : inputs)
        box->setEnabled(inputsEnabled()); // as the window's other input controls
    try {
        for (QObject* box : {static_cast<QObject*>(txtAltState[0]), static_cast<QObject*>(txtAltState[1]),
                             static_cast<QObject*>(txtAltState[2]), static_cast<QObject*>(chkNoCar)})
            fields_.read(box);
    } catch (const db::DbError& e) {
        adoClient.reportError(e);
    }
    places_->boxesMade(dcCounty, txtAltState, dcAltCounty);
    for (QLineEdit* box : txtAltState)
        rules_->boxMade(box);
    for (int i = 0; i < 8; ++i)
        focus_->controlMade(36 + i, inputs[i], Availability, i == 2 || i == 4 || i == 6);
}

void frmClientMaint::connectButtons()
{
    setOkCancel(OkButton, CancelButton);
    // the notes (their box made with its page): F12 stamps, Enter makes a
    // new line; OK is the default button only once the notes have had and
    // lost the focus. A box never made writes nothing: the notes stay as
    // they were.
    lazyPages[Notes]->whenMade([this] {
        Text8->setEnabled(inputsEnabled()); // as the window's other input controls
        fields_.bind(Text8, QStringLiteral("Notes"));
        try {
            fields_.read(Text8);
        } catch (const db::DbError& e) {
            adoClient.reportError(e);
        }
        auto* notes = new core::NotesBox(Text8, this, OkButton, true);
        connect(notes, &core::NotesBox::focusIn, this, [this] { showPage(Notes); });
        focus_->controlMade(62, Text8, Notes);
    });
    setDefaultButton(nullptr);
    connect(cmdWaiting, &QPushButton::clicked, this, &frmClientMaint::cmdWaiting_Click);
    connect(cmdRemote, &QPushButton::clicked, this, &frmClientMaint::cmdRemote_Click);
}

// The current address.
QWidget* frmClientMaint::makeAddressBox(QWidget* top)
{
    auto* address = core::Named(new ui::GroupBox(QStringLiteral("Current Address"), top), QStringLiteral("fraAddress"));
    auto* a = new QGridLayout(address);
    cmdChangeAddress = core::Named(new ui::PushButton(QStringLiteral("Change"), address), QStringLiteral("cmdChangeAddress"));
    lblCountry = core::MakePrompt(address, "Country");
    DataCombo2 = core::Named(new ui::DataCombo(address), QStringLiteral("DataCombo2"));
    Text14 = core::MakeLineBox(address, "Text14");
    Text13 = core::MakeLineBox(address, "Text13");
    Text10 = core::MakeLineBox(address, "Text10");
    Text12 = core::MakeLineBox(address, "Text12");
    Text11 = core::MakeLineBox(address, "Text11");
    Text14->setMinimumWidth(230);
    Text10->setMinimumWidth(80);
    Text12->setMinimumWidth(120);
    Text11->setMinimumWidth(45);
    a->addWidget(lblCountry, 0, 0);
    a->addWidget(DataCombo2, 0, 1, 1, 3);
    a->addWidget(cmdChangeAddress, 0, 4);
    a->addWidget(core::MakePrompt(address, "Address"), 1, 0);
    a->addWidget(Text14, 1, 1, 1, 4);
    a->addWidget(Text13, 2, 1, 1, 4);
    core::AddAcross(a, 3,
                    {core::MakePrompt(address, "Postal Code"), Text10, core::MakePrompt(address, "City, State"), Text12, Text11});
    return address;
}

// The current phone contacts.
QWidget* frmClientMaint::makePhonesBox(QWidget* top)
{
    auto* phones = core::Named(new ui::GroupBox(QStringLiteral("Current Phone Contacts"), top), QStringLiteral("fraPhones"));
    auto* p = new QGridLayout(phones);
    cmdChangePhones = core::Named(new ui::PushButton(QStringLiteral("Change"), phones), QStringLiteral("cmdChangePhones"));
    Text17 = core::MakeLineBox(phones, "Text17");
    Text6 = core::MakeLineBox(phones, "Text6", 15);
    Text18 = core::MakeLineBox(phones, "Text18");
    Text18->setMaximumWidth(70);
    txtHomePhone = core::MakeLineBox(phones, "txtHomePhone");
    chkUnlisted = core::Named(new ui::CheckBox(QStringLiteral("Unlisted"), phones), QStringLiteral("chkUnlisted"));
    txtOtherPhone = core::MakeLineBox(phones, "txtOtherPhone", 15);
    Text19 = core::MakeLineBox(phones, "Text19");
    Text17->setMinimumWidth(200);
    for (QLineEdit* box : {Text6, txtHomePhone, txtOtherPhone})
        box->setMinimumWidth(110);
    Text19->setMinimumWidth(110);
    p->addWidget(core::MakePrompt(phones, "Employer"), 0, 0);
    p->addWidget(Text17, 0, 1, 1, 2);
    p->addWidget(cmdChangePhones, 0, 3);
    p->addWidget(core::MakePrompt(phones, "Employer Phone"), 1, 0);
    p->addWidget(Text6, 1, 1);
    p->addWidget(core::MakePrompt(phones, "Ext"), 1, 2, Qt::AlignRight);
    p->addWidget(Text18, 1, 3);
    p->addWidget(core::MakePrompt(phones, "Home Phone"), 2, 0);
    p->addWidget(txtHomePhone, 2, 1);
    p->addWidget(chkUnlisted, 2, 2, 1, 2);
    p->addWidget(core::MakePrompt(phones, "Other Phone"), 3, 0);
    p->addWidget(txtOtherPhone, 3, 1);
    p->addWidget(Text19, 3, 2, 1, 2);
    return phones;
}

QWidget* frmClientMaint::buildTopPart()
{
    auto* top = new QWidget(this);
    auto* layout = new QGridLayout(top);
    layout->setContentsMargins(0, 0, 0, 0);

    // type, SSN and names
    auto* who = new QGridLayout;
    DataCombo1 = core::Named(new ui::DataCombo(top), QStringLiteral("DataCombo1"));
    DataCombo1->setKeepsUnlistedValue(true); // a stored type code since removed stays the client's
    DataCombo1->setMinimumWidth(150);
    txtSSN = core::MakeLineBox(top, "txtSSN", 11);
    txtSSN->setFixedWidth(110);
    lblSSN = core::MakePrompt(top, "SSN");
    chkNoSSN = core::Named(new ui::CheckBox(QStringLiteral("No SSN"), top), QStringLiteral("chkNoSSN"));
    chkUnknownSSN = core::Named(new ui::CheckBox(QStringLiteral("Unknown SSN"), top), QStringLiteral("chkUnknownSSN"));
    Text1 = core::MakeLineBox(top, "Text1");
    Text9 = core::MakeLineBox(top, "Text9", 25);
    Text2 = core::MakeLineBox(top, "Text2");
    Text20 = core::MakeLineBox(top, "Text20", 25);
    who->addWidget(core::MakePrompt(top, "Client Type"), 0, 0);
    who->addWidget(DataCombo1, 0, 1);
    who->addWidget(lblSSN, 0, 2);
    auto* ssn = new QHBoxLayout;
    ssn->addWidget(txtSSN);
    ssn->addWidget(chkNoSSN);
    ssn->addWidget(chkUnknownSSN);
    ssn->addStretch(1);
    who->addLayout(ssn, 0, 3, 1, 3);
    core::AddAcross(
        who, 1,
        {core::MakePrompt(top, "First"), Text1, core::MakePrompt(top, "Middle"), Text9, core::MakePrompt(top, "Last"), Text2});
    core::AddAcross(who, 2, {core::MakePrompt(top, "Nickname"), Text20});
    layout->addLayout(who, 0, 0, 1, 2);

    layout->addWidget(makeAddressBox(top), 1, 0);

    layout->addWidget(makePhonesBox(top), 1, 1);

    // personal details
    auto* details = new QGridLayout;
    Text15 = core::MakeLineBox(top, "Text15");
    Text15->setMaximumWidth(40);
    Text16 = core::MakeLineBox(top, "Text16");
    Text16->setFixedWidth(95);
    Text4 = core::MakeLineBox(top, "Text4", 3);
    Text4->setMaximumWidth(40);
    lblEthnicity = core::MakePrompt(top, "Ethnicity");
    dcmbEthnicity = core::Named(new ui::DataCombo(top), QStringLiteral("dcmbEthnicity"));
    Text5 = core::MakeLineBox(top, "Text5", 45);
    Text7 = core::MakeLineBox(top, "Text7", 45);
    chkArchived = core::Named(new ui::CheckBox(QStringLiteral("Archived?"), top), QStringLiteral("chkArchived"));
    chkDeceased = core::Named(new ui::CheckBox(QStringLiteral("Deceased?"), top), QStringLiteral("chkDeceased"));
    txtClientAlert = core::Named(new QPlainTextEdit(top), QStringLiteral("txtClientAlert"));
    txtClientAlert->setMaximumHeight(48);
    core::AddAcross(details, 0,
                    {core::MakePrompt(top, "Gender"), Text15, core::MakePrompt(top, "Birthdate"), Text16,
                     core::MakePrompt(top, "Ed Lvl"), Text4, lblEthnicity, dcmbEthnicity, chkArchived, chkDeceased});
    details->addWidget(core::MakePrompt(top, "Public Limitations"), 1, 0, 1, 2);
    details->addWidget(Text5, 1, 2, 1, 3);
    details->addWidget(core::MakePrompt(top, "Private Limitations"), 1, 5, 1, 2);
    details->addWidget(Text7, 1, 7, 1, 4);
    details->addWidget(core::MakePrompt(top, "Alert"), 2, 0);
    details->addWidget(txtClientAlert, 2, 1, 1, 10);
    details->setColumnStretch(10, 1);
    layout->addLayout(details, 2, 0, 1, 2);
    return top;
}

// 0: address and phone history, made when first shown (no taller than
// the Criminal History page); its boxes take the logs then
core::LazyPage* frmClientMaint::makeHistoryPage()
{
    return new core::LazyPage(SSIndexTab1, QStringLiteral("Frame8"), [this](QWidget& p) {
        auto* h = new QGridLayout(&p);
        txtAddressAudit = core::Named(new LogBox(&p), QStringLiteral("txtAddressAudit"));
        txtPhoneAudit = core::Named(new LogBox(&p), QStringLiteral("txtPhoneAudit"));
        for (QPlainTextEdit* box : {txtAddressAudit, txtPhoneAudit}) {
            box->setReadOnly(true);
            box->setEnabled(inputsEnabled()); // as the window's other input controls
        }
        h->addWidget(core::MakePrompt(&p, "Address Changes"), 0, 0);
        h->addWidget(core::MakePrompt(&p, "Phone Changes"), 0, 1);
        h->addWidget(txtAddressAudit, 1, 0);
        h->addWidget(txtPhoneAudit, 1, 1);
    });
}

// 1: availability, made when first shown; its boxes take the record's
// values and the county lists read by the load then
core::LazyPage* frmClientMaint::makeAvailabilityPage()
{
    return new core::LazyPage(SSIndexTab1, QStringLiteral("Frame6"), [this](QWidget& p) {
        auto* v = new QGridLayout(&p);
        // the county combos show a stored county also when their list lacks
        // it, and take only what their lists offer
        dcCounty = core::Named(new ui::DataCombo(&p), QStringLiteral("dcCounty"));
        dcCounty->setKeepsUnlistedValue(true);
        v->addWidget(core::MakePrompt(&p, "Home County"), 0, 0);
        v->addWidget(dcCounty, 0, 1);
        v->addWidget(core::MakePrompt(&p, "Will Also Work in (State, County)..."), 1, 0, 1, 2);
        for (int i = 0; i < 3; ++i) {
            txtAltState[i] = core::MakeLineBox(&p, QStringLiteral("txtAltState%1").arg(i + 1).toLatin1().constData(), 30);
            dcAltCounty[i] = core::Named(new ui::DataCombo(&p), QStringLiteral("dcAltCounty%1").arg(i + 1));
            dcAltCounty[i]->setKeepsUnlistedValue(true);
            v->addWidget(txtAltState[i], 2 + i, 0);
            v->addWidget(dcAltCounty[i], 2 + i, 1);
        }
        chkNoCar = core::Named(new ui::CheckBox(QStringLiteral("No Car Available"), &p), QStringLiteral("chkNoCar"));
        v->addWidget(chkNoCar, 5, 0, 1, 2);
        v->setRowStretch(6, 1);
        v->setColumnStretch(2, 1);
    });
}

// 5: photos, made when first shown: when the window opens on it, or
// never while photos are not captured (its tab hidden); it asks less
// room than the other pages
core::LazyPage* frmClientMaint::makePhotosPage()
{
    return new core::LazyPage(SSIndexTab1, QStringLiteral("Frame1"), [this](QWidget& p) {
        auto* ph = new QHBoxLayout(&p);
        imgClient = core::Named(new QLabel(&p), QStringLiteral("imgClient"));
        imgClient->setMinimumSize(120, 140);
        imgClient->setFrameShape(QFrame::Box);
        imgClient->setAlignment(Qt::AlignCenter);
        cmdPhoto = core::Named(new ui::PushButton(QStringLiteral("Add"), &p), QStringLiteral("cmdPhoto_0"));
        cmdPhotoImport = core::Named(new ui::PushButton(QStringLiteral("Import"), &p), QStringLiteral("cmdPhotoImport"));
        auto* photoButtons = new QVBoxLayout;
        photoButtons->addWidget(cmdPhoto);
        photoButtons->addWidget(cmdPhotoImport);
        photoButtons->addStretch(1);
        ph->addWidget(imgClient);
        ph->addLayout(photoButtons);
        ph->addStretch(1);
    });
}

// 6: notes, made when first shown or the box first needed; the box
// takes the record's notes then
core::LazyPage* frmClientMaint::makeNotesPage()
{
    return new core::LazyPage(SSIndexTab1, QStringLiteral("Frame5"), [this](QWidget& p) {
        auto* n = new QVBoxLayout(&p);
        Text8 = core::Named(new QPlainTextEdit(&p), QStringLiteral("Text8"));
        n->addWidget(Text8, 1);
        n->addWidget(core::MakePrompt(&p, "Press F12 to insert a date/time/user stamp."));
    });
}

QWidget* frmClientMaint::buildTabs()
{
    SSIndexTab1 = core::MakeTabs(this, QStringLiteral("SSIndexTab1"));
    QFont bold = SSIndexTab1->font();
    bold.setBold(true);
    SSIndexTab1->tabBar()->setFont(bold);
    auto button = [](QWidget* parent, const char* text, const QString& name) {
        return core::Named(new ui::PushButton(QString::fromUtf8(text), parent), name);
    };
    constexpr int gridLeastHeight = 110;
    auto dataGrid = [](QWidget* parent, const char* name) {
        auto* g = core::Named(new ui::DataGrid(parent), QString::fromLatin1(name));
        g->setMinimumHeight(gridLeastHeight);
        return g;
    };
    // A page of a grid made when the page is first shown or the grid first
    // needed, with the controls under the grid (`controls` makes them);
    // its layout, that sets its size, is made with the window and holds
    // their rooms until then (what the rules say of its buttons meanwhile
    // waits in the tabs' buttons()).
    auto lazyGridPage = [this, dataGrid](const char* frame, const char* name, ui::DataGrid* ClientTabControls::*grid,
                                         std::function<void(QWidget&)> controls) {
        return new core::LazyPage(SSIndexTab1, QString::fromLatin1(frame), [this, dataGrid, name, grid, controls](QWidget& p) {
            ui::DataGrid* g = dataGrid(&p, name);
            this->*grid = g;
            static_cast<QBoxLayout*>(p.layout())->insertWidget(0, g, 1);
            controls(p);
        });
    };

    auto* history = makeHistoryPage(); // 0

    auto* availability = makeAvailabilityPage(); // 1

    // 2: disqualifications
    auto* disqualifications = lazyGridPage("Frame7", "dgBlacklist", &ClientTabControls::dgBlacklist, [this](QWidget& p) {
        makeButtons(p, cmdBlacklist, kBlacklistButtons, "cmdBlacklist");
        chkManual = core::Named(new ui::CheckBox(QString::fromLatin1(kManualOnly), &p), QStringLiteral("chkManual"));
        chkManual->setEnabled(inputsEnabled()); // as the window's other input controls
        core::FillRooms(*p.layout(), {cmdBlacklist[0], cmdBlacklist[1], cmdBlacklist[2], cmdBlacklist[3], chkManual});
    });
    layOutGridPage<QLayoutItem>(disqualifications, nullptr, core::ControlRoom::buttons(disqualifications, kBlacklistButtons), nullptr,
                                core::ControlRoom::checkBox(disqualifications, kManualOnly));

    // 3: cases
    grdCases = dataGrid(SSIndexTab1, "grdCases");
    const char* cases[] = {"&Add", "&Update", "&Remove", "&Print"};
    for (int i = 0; i < 4; ++i)
        cmdCases[i] = button(SSIndexTab1, cases[i], QStringLiteral("cmdCases_%1").arg(i));
    QWidget* casesPage = gridPage(SSIndexTab1, "Frame2", grdCases, {cmdCases[0], cmdCases[1], cmdCases[2], cmdCases[3]});

    // 4: criminal history, its grid and buttons made when first shown: the
    // line above the grid makes it the tallest page, so the grid's room and
    // the buttons' are kept until then and the grid and buttons take them
    lblLastRecordCheck = core::Named(new QLabel(SSIndexTab1), QStringLiteral("lblLastRecordCheck"));
    auto* historyPage = new core::LazyPage(SSIndexTab1, QStringLiteral("Frame3"), [this, dataGrid](QWidget& p) {
        auto* layout = static_cast<QBoxLayout*>(p.layout());
        delete layout->takeAt(1); // the grid's room
        grdHistory = dataGrid(&p, "grdHistory");
        layout->insertWidget(1, grdHistory, 1);
        makeButtons(p, cmdHistory, kHistoryButtons, "cmdHistory");
        core::FillRooms(*layout, {cmdHistory[0], cmdHistory[1], cmdHistory[2], cmdHistory[3]});
    });
    layOutGridPage<QLayoutItem>(historyPage, nullptr, core::ControlRoom::buttons(historyPage, kHistoryButtons), lblLastRecordCheck, nullptr);
    static_cast<QBoxLayout*>(historyPage->layout())->insertItem(1, new GridRoom(gridLeastHeight));
    static_cast<QBoxLayout*>(historyPage->layout())->setStretch(1, 1);

    auto* photos = makePhotosPage(); // 5

    auto* notes = makeNotesPage(); // 6

    // 7: skills
    auto* skillsPage = lazyGridPage("Frame4", "grdSkills", &ClientTabControls::grdSkills, [this](QWidget& p) {
        makeButtons(p, cmdSkills, kSkillsButtons, "cmdSkills");
        core::FillRooms(*p.layout(), {cmdSkills[0], cmdSkills[1], cmdSkills[2]});
    });
    layOutGridPage<QLayoutItem>(skillsPage, nullptr, core::ControlRoom::buttons(skillsPage, kSkillsButtons), nullptr, nullptr);
    lazyPages[AddressPhoneHistory] = history;
    lazyPages[Availability] = availability;
    lazyPages[Disqualifications] = disqualifications;
    lazyPages[CriminalHistory] = historyPage;
    lazyPages[Photos] = photos;
    lazyPages[Notes] = notes;
    lazyPages[Skills] = skillsPage;

    // in the order of Page; Cases shown (as the window opens on it or on
    // Photos), so that the history page is not made
    core::AddTabs(SSIndexTab1, {{history, QStringLiteral("Address/Phone History")},
                                {availability, QStringLiteral("Availability")},
                                {disqualifications, QStringLiteral("Disqualifications")},
                                {casesPage, QStringLiteral("Cases")},
                                {historyPage, QStringLiteral("Criminal History")},
                                {photos, QStringLiteral("Photos")},
                                {notes, QStringLiteral("Notes")},
                                {skillsPage, QStringLiteral("Skills")}},
                  CasesPage);
    for (int page = 0; page < SSIndexTab1->count(); ++page)
        pages_[page] = SSIndexTab1->widget(page);
    return SSIndexTab1;
}

void frmClientMaint::buildControls()
{
    QWidget* top = buildTopPart();

    // the record's number, stamps and the window's buttons
    auto* side = new QVBoxLayout;
    Text3 = core::MakeLineBox(this, "Text3");
    Text3->setReadOnly(true);
    Text3->setMaximumWidth(110);
    side->addWidget(core::MakePrompt(this, "Database ID"));
    side->addWidget(Text3);
    auto* stamps = new QGridLayout;
    stamps->addWidget(core::MakePrompt(this, "Date Created:"), 0, 0);
    stamps->addWidget(core::MakePrompt(this, "Last Updated:"), 2, 0);
    // room for the longest stamp from the start, so that loading a record
    // does not squeeze the rest of the window
    const int stampWidth =
        ui::LineSizes::advance(*this, core::GeneralDateText(QDateTime(QDate(2026, 12, 28), QTime(22, 58, 58))));
    for (int i = 0; i < 4; ++i) {
        Label1[i] = core::Named(new QLabel(this), QStringLiteral("Label1_%1").arg(i));
        Label1[i]->setMinimumWidth(stampWidth);
        stamps->addWidget(Label1[i], (i / 2) * 2 + i % 2, 1);
    }
    side->addLayout(stamps);
    makeOkCancel(this, QStringLiteral("OK"));
    cmdWaiting = core::Named(new ui::PushButton(QStringLiteral("&Waiting..."), this), QStringLiteral("cmdWaiting"));
    cmdRemote = core::Named(new ui::PushButton(QStringLiteral("&Remote"), this), QStringLiteral("cmdRemote"));
    // a click on Cancel leaves the focus where it is, so no lost-focus check runs
    CancelButton->setFocusPolicy(Qt::TabFocus);
    for (QPushButton* b : {OkButton, CancelButton, cmdWaiting, cmdRemote})
        side->addWidget(b);
    lblDWIWarning = core::Named(new QLabel(this), QStringLiteral("lblDWIWarning"));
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
