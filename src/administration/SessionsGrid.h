#pragma once
// The "Access Log" grid of the user and workstation windows: the logon
// sessions of the window's user or workstation, newest first; Space or a
// double-click shows the chosen one in the session window.
#include "core/OpenRequest.h"

#include <QList>
#include <QObject>
#include <QString>

#include <cstdint>

namespace core {
class ChildGrid;
}
namespace ui {
class DataGrid;
class DataSource;
struct GridColumn;
} // namespace ui

namespace administration {

// The time format of the sessions grids and the session window.
inline constexpr const char* kSessionTimeFormat = "M/d/yy h:mm AP";

class SessionsGrid : public QObject {
public:
    // `controlName` and `gridName` name the data control and the grid;
    // `sql` has one "?", the ID of the window's record; `owner` is the
    // request's parent (UserID or WorkstationID) that the session window
    // gets with that ID.
    SessionsGrid(QWidget* window, const QString& controlName, const QString& gridName, const QString& emptySql, QString sql,
                 const QList<ui::GridColumn>& columns, core::Parent owner);

    // The "Access Log" frame that holds the grid.
    QWidget* frame() const { return frame_; }
    ui::DataGrid* grid() const { return grid_; }
    ui::DataSource& source() const { return *source_; }
    // Reads the sessions of the record `id`.
    void refresh(std::int32_t id);
    void refresh();

private:
    void showSession();

    QWidget* frame_;
    ui::DataSource* source_;
    ui::DataGrid* grid_;
    core::ChildGrid* rows_;
    core::Parent owner_;
    std::int32_t ownerId_ = 0;
};

// Shows a session in the session window; an open session window is
// brought forward as it is, showing the session it loaded first.
void ShowAccessDetail(const core::OpenRequest& request, bool hasRows);

} // namespace administration
