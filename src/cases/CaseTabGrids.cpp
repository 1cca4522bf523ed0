/*
 * Ties the five grids of the case window's tabs to their queries, columns and buttons, and loads
 * just the grid of the tab shown. The constructor builds a child grid and an empty data source per
 * tab, then leaves the steps that need real widgets to whenGridMade, which runs them at once or
 * when the page is made. Choosing a tab queues one LoadCaseTabGrid, which reads the rows of the
 * current case. CaseTabQuery serves both the grids and shownGridKeysRead, so both ask for the same
 * rows. Notes has a page but no grid, so the lookups give nothing for it.
 */
#include "cases/CaseTabGrids.h"

#include "cases/CaseHooks.h"
#include "core/DataControls.h"
#include "core/LazyPage.h"
#include "core/Session.h"
#include "platform/ui/DataGrid.h"
#include "platform/ui/KeysetQuery.h"
#include "platform/ui/MousePointer.h"

#include <QEvent>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>

namespace cases {

namespace {

using C = ui::GridColumn;

// Twips of the system's grids as pixels.
constexpr int px(int twips) { return twips / 15; }

// Widths are in twips and px divides by 15: 2040 becomes 136 pixels, 1740 becomes 116. The
// payments list these four fields themselves, in another order.
QList<C> auditColumns(int created = 2040, int createdBy = 1740, int updated = 2040, int updatedBy = 1740)
{
    return {C(QStringLiteral("Date Created"), QStringLiteral("Date Created"), px(created)),
            C(QStringLiteral("Created By"), QStringLiteral("Created By"), px(createdBy)),
            C(QStringLiteral("Last Updated"), QStringLiteral("Last Updated"), px(updated)),
            C(QStringLiteral("Updated By"), QStringLiteral("Updated By"), px(updatedBy))};
}

// The columns of a tab's grid.
QList<C> tabColumns(int tab)
{
    // The first text of each column is the field it reads and must match a field or alias of
    // CaseTabQuery for the same tab; the second is the heading.
    switch (tab) {
    case CaseTabControls::Dates:
        return QList<C>{C(QStringLiteral("ID"), QStringLiteral("ID"), 2),
                        C(QStringLiteral("Prompt"), QStringLiteral("Type"), px(1335)),
                        C(QStringLiteral("Date"), QStringLiteral("Date"), px(1125)),
                        C(QStringLiteral("Code"), QStringLiteral("Code"), px(615)),
                        C(QStringLiteral("Notes"), QStringLiteral("Notes"), px(2895))}
               + auditColumns();
    case CaseTabControls::DocumentHistory:
        return QList<C>{C(QStringLiteral("ID"), QStringLiteral("ID"), px(915)),
                        C(QStringLiteral("BigDescription"), QStringLiteral("Description"), px(2100)),
                        C(QStringLiteral("Date_Generated"), QStringLiteral("Date_Generated"), px(2025)),
                        C(QStringLiteral("Generated_By"), QStringLiteral("Generated_By"), px(1740))};
    case CaseTabControls::FeePayments:
        return QList<C>{C(QStringLiteral("ID"), QStringLiteral("ID"), 2),
                        C(QStringLiteral("Payment Amount"), QStringLiteral("Amount"), px(1200)).asMoney(),
                        C(QStringLiteral("Payment Date"), QStringLiteral("Date"), px(1155)),
                        C(QStringLiteral("Receipt Number"), QStringLiteral("Receipt #"), px(945)),
                        C(QStringLiteral("Description"), QStringLiteral("Description"), px(2250)),
                        C(QStringLiteral("Notes"), QStringLiteral("Notes"), px(4740)),
                        C(QStringLiteral("Created By"), QStringLiteral("Created By"), px(1740)),
                        C(QStringLiteral("Date Created"), QStringLiteral("Date Created"), px(2130)),
                        C(QStringLiteral("Last Updated"), QStringLiteral("Last Updated"), px(2160)),
                        C(QStringLiteral("Updated By"), QStringLiteral("Updated By"), px(1740))};
    case CaseTabControls::Restitutions:
        // GeneralDescription is the type's text and Description the order's own; the alias in the
        // query keeps the two apart.
        return QList<C>{C(QStringLiteral("ID"), QStringLiteral("ID"), px(90)),
                        C(QStringLiteral("GeneralDescription"), QStringLiteral("Type"), px(1845)),
                        C(QStringLiteral("Description"), QStringLiteral("Description"), px(1740)),
                        C(QStringLiteral("Total"), QStringLiteral("Total"), px(1215)).asMoney(),
                        C(QStringLiteral("Paid"), QStringLiteral("Paid"), px(1380)).asMoney()}
               + auditColumns(1740, 1740, 1740, 1740);
    case CaseTabControls::WorkSchedules:
        return QList<C>{C(QStringLiteral("ID"), QStringLiteral("ID"), 4),
                        C(QStringLiteral("Name"), QStringLiteral("Agency"), px(2460)),
                        C(QStringLiteral("Supervisor"), QStringLiteral("Supervisor"), px(1740)),
                        C(QStringLiteral("Completed"), QStringLiteral("Comp?"), px(705))
                            .yesNo(QStringLiteral("Yes"), QStringLiteral("No"), QStringLiteral("Unknown")),
                        C(QStringLiteral("Total Hours"), QStringLiteral("Total Hrs"), px(855)),
                        C(QStringLiteral("Total_Minutes"), QStringLiteral("Mins"), px(480)),
                        C(QStringLiteral("Date Starting"), QStringLiteral("Start Date"), px(1080)),
                        C(QStringLiteral("Date Ending"), QStringLiteral("End Date"), px(1050)),
                        C(QStringLiteral("Starting Time"), QStringLiteral("Start Time"), px(930)),
                        C(QStringLiteral("Ending Time"), QStringLiteral("End Time"), px(960)),
                        C(QStringLiteral("Occurance"), QStringLiteral("Occ #"), px(690)),
                        C(QStringLiteral("Day"), QStringLiteral("Day"), px(1455)),
                        C(QStringLiteral("Notes"), QStringLiteral("Notes"), px(2625))}
               + auditColumns(2055, 1740, 1980, 1740);
    default:
        return {};
    }
}

} // namespace

QString CaseTabQuery(int tab)
{
    // Each query has a single question mark, bound to the case's ID when the grid is refreshed or
    // its keys are read ahead.
    switch (tab) {
    case CaseTabControls::Dates:
        // The left join keeps a date whose notice type is missing; its Prompt is then Null and
        // NULLS FIRST puts it at the top.
        return QStringLiteral(
            "SELECT [Notice Types].Prompt, [Case Notice Dates].* FROM [Case Notice Dates] LEFT JOIN [Notice Types] ON "
            "[Case Notice Dates].[Notice Type ID] = [Notice Types].ID WHERE [Case ID] = ? "
            "ORDER BY [Notice Types].Prompt NULLS FIRST");
    case CaseTabControls::DocumentHistory:
        // Newest first, with entries that have no date at the end.
        return QStringLiteral(
            "SELECT Case_Document_Types.Description as BigDescription, Case_Document_Log.* FROM Case_Document_Log LEFT JOIN "
            "Case_Document_Types ON Case_Document_Log.Case_Document_Type_ID = Case_Document_Types.ID WHERE Case_ID = ? "
            "ORDER BY Date_Generated DESC NULLS LAST");
    case CaseTabControls::FeePayments:
        return QStringLiteral("SELECT * FROM [Payments Received] WHERE [Case ID] = ? ORDER BY [Payment Date] DESC NULLS LAST");
    case CaseTabControls::Restitutions:
        // Ordered by amount, smallest first, with orders that have no total before them.
        return QStringLiteral(
            "SELECT [Restitution Types].Description AS GeneralDescription, [Restitution Orders].* FROM [Restitution Orders] "
            "LEFT JOIN [Restitution Types] ON [Restitution Orders].[Type ID] = [Restitution Types].[ID] "
            "WHERE [Restitution Orders].[Case ID] = ? ORDER BY [Total] NULLS FIRST");
    case CaseTabControls::WorkSchedules:
        return QStringLiteral("SELECT Agencies.Name, [Work Schedules].* FROM [Work Schedules] LEFT JOIN [Agencies] ON "
                              "[Work Schedules].[Agency ID] = [Agencies].[ID] WHERE [Case ID] = ? ORDER BY "
                              "[Work Schedules].[Occurance] NULLS FIRST");
    default:
        return QString();
    }
}

CaseTabGrids::CaseTabGrids(const CaseTabControls& tabs, Steps steps) : c_(tabs), steps_(std::move(steps))
{
    // Each child grid is given a function that makes its grid, not the grid, so a page stays
    // unmade until something needs it.
    notices_ = new core::ChildGrid(madeGrid(CaseTabControls::Dates), adoNotices, CaseTabQuery(CaseTabControls::Dates), {}, this);
    documents_ = new core::ChildGrid(madeGrid(CaseTabControls::DocumentHistory), adoDocHistory,
                                     CaseTabQuery(CaseTabControls::DocumentHistory), {}, this);
    payments_ = new core::ChildGrid(madeGrid(CaseTabControls::FeePayments), adoPayments,
                                    CaseTabQuery(CaseTabControls::FeePayments), {}, this);
    restitution_ = new core::ChildGrid(madeGrid(CaseTabControls::Restitutions), adoRestitution,
                                       CaseTabQuery(CaseTabControls::Restitutions), {}, this);
    schedules_ = new core::ChildGrid(madeGrid(CaseTabControls::WorkSchedules), adoSchedules,
                                     CaseTabQuery(CaseTabControls::WorkSchedules), {}, this);
    // The entries hold the child grids' pointers and so come after them. The last text asks for ID
    // -1: it gives the data source its columns before a case is loaded, without reading a case's
    // rows. Its select list has to follow CaseTabQuery, or the columns set below would not find
    // their fields.
    tabs_ = {
        {CaseTabControls::Dates, notices_, &adoNotices,
         QStringLiteral(
             "SELECT [Notice Types].Prompt, [Case Notice Dates].* FROM [Case Notice Dates] LEFT JOIN [Notice Types] ON "
             "[Case Notice Dates].[Notice Type ID] = [Notice Types].ID WHERE [Case Notice Dates].ID = -1")},
        {CaseTabControls::DocumentHistory, documents_, &adoDocHistory,
         QStringLiteral(
             "SELECT Case_Document_Types.Description as BigDescription, Case_Document_Log.* FROM Case_Document_Log LEFT JOIN "
             "Case_Document_Types ON Case_Document_Log.Case_Document_Type_ID = Case_Document_Types.ID WHERE "
             "Case_Document_Log.ID = -1")},
        {CaseTabControls::FeePayments, payments_, &adoPayments,
         QStringLiteral("SELECT * FROM [Payments Received] WHERE [ID] = -1")},
        {CaseTabControls::Restitutions, restitution_, &adoRestitution,
         QStringLiteral(
             "SELECT [Restitution Types].Description AS GeneralDescription, [Restitution Orders].* FROM [Restitution Orders] "
             "LEFT JOIN [Restitution Types] ON [Restitution Orders].[Type ID] = [Restitution Types].[ID] WHERE "
             "[Restitution Orders].[ID] = -1")},
        {CaseTabControls::WorkSchedules, schedules_, &adoSchedules,
         QStringLiteral("SELECT Agencies.Name, [Work Schedules].* FROM [Work Schedules] LEFT JOIN [Agencies] ON "
                        "[Work Schedules].[Agency ID] = [Agencies].[ID] WHERE [Case ID] = -1")},
    };
    for (const Tab& tab : tabs_) {
        core::SetupListControl(*tab.source, core::ControlDatabase::Main, tab.emptySql, this);
        // index and source are copied because the step may run long after this loop has ended.
        whenGridMade(tab.index, [this, index = tab.index, source = tab.source] {
            ui::DataGrid* grid = gridOf(index);
            grid->setDataSource(source);
            grid->installEventFilter(this);
            grid->setColumns(tabColumns(index));
        });
    }

    // the Update and Remove buttons follow the rows from when they are made
    // (an Update whose window is not there stays disabled), the letter too
    const CaseWindowHooks& hooks = caseWindowHooks();
    whenGridMade(CaseTabControls::Dates, [this] { notices_->setButtons({c_.cmdNotices[1], c_.cmdNotices[2]}); });
    // Null stands for no Update button: a log entry can be removed from this tab but not opened.
    whenGridMade(CaseTabControls::DocumentHistory, [this] { documents_->setButtons({nullptr, c_.cmdDocHistory[2]}); });
    // The hook is tested now, not when the page is made: a payment window registered after this
    // object was built leaves the Update button out of those that follow the rows.
    whenGridMade(CaseTabControls::FeePayments, [this, update = bool(hooks.paymentWindow)] {
        payments_->setButtons({update ? c_.cmdPayment[1] : nullptr, c_.cmdPayment[2]});
    });
    whenGridMade(CaseTabControls::Restitutions, [this, update = bool(hooks.restitutionOrderWindow)] {
        restitution_->setButtons({update ? c_.cmdRestitution[1] : nullptr, c_.cmdRestitution[2]});
    });
    whenGridMade(CaseTabControls::WorkSchedules, [this, update = bool(hooks.scheduleWindow)] {
        schedules_->setButtons({update ? c_.cmdSchedule[1] : nullptr, c_.cmdSchedule[2]});
    });
    // The letter starts disabled; LoadCaseTabGrid enables it once the schedules tab is shown with
    // rows and a letter hook is there.
    buttons_.setEnabled(c_.cmdSchedule[3], false);
    // a page made later takes what the rules said of its controls meanwhile
    for (int tab : {CaseTabControls::DocumentHistory, CaseTabControls::FeePayments, CaseTabControls::Notes,
                    CaseTabControls::Restitutions, CaseTabControls::WorkSchedules})
        whenGridMade(tab, [this] { buttons_.controlsMade(); });

    // a tab chosen in any way (a click, the arrow keys on the tab row,
    // Ctrl+Tab, another tab shown because the current one was hidden) loads
    // its grid, once the change has settled
    connect(c_.SSIndexTab1, &QTabWidget::currentChanged, this, [this](int index) {
        // The index is -1 when no tab is current. While a load is queued further changes are
        // dropped without loss, because LoadCaseTabGrid reads the current tab itself: going from
        // Dates over Notes to Restitutions before the queue runs loads Restitutions once.
        if (index < 0 || !steps_.recordFound() || loadQueued_)
            return;
        loadQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                // Cleared before the load, so a tab change during it can queue another.
                loadQueued_ = false;
                // Asked again, since the record may have gone between queuing and running.
                if (steps_.recordFound())
                    LoadCaseTabGrid();
            },
            Qt::QueuedConnection);
    });
}

