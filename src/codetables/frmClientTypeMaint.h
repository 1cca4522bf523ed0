#pragma once
// The client type window ("Client Type Detail"): the type's letter (checked
// against the other types when the box is left), description and notes, and
// the first 1000 clients of the type, read once when the type opens, from
// which the client window opens. Each activation counts the grid and gives
// the focus back to the box last left.
#include "core/TableDetailWindow.h"

#include <QPointer>

namespace codetables {

class TypeRowsGrid;

class frmClientTypeMaint : public core::TableDetailWindow {
    Q_OBJECT
public:
    frmClientTypeMaint();

    // The client window on the grid's client.
    void OpenClientEntry();
    // The focus to the box last left (none when it cannot take it).
    void RestoreFocus();

    QLineEdit* Text3 = nullptr; // Database ID
    QLineEdit* Text4 = nullptr; // Code
    QLineEdit* Text1 = nullptr; // Description
    QPlainTextEdit* Text2 = nullptr; // Notes
    QLabel* lblClientCount = nullptr;
    ui::DataGrid* grdClients = nullptr;
    QLabel* Label4[4] = {};

protected:
    void recordOpened() override;
    void Activated() override;

private:
    TypeRowsGrid* clients_ = nullptr;
    QPointer<QWidget> lastLeft_;
};

} // namespace codetables
