#include "core/Openers.h"

#include "core/Connections.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QAbstractItemView>

namespace core::detail {

namespace {

int currentRowOf(QAbstractItemView* grid)
{
    if (!grid || !grid->currentIndex().isValid())
        return -1;
    return grid->currentIndex().row();
}

} // namespace

std::int32_t gridRowId(QAbstractItemView* grid)
{
    const int r = currentRowOf(grid);
    if (r < 0 || !grid->model())
        return 0;
    return grid->model()->index(r, 0).data(Qt::DisplayRole).toString().trimmed().toInt();
}

void openDetail(const DetailWindow& window, QAbstractItemView* grid, bool addMode, std::int32_t recordId,
                const Parents& parents, int& row, bool hasRows)
{
    if (window.loaded()) {
        ui::MsgBox(QStringLiteral("That window is already open with another record."), ui::vbOKOnly | ui::vbInformation);
        return;
    }
    row = currentRowOf(grid);
    if (!addMode && !hasRows) {
        ui::MsgBox(QStringLiteral("There are no records for which to display detail."), ui::vbOKOnly);
        return;
    }
    ui::WaitCursor hourglass;
    ui::Form& f = window.load();
    f.setProperty("DataID", addMode ? -1 : recordId);
    for (const auto& [name, id] : parents)
        f.setProperty(name, id);
    f.setProperty("AddMode", addMode);
    f.show();
    f.activateWindow();
}

std::optional<bool> clientTypesExist()
{
    db::Connection c;
    if (!OpenConnection(c, session().MainConnectionString))
        return std::nullopt;
    db::Recordset rs;
    std::optional<bool> exist;
    try {
        rs.Open(QStringLiteral("SELECT [ID] FROM [Client Types]"), c, db::CursorType::Keyset, db::LockType::ReadOnly);
        exist = !rs.Eof();
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Error ") + QString::number(e.number()) + QStringLiteral("\r\r") + e.description(),
                   ui::vbOKOnly | ui::vbCritical);
    }
    CloseRecordset(rs);
    CloseConnection(c);
    return exist;
}

void ShowNoClientTypesMessage()
{
    ui::MsgBox(QStringLiteral("You must first set up your client types."), ui::vbOKOnly | ui::vbInformation);
}

void showWindow(const DetailWindow& window)
{
    ui::WaitCursor hourglass;
    ui::bringToFront(window.load());
}

bool listHasRows(const ui::DataSource& list) { return list.isOpen() && list.RecordCount() >= 1; }

} // namespace core::detail