std::function<ui::DataGrid*()> CaseTabGrids::madeGrid(int tab) const
{
    return [this, tab] {
        // The page has to be made first: until then gridOf reads a null pointer from the controls.
        if (core::LazyPage* page = c_.lazyPages[tab])
            page->make();
        return gridOf(tab);
    };
}

// Reads the controls afresh at each call, as their pointers may be filled in later; null for Notes
// and for a page not made yet.
ui::DataGrid* CaseTabGrids::gridOf(int tab) const
{
    switch (tab) {
    case CaseTabControls::Dates:
        return c_.grdNotices;
    case CaseTabControls::DocumentHistory:
        return c_.grdDocHistory;
    case CaseTabControls::FeePayments:
        return c_.grdPayments;
    case CaseTabControls::Restitutions:
        return c_.grdRestitution;
    case CaseTabControls::WorkSchedules:
        return c_.grdWorkSchedule;
    default:
        return nullptr;
    }
}

// A null lazy page means the tab was made with the window, so the step runs before this call
// returns. Otherwise it waits, and whatever it captured has to live until then.
void CaseTabGrids::whenGridMade(int tab, std::function<void()> step) const
{
    if (core::LazyPage* page = c_.lazyPages[tab])
        page->whenMade(std::move(step));
    else
        step();
}

