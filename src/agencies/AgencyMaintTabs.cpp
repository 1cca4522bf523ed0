/*
 * Builds the pages under the agency window's tabs and runs the grids and buttons on them. The
 * constructor makes the pages first, then the data sources and grid helpers, then the signals and
 * focus filters, because each stage uses what the one before created. After that, a change of tab
 * while a record is open queries the data of the tab now in front. The grid commands open detail
 * windows through the shared hooks or the child grid helpers, passing the agency or case as
 * parent. Printing directions and listing schedules save the agency first and stop if that fails.
 */
#include "agencies/AgencyMaintTabs.h"

#include "agencies/AgencyHooks.h"
#include "agencies/AgencyHours.h"
#include "agencies/AgencyQueries.h"
#include "agencies/AgencyRemoval.h"
#include "agencies/frmAgencySkillMaint.h"
#include "core/ChildGrid.h"
#include "core/DataControls.h"
#include "core/GridCommands.h"
#include "core/NotesBox.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "core/WindowParts.h"
#include "disqualifications/RemoveEntry.h"
#include "platform/base/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/Form.h"
#include "platform/ui/GridValue.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "reports/AgencyReports.h"

#include <QCheckBox>
#include <QDateTime>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <utility>

namespace agencies {

namespace {

// Each pair is the field name, then the caption. The position in the list becomes the column
// number that other code reads by, such as column 1 for the client or the case, so add new columns
// at the end or adjust those numbers.
QList<ui::GridColumn> columns(std::initializer_list<std::pair<const char*, const char*>> list)
{
    QList<ui::GridColumn> out;
    for (const auto& [field, caption] : list)
        out.append(ui::GridColumn(QString::fromLatin1(field), QString::fromLatin1(caption)));
    return out;
}

// The name joins array and index: "cmdSkills" with 1 gives "cmdSkills_1".
QPushButton* arrayButton(const char* text, const char* array, int index, QWidget* parent)
{
    return core::MakeButton(parent, text, QString::fromLatin1(array) + u'_' + QString::number(index));
}

// A page with a grid on the left and its buttons stacked on the right.
QWidget* gridPage(QWidget* top, ui::DataGrid* grid, std::initializer_list<QPushButton*> buttons, QWidget* page)
{
    // `top` may be null, as on the Skills page, and the grid row then fills the page by itself.
    // The stretch after the buttons keeps them together at the top beside a tall grid.
    auto* right = new QVBoxLayout;
    for (QPushButton* b : buttons)
        right->addWidget(b);
    right->addStretch(1);
    auto* row = new QHBoxLayout;
    row->addWidget(grid, 1);
    row->addLayout(right);
    auto* layout = new QVBoxLayout(page);
    if (top)
        layout->addWidget(top);
    layout->addLayout(row, 1);
    return page;
}

QCheckBox* check(const char* text, const char* name, QWidget* parent)
{
    auto* c = new QCheckBox(QString::fromLatin1(text), parent);
    c->setObjectName(QString::fromLatin1(name));
    return c;
}

} // namespace

AgencyMaintTabs::AgencyMaintTabs(const AgencyFieldBoxes& boxes, Parts parts)
    : QObject(parts.window), boxes_(boxes), c_(std::move(parts))
{
    // The pages must be added in the order of the Tab values, since those values are used directly
    // as tab indexes, both to bring a tab forward and to choose what to refresh.
    QTabWidget* t = c_.SSIndexTab1;
    t->addTab(buildDisqualified(), QStringLiteral("Disqualified Clients"));
    t->addTab(buildDirections(), QStringLiteral("Directions"));
    t->addTab(buildHours(), QStringLiteral("Hours of Operation"));
    t->addTab(buildNotes(), QStringLiteral("Notes"));
    // This page is empty but holds index 4. Without it Skills, Work Schedules and Worker Criteria
    // would each move down by one and no longer match their Tab values.
    t->addTab(new QWidget(t), QStringLiteral("Projects"));
    t->addTab(buildSkills(), QStringLiteral("Skills"));
    t->addTab(buildSchedules(), QStringLiteral("Work Schedules"));
    t->addTab(buildCriteria(), QStringLiteral("Worker Criteria"));
    QFont bold = t->tabBar()->font();
    bold.setBold(true);
    bold.setPointSizeF(8.25);
    t->tabBar()->setFont(bold);
    // Needs the grids and buttons that the build methods have just made, and creates the grid
    // helpers that the refresh methods call.
    setUpSources();
    bindGridKeys();
    // Connected only now because adding the first page to an empty tab widget already changes the
    // current index, and a refresh at that point would reach helpers that did not exist yet. Later
    // changes are ignored until the window has a record open, as there is no agency to query for.
    connect(t, &QTabWidget::currentChanged, this, [this] {
        if (c_.recordOpen())
            RefreshCurrentTab();
    });
    // the focus arriving on a tab's first control brings the tab forward
    for (auto [control, tab] : {std::pair<QWidget*, Tab>{chkManual, Disqualified},
                                {dgBlacklist, Disqualified},
                                {cmdPrint, Directions},
                                {Text2, Directions},
                                {txtHoursNotes, Hours},
                                {Text1, Notes},
                                {grdSkills, Skills},
                                {ScheduleGrid, Schedules},
                                {chkAdultsAccepted, Criteria},
                                {cmdRebuild, Criteria}})
        control->setProperty("agencyTab", int(tab));
    for (QPushButton* b : cmdSkills)
        b->setProperty("agencyTab", int(Skills));
    for (QRadioButton* o : optSchedule)
        o->setProperty("agencyTab", int(Schedules));
    // Takes in every tagged control, including the Monday check box tagged while the hours page
    // was built. A control tagged after this loop would not be watched, so tag new ones before it.
    for (QWidget* c : c_.SSIndexTab1->findChildren<QWidget*>())
        if (c->property("agencyTab").isValid())
            c->installEventFilter(this);
}

AgencyMaintTabs::~AgencyMaintTabs() = default;

QWidget* AgencyMaintTabs::buildDisqualified()
{
    auto* page = new QWidget(c_.SSIndexTab1);
    chkManual = check("Manual Only", "chkManual", page);
    dgBlacklist = new ui::DataGrid(page);
    dgBlacklist->setObjectName(QStringLiteral("dgBlacklist"));
    const char* captions[] = {"&New", "&Update", "&Remove"};
    for (int i = 0; i < 3; ++i)
        cmdBlacklist[i] = arrayButton(captions[i], "cmdBlacklist", i, page);
    // Ticking the box changes the query itself, so the list is fetched again and not filtered in
    // the grid.
    connect(chkManual, &QCheckBox::clicked, this, &AgencyMaintTabs::RefreshDisqualifiedClients);
    connect(cmdBlacklist[0], &QPushButton::clicked, this, &AgencyMaintTabs::NewDisqualification);
    connect(cmdBlacklist[1], &QPushButton::clicked, this, &AgencyMaintTabs::UpdateDisqualification);
    connect(cmdBlacklist[2], &QPushButton::clicked, this, &AgencyMaintTabs::RemoveDisqualification);
    return gridPage(chkManual, dgBlacklist, {cmdBlacklist[0], cmdBlacklist[1], cmdBlacklist[2]}, page);
}

QWidget* AgencyMaintTabs::buildDirections()
{
    auto* page = new QWidget(c_.SSIndexTab1);
    Text2 = new QPlainTextEdit(page);
    Text2->setObjectName(QStringLiteral("Text2"));
    cmdPrint = core::MakeButton(page, "&Print...", QStringLiteral("cmdPrint"));
    new core::NotesBox(Text2, c_.window, c_.OkButton, false);
    connect(cmdPrint, &QPushButton::clicked, this, &AgencyMaintTabs::cmdPrint_Click);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(Text2, 1);
    auto* right = new QVBoxLayout;
    right->addWidget(cmdPrint);
    right->addStretch(1);
    layout->addLayout(right);
    return page;
}

QWidget* AgencyMaintTabs::buildHours()
{
    auto* page = new QWidget(c_.SSIndexTab1);
    auto* days = new QGridLayout;
    // The hours page keeps its own copy of this small function, which asks the window afresh each
    // time a closing picker is left.
    hours = new AgencyHours(page, days, [this] { return c_.cancelPressed(); });
    txtHoursNotes = new QPlainTextEdit(page);
    txtHoursNotes->setObjectName(QStringLiteral("txtHoursNotes"));
    new core::NotesBox(txtHoursNotes, c_.window, c_.OkButton, false);
    auto* notes = new QVBoxLayout;
    notes->addWidget(new QLabel(QStringLiteral("Hours Notes:"), page));
    notes->addWidget(txtHoursNotes, 1);
    auto* layout = new QHBoxLayout(page);
    layout->addLayout(days);
    layout->addLayout(notes, 1);
    // Monday is the first day on the page, and its check box is made by AgencyHours. It is tagged
    // here, ahead of the constructor's search for tagged controls.
    hours->days[1]->setProperty("agencyTab", int(Hours)); // Monday
    return page;
}

QWidget* AgencyMaintTabs::buildNotes()
{
    auto* page = new QWidget(c_.SSIndexTab1);
    Text1 = new QPlainTextEdit(page);
    Text1->setObjectName(QStringLiteral("Text1"));
    // The stamp label below belongs to this box, the one notes box here made with `true`;
    // Directions and Hours Notes pass `false`.
    new core::NotesBox(Text1, c_.window, c_.OkButton, true);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Text1, 1);
    layout->addWidget(new QLabel(QStringLiteral("Press F12 to insert a date/time/user stamp."), page));
    return page;
}

