// The client window's Load: its data-source controls, bindings, feature
// switches and first size; the tab pages; Unload.
#include "clients/frmClientMaint.h"

#include "clients/ClientHooks.h"
#include "core/DataControls.h"
#include "core/LayoutHelpers.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "platform/db/Error.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/MousePointer.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace clients {

namespace {

struct ControlSetup {
    ui::DataSource* control;
    bool system;
    QString emptySql;
};

// A setting read as the Load reads it: a failure counts as False.
template <class F>
bool setting(F read)
{
    try {
        return read();
    } catch (const db::DbError&) {
        return false;
    }
}

} // namespace

frmClientMaint::frmClientMaint()
    : ui::Form(QStringLiteral("frmClientMaint"))
{
    ui::WaitCursor hourglass;
    setWindowTitle(QStringLiteral("Client Detail"));
    buildControls();
    setCloseButtonDisabled(true);
    setupDataControls();
    const core::Session& s = core::session();
    cmdRemote->setVisible(s.IsLaptopMode);
    cmdWaiting->setVisible(setting(core::GetUseWaitingList));
    if (!setting(core::GetTrackEthnicity)) {
        lblEthnicity->hide();
        dcmbEthnicity->hide();
    }
    setPageVisible(Photos, setting(core::GetCapturePhotos));
    setPageVisible(Skills, setting(core::SkillsExist));
    showPage(pageVisible(Photos) ? Photos : CasesPage);
    if (s.SystemDataFolder.isEmpty()) {
        lblCountry->hide();
        DataCombo2->hide();
    }
    BindFields();
    installRules();
    adjustSize();
    MinimumWindowSize = size();
    setMinimumSize(MinimumWindowSize);
    core::FitFormToWorkArea(this);
}

frmClientMaint::~frmClientMaint() = default;

void frmClientMaint::setupDataControls()
{
    const ControlSetup setups[] = {
        {&adoClient, false, QStringLiteral("SELECT * FROM Clients WHERE [ID] = -1")},
        {&adoTypes, false, QStringLiteral("SELECT [Code],[Description] FROM [Client Types] WHERE [ID] = -1")},
        {&adoEthnicities, false, QStringLiteral("SELECT [ID],Description FROM Ethnicities WHERE [ID] = -1")},
        {&adoCountries, true, QStringLiteral("SELECT ID, [Independent Sovereignty], Name FROM Countries WHERE [ID] = -1")},
        {&adoCounties[0], true, QStringLiteral("SELECT Name FROM [Local Administrative Regions] WHERE [ID] = -1")},
        {&adoCounties[1], true, QStringLiteral("SELECT Name FROM [Local Administrative Regions] WHERE [ID] = -1")},
        {&adoCounties[2], true, QStringLiteral("SELECT Name FROM [Local Administrative Regions] WHERE [ID] = -1")},
        {&adoCounties[3], true, QStringLiteral("SELECT Name FROM [Local Administrative Regions] WHERE [ID] = -1")},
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
    for (const ControlSetup& c : setups) {
        const bool record = c.control == &adoClient;
        auto prepare = [control = c.control, system = c.system, sql = c.emptySql, record] {
            const core::Session& s = core::session();
            core::SetupDataControl(*control, system ? s.SystemConnectionString : s.MainConnectionString, sql,
                                   record ? ui::DataSource::adUseServer : ui::DataSource::adUseClient, record ? 1 : 25);
        };
        prepare();
        // an error leaves the control on its empty query until the window reloads it
        connect(c.control, &ui::DataSource::error, this, [prepare, record](int number, const QString&, bool* cancelDisplay) {
            *cancelDisplay = core::IgnoreDataControlError(number);
            if (!record)
                prepare();
        });
    }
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

    using C = ui::GridColumn;
    dgBlacklist->setDataSource(&adoBlacklist);
    dgBlacklist->setColumns({C("ID", "ID"), C("Agency_ID", "Agency_ID"), C("Name", "Agency", 160), C("Notes", "Blacklist.Notes", 220),
                             C("Date_Created", "Date_Created"), C("Created_By", "Created_By"), C("Last_Updated", "Last_Updated"),
                             C("Updated_By", "Updated_By")});
    grdCases->setDataSource(&adoCases);
    grdCases->setColumns({C("ID", "ID"), C("Docket Number", "Docket Number"), C("File Number", "File Number"),
                          C("Hours Assigned", "Hours"), C("Date Referred", "Date Referred"), C("Description", "Compl Code"),
                          C("Date Completed", "Completed"), C("Assigned Completion", "Assigned Comp"),
                          C("Registration Date", "Register Date"), C("Availability", "Availability"),
                          C("Date Created", "Date Created"), C("Created By", "Created By"), C("Last Updated", "Last Updated"),
                          C("Updated By", "Updated By"), C("Next Scheduled Visit", "Next Scheduled Visit")});
    grdHistory->setDataSource(&adoHistory);
    grdHistory->setColumns({C("ID", "ID"), C("Description", "Description", 160), C("Date", "Date"), C("Notes", "Notes", 220),
                            C("Created By", "Created By"), C("Date Created", "Date Created"), C("Updated By", "Updated By"),
                            C("Last Updated", "Last Updated")});
    grdSkills->setDataSource(&adoSkills);
    grdSkills->setColumns({C("ID", "ID"), C("Description", "Description", 160), C("Notes", "Notes", 220),
                           C("Date Created", "Date Created"), C("Created By", "Created By"), C("Last Updated", "Last Updated"),
                           C("Updated By", "Updated By")});
}

void frmClientMaint::showPage(Page page)
{
    if (pageVisible(page))
        SSIndexTab1->setCurrentWidget(pages_.at(page));
}

void frmClientMaint::setPageVisible(Page page, bool visible) { SSIndexTab1->setTabVisible(int(page), visible); }

bool frmClientMaint::pageVisible(Page page) const { return SSIndexTab1->isTabVisible(int(page)); }

void frmClientMaint::onUnload()
{
    // every way out has ended the edit already; one that did not (the end of
    // the session) gives it up here, so no lock of this window stays
    if (edit_.recordset())
        edit_.abandon();
    if (TransferRequested)
        if (const auto& transfer = clientWindowHooks().transferClient)
            transfer(clientIdFromBox());
}

} // namespace clients
