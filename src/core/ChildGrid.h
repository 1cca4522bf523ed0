#pragma once
// A tab's grid of the records that belong to the window's record (a client's
// skills, a case's schedules): its data source read with the parent's ID,
// the Update and Remove buttons enabled while it has rows, Open and Add
// through the opener, Remove through the list flow's removal.
//
//   skills_ = new core::ChildGrid(grdSkills, adoSkills, kSkillsSql, {cmdSkills[1], cmdSkills[2]}, this);
//   skills_->refresh(DataID());
//   skills_->open(core::windowRef<frmClientSkillMaint>(), false, request.with(Parent::ClientID, id), &parentSteps_);
//   skills_->remove(skillRemoval);
#include "core/Openers.h"
#include "core/RowRemoval.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>

class QPushButton;

namespace ui {
class DataGrid;
class DataSource;
}

namespace core {

class DetailWindowBase;

class ChildGrid : public QObject {
public:
    // The buttons enabled while the grid has rows (either may be null).
    struct Buttons {
        QPushButton* update = nullptr;
        QPushButton* remove = nullptr;
    };
    // How the window's own record goes along when a sub-record window opens
    // from the grid: `save` saves it first (false: nothing opens), `release`
    // ends its edit so the other window can lock what it needs, and
    // `reactivate` takes it up again when the other window was refused
    // (one of its class is already open).
    struct ParentSteps {
        std::function<bool()> save;
        std::function<void()> release;
        std::function<void()> reactivate;
    };
    // The steps of `window`, whose record is saved before another window
    // opens from it: `save` checks and saves it (false: nothing opens);
    // saved, the window holds it as a record on file (a later Cancel keeps
    // it) and loads it again when next activated, or at once when the other
    // window was refused. Without `save` an editable record is checked and
    // saved (its lock released), and a read-only one let go without saving
    // (a lock it does not hold stays).
    static ParentSteps SaveParentFirst(DetailWindowBase& window, std::function<bool()> save = {});

    // `sql` has one "?", the parent's ID.
    ChildGrid(ui::DataGrid* grid, ui::DataSource& source, QString sql, Buttons buttons, QObject* parent);
    // The same for a grid made when first needed: `grid` makes it (once) and
    // gives it.
    ChildGrid(std::function<ui::DataGrid*()> grid, ui::DataSource& source, QString sql, Buttons buttons, QObject* parent);

    // Buttons given when they are made (on a page made later): they follow
    // the rows read so far at once.
    void setButtons(Buttons buttons);

    void setQuery(const QString& sql) { sql_ = sql; }
    // Reads the rows of `parentId` (hourglass meanwhile); the buttons follow.
    void refresh(std::int32_t parentId);
    // Reads again for the last parent.
    void refresh() { refresh(parentId_); }

    bool hasRows() const;
    // The ID in the first column of the current row.
    std::int32_t currentId() const;
    // The grid row the opener and the removal store.
    int& savedRow() { return savedRow_; }
    ui::DataGrid* grid() const { return grid_(); }

    // The chosen record (addMode false; none: "There are no records for
    // which to display detail.") or a new one in `window`, with the parent
    // IDs of `request`. With `parent`: saved first, released, and
    // re-activated when the window was refused. False when nothing opened.
    bool open(const DetailWindowRef& window, bool addMode, OpenRequest request, const ParentSteps* parent = nullptr);
    // Removes the chosen row by `steps` and reads the grid again, put on
    // the row that took the removed one's place.
    bool remove(const RemoveSteps& steps);

private:
    void buttonsFollowRows();

    std::function<ui::DataGrid*()> grid_;
    ui::DataSource& source_;
    QString sql_;
    Buttons buttons_;
    std::int32_t parentId_ = 0;
    int savedRow_ = 0;
};

} // namespace core