QWidget* AgencyMaintTabs::buildSkills()
{
    auto* page = new QWidget(c_.SSIndexTab1);
    grdSkills = new ui::DataGrid(page);
    grdSkills->setObjectName(QStringLiteral("grdSkills"));
    const char* captions[] = {"&New", "&Update", "&Remove"};
    for (int i = 0; i < 3; ++i)
        cmdSkills[i] = arrayButton(captions[i], "cmdSkills", i, page);
    connect(cmdSkills[0], &QPushButton::clicked, this, &AgencyMaintTabs::NewSkill);
    connect(cmdSkills[1], &QPushButton::clicked, this, &AgencyMaintTabs::UpdateSkill);
    connect(cmdSkills[2], &QPushButton::clicked, this, &AgencyMaintTabs::RemoveSkill);
    return gridPage(nullptr, grdSkills, {cmdSkills[0], cmdSkills[1], cmdSkills[2]}, page);
}

QWidget* AgencyMaintTabs::buildSchedules()
{
    auto* page = new QWidget(c_.SSIndexTab1);
    // The three radio buttons share this widget as parent, which is what makes Qt treat them as
    // one exclusive group.
    auto* options = new QWidget(page);
    auto* optionsLayout = new QHBoxLayout(options);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    const char* captions[] = {"Active", "All", "Complete"};
    // The index is the meaning of the choice: scheduleOption returns it, and it is cast both to
    // the filter of the grid's query and to the option of the reports. Changing the order of the
    // captions means changing both of those enumerations.
    for (int i = 0; i < 3; ++i) {
        optSchedule[i] = new QRadioButton(QString::fromLatin1(captions[i]), options);
        optSchedule[i]->setObjectName(QStringLiteral("optSchedule_") + QString::number(i));
        optionsLayout->addWidget(optSchedule[i]);
        connect(optSchedule[i], &QRadioButton::clicked, this, &AgencyMaintTabs::RefreshScheduleGrid);
    }
    optionsLayout->addStretch(1);
    // Sets the starting choice without running a query, because setChecked does not send clicked.
    optSchedule[0]->setChecked(true);
    ScheduleGrid = new ui::DataGrid(page);
    ScheduleGrid->setObjectName(QStringLiteral("ScheduleGrid"));
    ScheduleUpdateButton = core::MakeButton(page, "&Update", QStringLiteral("ScheduleUpdateButton"));
    ScheduleRemoveButton = core::MakeButton(page, "&Remove", QStringLiteral("ScheduleRemoveButton"));
    ScheduleListButton = core::MakeButton(page, "&List", QStringLiteral("ScheduleListButton"));
    Command1 = core::MakeButton(page, "Print...", QStringLiteral("Command1"));
    connect(ScheduleUpdateButton, &QPushButton::clicked, this, &AgencyMaintTabs::OpenWorkSchedule);
    connect(ScheduleRemoveButton, &QPushButton::clicked, this, &AgencyMaintTabs::RemoveWorkSchedule);
    connect(ScheduleListButton, &QPushButton::clicked, this, &AgencyMaintTabs::ScheduleListButton_Click);
    connect(Command1, &QPushButton::clicked, this, &AgencyMaintTabs::Command1_Click);
    return gridPage(options, ScheduleGrid, {ScheduleUpdateButton, ScheduleRemoveButton, ScheduleListButton, Command1}, page);
}