void CaseTabGrids::LoadCaseTabGrid()
{
    ui::WaitCursor hourglass;
    const int shown = c_.SSIndexTab1->currentIndex();
    // Only the shown tab is read; the other grids keep the rows they had until their tab is
    // chosen. On Notes no entry matches and nothing is read.
    for (const Tab& tab : tabs_)
        if (tab.index == shown)
            tab.grid->refresh(steps_.caseId());
    // the letter of the chosen schedule
    if (shown == CaseTabControls::WorkSchedules)
        buttons_.setEnabled(c_.cmdSchedule[3], schedules_->hasRows() && bool(caseWindowHooks().createWorkScheduleLetter));
}

// Gives the keys statement of the shown grid, so it can be sent ahead. The case is a parameter,
// not steps_.caseId(), so the caller can name a case that is not the current one.
std::optional<db::ReadAheadStatement> CaseTabGrids::shownGridKeysRead(int caseId) const
{
    const int shown = c_.SSIndexTab1->currentIndex();
    for (const Tab& tab : tabs_) {
        if (tab.index != shown)
            continue;
        // a grid reads its rows' keys first (ui::PagedRows), with the case's ID
        const std::optional<ui::KeysetQuery> plan = ui::planKeysetQuery(CaseTabQuery(shown));
        // Without a plan there is no keys statement to send, and nothing is read ahead.
        if (!plan)
            return std::nullopt;
        return db::ReadAheadStatement{plan->keysSql, {db::Value(caseId)}};
    }
    return std::nullopt;
}

// Hiding the current tab makes Qt choose another, which goes through the currentChanged handler
// and, with a record found, loads that tab's grid.
void CaseTabGrids::setPageVisible(int tab, bool visible) { c_.SSIndexTab1->setTabVisible(tab, visible); }

void CaseTabGrids::SetRestitutionTabVisible(bool visible)
{
    // a hidden tab hides its page; a page is shown only as the chosen one
    // (shown beside the chosen one, under it, its keys would act and its
    // grid be made)
    setPageVisible(CaseTabControls::Restitutions, visible);
}

// Installed on each grid when it is made: its headings are bold while it has the focus.
bool CaseTabGrids::eventFilter(QObject* watched, QEvent* event)
{
    // a grid that is being destroyed loses the focus as a plain QWidget
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        if (auto* grid = qobject_cast<ui::DataGrid*>(watched))
            grid->setHeadingsBold(event->type() == QEvent::FocusIn);
    // The base class returns false, so the grid still gets the event; returning true would keep
    // the focus change from it.
    return QObject::eventFilter(watched, event);
}

} // namespace cases
