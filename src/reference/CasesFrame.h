#pragma once
// The "Cases " frame of the court charge and probation officer windows: an
// "Active Only" box (checked at first), the count of the cases shown, and a
// grid of the record's cases from which a case opens in the case window;
// Insert and Delete there only say that cases are kept under clients.
#include "core/ChildGrid.h"
#include "platform/ui/RecordsetTableModel.h"

#include <QObject>
#include <QString>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QWidget;

namespace ui {
class DataGrid;
class DataSource;
} // namespace ui

namespace reference {

class CasesFrame : public QObject {
public:
    struct Spec {
        QString activeBoxName; // "chkActiveOnly"
        QString emptySql; // finds no case
        std::function<QString(bool openOnly)> sql; // the record's cases ("?" is its ID)
        QList<ui::GridColumn> columns; // the case's ID first, its client's second
        QString countText; // "(There are %1 cases displayed)"
        QString notFromHere[2]; // what Insert and Delete say
        // How the window's record goes along when a case opens (none: it stays as it is).
        const core::ChildGrid::ParentSteps* parentSteps = nullptr;
    };
    CasesFrame(QWidget* window, ui::DataSource& source, Spec spec);

    QGroupBox* frame = nullptr;
    QCheckBox* activeOnly = nullptr;
    QLabel* count = nullptr;
    ui::DataGrid* grid = nullptr;

    // Reads the cases of the record (open ones while "Active Only" is
    // checked) and counts them; without an ID, for the last record again,
    // leaving the count as it was.
    void refresh(std::int32_t recordId);
    void requery();
    bool hasRows() const;
    // The chosen case in the case window (Space and a double-click).
    void openCase();

private:
    ui::DataSource& source_;
    Spec spec_;
    core::ChildGrid* cases_ = nullptr;
};

} // namespace reference