QWidget* AgencyMaintTabs::buildCriteria()
{
    auto* page = new QWidget(c_.SSIndexTab1);
    chkAdultsAccepted = check("Adults Accepted", "chkAdultsAccepted", page);
    chkJuvenilesAccepted = check("Juveniles Accepted", "chkJuvenilesAccepted", page);
    chkMalesAccepted = check("Males Accepted", "chkMalesAccepted", page);
    chkFemalesAccepted = check("Females Accepted", "chkFemalesAccepted", page);
    chkNoDrugOffenders = check("No Drug Offenders", "chkNoDrugOffenders", page);
    chkNoSexOffenders = check("No Sex Offenders", "chkNoSexOffenders", page);
    chkNoViolentOffenders = check("No Violent Offenders", "chkNoViolentOffenders", page);
    chkNoTheftOffenders = check("No Theft Offenders", "chkNoTheftOffenders", page);
    chkOnBusRoute = check("Agency On Bus Route", "chkOnBusRoute", page);
    Text7 = new QPlainTextEdit(page);
    Text7->setObjectName(QStringLiteral("Text7"));
    cmdRebuild = core::MakeButton(page, "Rebuild DisQ", QStringLiteral("cmdRebuild"));
    // Rebuilding is the window's work; the page only passes the click on.
    connect(cmdRebuild, &QPushButton::clicked, this, [this] { c_.rebuildDisqualifications(); });
    auto* layout = new QGridLayout(page);
    QCheckBox* left[] = {chkAdultsAccepted, chkJuvenilesAccepted, chkMalesAccepted, chkFemalesAccepted, chkOnBusRoute};
    QCheckBox* right[] = {chkNoDrugOffenders, chkNoSexOffenders, chkNoViolentOffenders, chkNoTheftOffenders};
    for (int i = 0; i < 5; ++i)
        layout->addWidget(left[i], i, 0);
    for (int i = 0; i < 4; ++i)
        layout->addWidget(right[i], i, 1);
    // The left column has five check boxes and the right one four, so the button takes the free
    // cell at row 4. The criteria box spans rows 1 to 4 beside them.
    layout->addWidget(cmdRebuild, 4, 1, Qt::AlignLeft);
    layout->addWidget(new QLabel(QStringLiteral("Special Criteria:"), page), 0, 2);
    layout->addWidget(Text7, 1, 2, 4, 1);
    layout->setColumnStretch(2, 1);
    return page;
}

