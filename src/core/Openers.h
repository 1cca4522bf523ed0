#pragma once
// The detail-window openers. Each window class has one instance: a request
// while a window of the class is loaded, whatever record it shows, is
// refused with "That window is already open with another record.".
// Otherwise the opener stores the grid's current row in the caller's
// variable, loads the window, sets its properties by name (DataID first,
// then the parent IDs, AddMode last; DataID -1 for a new record) and shows
// it modeless under the hourglass. The window reads them when it is first
// activated. An existing record on a list without rows is refused with
// "There are no records for which to display detail.".
//
// The window class is the template argument: ShowGridRowDetail<frmClientMaint>(...).
#include "platform/ui/FormRegistry.h"

#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

class QAbstractItemView;

namespace ui { class DataSource; }

namespace core {

namespace detail {

struct DetailWindow {
    std::function<ui::Form*()> loaded; // the loaded window of the class, or null
    std::function<ui::Form&()> load;   // loads one (hidden)
};

template <class F>
DetailWindow detailWindow()
{
    return {[] { return static_cast<ui::Form*>(ui::findForm<F>()); }, []() -> ui::Form& { return ui::form<F>(); }};
}

using Parents = std::vector<std::pair<const char*, std::int32_t>>;

void openDetail(const DetailWindow& window, QAbstractItemView* grid, bool addMode, std::int32_t recordId,
                const Parents& parents, int& row, bool hasRows);

// The ID in the first column of the grid's current row (0 when none).
std::int32_t gridRowId(QAbstractItemView* grid);

// Whether [Client Types] has a row; nothing when the database could not be
// opened (OpenConnection has said why).
std::optional<bool> clientTypesExist();
// "You must first set up your client types."
void ShowNoClientTypesMessage();
// Loads the window (or takes the loaded one) and shows it, under the hourglass.
void showWindow(const DetailWindow& window);
bool listHasRows(const ui::DataSource& list);

} // namespace detail

// The 22 detail windows opened from their list windows (DataID, AddMode).
template <class F>
void ShowGridRowDetail(QAbstractItemView* grid, bool addMode, std::int32_t recordId, int& row, bool hasRows)
{
    detail::openDetail(detail::detailWindow<F>(), grid, addMode, recordId, {}, row, hasRows);
}

// The waiting-list entry from the main window's grid (DataID, AddMode).
template <class F>
void ShowMenuGridRowDetail(QAbstractItemView* grid, bool addMode, std::int32_t recordId, int& row, bool hasRows)
{
    detail::openDetail(detail::detailWindow<F>(), grid, addMode, recordId, {}, row, hasRows);
}

// DataID, OrderID, AddMode.
template <class F>
void ShowOrderItemDetail(QAbstractItemView* grid, bool addMode, std::int32_t recordId, std::int32_t orderId, int& row,
                         bool hasRows)
{
    detail::openDetail(detail::detailWindow<F>(), grid, addMode, recordId, {{"OrderID", orderId}}, row, hasRows);
}

// DataID, ClientID, SkillID, AddMode.
template <class F>
void ShowClientSkillDetail(QAbstractItemView* grid, bool addMode, std::int32_t recordId, std::int32_t clientId,
                           std::int32_t skillId, int& row, bool hasRows)
{
    detail::openDetail(detail::detailWindow<F>(), grid, addMode, recordId, {{"ClientID", clientId}, {"SkillID", skillId}},
                       row, hasRows);
}

// DataID, ClientID, AgencyID, AddMode.
template <class F>
void ShowDisqualificationDetail(QAbstractItemView* grid, bool addMode, std::int32_t recordId, std::int32_t clientId,
                                std::int32_t agencyId, int& row, bool hasRows)
{
    detail::openDetail(detail::detailWindow<F>(), grid, addMode, recordId, {{"ClientID", clientId}, {"AgencyID", agencyId}},
                       row, hasRows);
}

// DataID, ClientID, AddMode (criminal history entries and cases).
template <class F>
void ShowClientItemDetail(QAbstractItemView* grid, bool addMode, std::int32_t recordId, std::int32_t clientId, int& row,
                          bool hasRows)
{
    detail::openDetail(detail::detailWindow<F>(), grid, addMode, recordId, {{"ClientID", clientId}}, row, hasRows);
}

// DataID, CaseID, AddMode (work schedules).
template <class F>
void ShowScheduleDetail(QAbstractItemView* grid, bool addMode, std::int32_t recordId, std::int32_t caseId, int& row,
                        bool hasRows)
{
    detail::openDetail(detail::detailWindow<F>(), grid, addMode, recordId, {{"CaseID", caseId}}, row, hasRows);
}

// DataID, CaseID, AddMode (payments, case codes, restitution orders).
template <class F>
void ShowCaseItemDetail(QAbstractItemView* grid, bool addMode, std::int32_t recordId, std::int32_t caseId, int& row,
                        bool hasRows)
{
    detail::openDetail(detail::detailWindow<F>(), grid, addMode, recordId, {{"CaseID", caseId}}, row, hasRows);
}

// DataID, AgencyID, SkillID, AddMode.
template <class F>
void ShowAgencySkillDetail(QAbstractItemView* grid, bool addMode, std::int32_t recordId, std::int32_t agencyId,
                           std::int32_t skillId, int& row, bool hasRows)
{
    detail::openDetail(detail::detailWindow<F>(), grid, addMode, recordId, {{"AgencyID", agencyId}, {"SkillID", skillId}},
                       row, hasRows);
}

// DataID, UserID, WorkstationID, AddMode (a session row). Refuses an open
// window like the others: setting a new record on an open one would leave
// the lock it took on the first.
template <class F>
void ShowAccessDetail(QAbstractItemView* grid, bool addMode, std::int32_t recordId, std::int32_t userId,
                      std::int32_t workstationId, int& row, bool hasRows)
{
    detail::openDetail(detail::detailWindow<F>(), grid, addMode, recordId,
                       {{"UserID", userId}, {"WorkstationID", workstationId}}, row, hasRows);
}

// The agency skill of the grid's current row (its ID from the first
// column); an empty list is refused.
template <class F>
void ShowAgencySkillFromGrid(QAbstractItemView* grid, std::int32_t agencyId, std::int32_t skillId, int& row, bool hasRows)
{
    ShowAgencySkillDetail<F>(grid, false, hasRows ? detail::gridRowId(grid) : 0, agencyId, skillId, row, hasRows);
}

// A new agency skill for the agency and skill given.
template <class F>
void ShowNewAgencySkill(QAbstractItemView* grid, std::int32_t agencyId, std::int32_t skillId, int& row)
{
    ShowAgencySkillDetail<F>(grid, true, -1, agencyId, skillId, row, true);
}

// A new client (ClientMaint in add mode), once the client types are set up;
// without any, "You must first set up your client types." and the client
// type list (ClientTypeList) instead.
template <class ClientMaint, class ClientTypeList>
void ShowNewClientForm(QAbstractItemView* grid, const ui::DataSource& clientList, int& row)
{
    const std::optional<bool> haveTypes = detail::clientTypesExist();
    if (!haveTypes)
        return;
    if (!*haveTypes) {
        detail::ShowNoClientTypesMessage();
        detail::showWindow(detail::detailWindow<ClientTypeList>());
        return;
    }
    ShowGridRowDetail<ClientMaint>(grid, true, -1, row, detail::listHasRows(clientList));
}

} // namespace core
