#pragma once
// The case type window ("Case Type Detail"): the type's letter (checked
// against the other types when the box is left), description, docket check,
// file-number counter and notes, and the grid of the type's cases (open ones
// while "Active Only" is ticked), from which the case window opens. While
// the window is editable it holds the type's row, so no case takes a file
// number from its counter meanwhile.
#include "core/TableDetailWindow.h"

class QCheckBox;

namespace codetables {

class FileNumberControls;
class TypeRowsGrid;

class frmCaseTypeMaint : public core::TableDetailWindow {
    Q_OBJECT
public:
    frmCaseTypeMaint();

    // Reads the type's cases (open ones while "Active Only" is ticked) and
    // counts them.
    void LoadCaseGrid();
    // The case window on the grid's case.
    void OpenCaseEntry();

    QLineEdit* Text3 = nullptr; // Database ID
    QLineEdit* Text4 = nullptr; // Code
    QLineEdit* Text1 = nullptr; // Description
    QCheckBox* Check1 = nullptr; // Verify Docket Number?
    QPlainTextEdit* Text2 = nullptr; // Notes
    FileNumberControls* fileNumbers = nullptr;
    QCheckBox* chkActiveOnly = nullptr;
    ui::DataGrid* grdCases = nullptr;
    QLabel* lblCaseCount = nullptr;
    QLabel* Label4[4] = {};

protected:
    void recordOpened() override;
    void Activated() override;

private:
    void showCount();

    TypeRowsGrid* cases_ = nullptr;
};

} // namespace codetables