void AgencyMaintTabs::setUpSources()
{
    const QString& cs = core::session().MainConnectionString;
    // The four sources start with a query for ID -1, which supplies the fields without asking for
    // an agency's rows. The refresh methods put in the real query once an agency is known.
    core::SetupDataControl(adoBlacklist, cs,
                           QStringLiteral("SELECT Blacklist.*, Clients.[First Name], Clients.[Last Name] FROM Blacklist "
                                          "INNER JOIN Clients ON Blacklist.Client_ID = Clients.[ID] WHERE Blacklist.ID = -1"),
                           ui::DataSource::adUseClient, 25);
    core::SetupDataControl(
        adoSkills, cs,
        QStringLiteral("SELECT [Agency/Skills Cross Reference].*, Skills.Description FROM [Agency/Skills Cross Reference] "
                       "INNER JOIN [Skills] ON [Agency/Skills Cross Reference].[Skill ID] = [Skills].[ID] "
                       "WHERE [Agency/Skills Cross Reference].ID = -1"),
        ui::DataSource::adUseClient, 25);
    core::SetupDataControl(
        adoSchedules, cs,
        QStringLiteral("SELECT [Work Schedules].*, Clients.[First Name], Clients.[Last Name] FROM [Work Schedules] "
                       "INNER JOIN [Clients] ON [Work Schedules].[Client ID] = [Clients].[ID] WHERE [Work Schedules].ID = -1"),
        ui::DataSource::adUseClient, 25);
    core::SetupDataControl(adoProjects, cs, QStringLiteral("SELECT * FROM [Special Projects] WHERE ID = -1"),
                           ui::DataSource::adUseClient, 25);
    dgBlacklist->setDataSource(&adoBlacklist);
    dgBlacklist->setColumns(columns({{"ID", "ID"},
                                     {"Client_ID", "Client_ID"},
                                     {"First Name", "First Name"},
                                     {"Last Name", "Last Name"},
                                     {"Notes", "Notes"},
                                     {"Date_Created", "Date_Created"},
                                     {"Created_By", "Created_By"},
                                     {"Last_Updated", "Last_Updated"},
                                     {"Updated_By", "Updated_By"}}));
    grdSkills->setDataSource(&adoSkills);
    grdSkills->setColumns(columns({{"ID", "ID"},
                                   {"Description", "Skill"},
                                   {"Notes", "Notes"},
                                   {"Created By", "Created By"},
                                   {"Date Created", "Date Created"},
                                   {"Last Updated", "Last Updated"},
                                   {"Updated By", "Updated By"}}));
    ScheduleGrid->setDataSource(&adoSchedules);
    QList<ui::GridColumn> schedule = columns({{"ID", "ID"},
                                              {"Case ID", "Case ID"},
                                              {"First Name", "First Name"},
                                              {"Last Name", "Last Name"},
                                              {"Supervisor", "Supervisor"},
                                              {"Date Starting", "Date Starting"},
                                              {"Date Ending", "Date Ending"},
                                              {"Starting Time", "Starting Time"},
                                              {"Ending Time", "Ending Time"},
                                              {"Total Hours", "Total Hours"},
                                              {"Completed", "Completed"},
                                              {"Day", "Day"},
                                              {"Date Created", "Date Created"},
                                              {"Created By", "Created By"},
                                              {"Last Updated", "Last Updated"},
                                              {"Updated By", "Updated By"}});
    // Index 10 is Completed, counting from ID as 0. Inserting a column before it would move the
    // Yes/No display to another field.
    schedule[10].yesNo(QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Not Set"));
    ScheduleGrid->setColumns(schedule);
    // Just the SQL text is taken from the query built for agency 0; the real agency is given at
    // each refresh. The two buttons handed over are those that act on an existing row, so New is
    // left out.
    skills_ = new core::ChildGrid(grdSkills, adoSkills, AgencySkillsQuery(0).sql, {cmdSkills[1], cmdSkills[2]}, this);
    // Starts with no query because the SQL depends on the chosen option; RefreshScheduleGrid must
    // set it before the first refresh.
    schedules_ = new core::ChildGrid(ScheduleGrid, adoSchedules, QString(), {ScheduleUpdateButton, ScheduleRemoveButton}, this);
    // The error number decides whether the source's own error display is cancelled, by the same
    // rule for all four sources.
    for (ui::DataSource* s : {&adoBlacklist, &adoSkills, &adoSchedules, &adoProjects})
        connect(s, &ui::DataSource::error, this,
                [](int number, const QString&, bool* cancelDisplay) { *cancelDisplay = core::IgnoreDataControlError(number); });
}

void AgencyMaintTabs::bindGridKeys()
{
    // The three commands go in the order new, update, remove, and call the same methods as the
    // buttons, so keyboard and mouse behave alike.
    core::SetGridCommands(dgBlacklist, {[this] { NewDisqualification(); }, [this] { UpdateDisqualification(); },
                                        [this] { RemoveDisqualification(); }});
    core::SetGridCommands(grdSkills, {[this] { NewSkill(); }, [this] { UpdateSkill(); }, [this] { RemoveSkill(); }});
    // A schedule belongs to a case, so the new command explains this in place of opening a window.
    core::SetGridCommands(ScheduleGrid, {[] { ui::MsgBox(QStringLiteral("You can add work schedules only under a case."), ui::vbInformation); },
                                         [this] { OpenWorkSchedule(); }, [this] { RemoveWorkSchedule(); }});
}

bool AgencyMaintTabs::eventFilter(QObject* watched, QEvent* event)
{
    // Only tagged controls have this filter, so the property is there to read. Focus within the
    // tab already in front sets the same index, which sends no change signal and causes no new
    // query.
    if (event->type() == QEvent::FocusIn)
        c_.SSIndexTab1->setCurrentIndex(watched->property("agencyTab").toInt());
    return QObject::eventFilter(watched, event);
}

// Refreshes only through the change of tab: if this one is already in front, nothing is queried,
// and RefreshCurrentTab has to be called for that.
void AgencyMaintTabs::showTab(Tab tab) { c_.SSIndexTab1->setCurrentIndex(int(tab)); }

void AgencyMaintTabs::RefreshCurrentTab()
{
    // Directions, Hours, Notes and Worker Criteria have no list to query and fall through to the
    // default.
    switch (c_.SSIndexTab1->currentIndex()) {
    case Disqualified:
        RefreshDisqualifiedClients();
        break;
    case Projects:
        RefreshProjects();
        break;
    case Skills:
        RefreshAgencySkills();
        break;
    case Schedules:
        RefreshScheduleGrid();
        break;
    default:
        break;
    }
}

void AgencyMaintTabs::RefreshDisqualifiedClients()
{
    ui::WaitCursor hourglass;
    // State and counties come from the boxes as they stand, so the list follows edits that have
    // not been saved yet.
    const Query q = DisqualifiedClientsQuery(c_.agencyId(), chkManual->isChecked(), boxes_.Text11->text(),
                                             boxes_.dcCounty->currentText(), boxes_.dcAltCounty1->currentText());
    core::RefreshDataControl(adoBlacklist, q.sql, q.params);
}

void AgencyMaintTabs::RefreshProjects()
{
    core::RefreshDataControl(adoProjects, QStringLiteral("SELECT * FROM [Special Projects] WHERE [Agency ID] = ?"),
                             {db::Value(c_.agencyId())});
}

void AgencyMaintTabs::RefreshAgencySkills()
{
    ui::WaitCursor hourglass;
    const bool skills = core::SkillsExist();
    // Hiding keeps the tab's index, so Work Schedules and Worker Criteria still match their Tab
    // values. The tab is shown again by a later call that finds skills.
    c_.SSIndexTab1->setTabVisible(Skills, skills);
    if (skills)
        skills_->refresh(c_.agencyId());
}

int AgencyMaintTabs::scheduleOption() const
{
    for (int i = 0; i < 3; ++i)
        if (optSchedule[i]->isChecked())
            return i;
    // With no button checked the answer is 0, the same as Active.
    return 0;
}

void AgencyMaintTabs::RefreshScheduleGrid()
{
    const Query q = AgencySchedulesQuery(c_.agencyId(), ScheduleFilter(scheduleOption()));
    // The query is set again on every refresh because the option may have changed since the last
    // one.
    schedules_->setQuery(q.sql);
    schedules_->refresh(c_.agencyId());
    // With no schedules in the grid there is nothing to print, so the button goes off.
    Command1->setEnabled(schedules_->hasRows());
}

void AgencyMaintTabs::NewDisqualification()
{
    const core::DetailWindowRef& entry = agencyWindowHooks().disqualificationEntry;
    if (!entry)
        return;
    // `blacklistRow_` is shared by the new, update and remove commands. The client is passed as 0
    // because a new entry has none yet, while the agency is already fixed.
    core::ShowDetail(entry, dgBlacklist,
                     core::OpenRequest::newRecord().with(core::Parent::AgencyID, c_.agencyId()).with(core::Parent::ClientID, 0),
                     blacklistRow_, true);
}

void AgencyMaintTabs::UpdateDisqualification()
{
    const core::DetailWindowRef& entry = agencyWindowHooks().disqualificationEntry;
    // The source must be open before its records are counted, so the order of the two tests
    // matters. An empty list gives the message even when the entry window is not registered.
    const bool rows = adoBlacklist.isOpen() && adoBlacklist.RecordCount() > 0;
    if (!rows) {
        core::ShowNoRecordsMessage();
        return;
    }
    if (!entry)
        return;
    // Columns 0 and 1 are the entry's ID and its Client_ID, as ordered in setUpSources; the row
    // test above ensures there is an entry to read them from.
    core::ShowDetail(entry, dgBlacklist,
                     core::OpenRequest::record(ui::CurrentValue(*dgBlacklist, 0).toInt())
                         .with(core::Parent::ClientID, ui::CurrentValue(*dgBlacklist, 1).toInt())
                         .with(core::Parent::AgencyID, c_.agencyId()),
                     blacklistRow_, true);
}

void AgencyMaintTabs::RemoveDisqualification()
{
    disqualifications::RemoveDisqualificationEntry(*dgBlacklist, adoBlacklist, blacklistRow_);
}

void AgencyMaintTabs::NewSkill()
{
    // `true` asks for a new record, and the agency goes along as its parent.
    skills_->open(core::windowRef<frmAgencySkillMaint>(), true,
                  core::OpenRequest().with(core::Parent::AgencyID, c_.agencyId()).with(core::Parent::SkillID, 0));
}

void AgencyMaintTabs::UpdateSkill()
{
    skills_->open(core::windowRef<frmAgencySkillMaint>(), false,
                  core::OpenRequest().with(core::Parent::AgencyID, c_.agencyId()).with(core::Parent::SkillID, 0));
}

void AgencyMaintTabs::RemoveSkill() { skills_->remove(AgencySkillRemovalSteps()); }

void AgencyMaintTabs::OpenWorkSchedule()
{
    const core::DetailWindowRef& window = agencyWindowHooks().workSchedule;
    // Tested before the window is opened because the case is read from the grid's current row.
    if (!schedules_->hasRows()) {
        core::ShowNoRecordsMessage();
        return;
    }
    // The parent passed is the case in column 1, not the agency, since schedules are kept under
    // cases.
    if (window)
        schedules_->open(window, false,
                         core::OpenRequest().with(core::Parent::CaseID, ui::CurrentValue(*ScheduleGrid, 1).toInt()));
}

void AgencyMaintTabs::RemoveWorkSchedule()
{
    ui::WaitCursor hourglass;
    // Removing the last schedule leaves the grid empty, so the print button is set again; when
    // nothing was removed it stays as it is.
    if (schedules_->remove(WorkScheduleRemovalSteps()))
        Command1->setEnabled(schedules_->hasRows());
}

void AgencyMaintTabs::cmdPrint_Click()
{
    // The agency is noted before the save and reload, so the report is asked for the record that
    // was on screen when the button was pressed. A failed save ends here, and no report is shown.
    const int id = c_.agencyId();
    if (!c_.saveAndReload())
        return;
    if (const auto& show = agencyWindowHooks().showReport) {
        ui::WaitCursor hourglass;
        show(reports::AgencyDirectionsRequest(id));
    }
}

void AgencyMaintTabs::Command1_Click()
{
    if (const auto& show = agencyWindowHooks().showReport) {
        ui::WaitCursor hourglass;
        // Prints what is stored, without saving the window first. The option is the one that
        // filters the grid, so both cover the same choice of schedules.
        show(reports::AgencyWorkersRequest(c_.agencyId(), reports::ScheduleOption(scheduleOption())));
    }
}

void AgencyMaintTabs::ScheduleListButton_Click()
{
    // ID, name and e-mail are taken before the save and reload, so the request does not depend on
    // what the boxes hold afterwards. The option is read after it, when the request is built.
    const int id = c_.agencyId();
    const QString name = boxes_.Text8->text();
    const QString email = boxes_.Text6->text();
    if (!c_.saveAndReload())
        return;
    if (const auto& show = agencyWindowHooks().showReport) {
        ui::WaitCursor hourglass;
        show(reports::AgencyWorkersListingRequest(id, name, reports::ScheduleOption(scheduleOption()), email,
                                                  platform::clock().now()));
    }
}

} // namespace agencies
