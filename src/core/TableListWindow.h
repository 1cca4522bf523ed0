#pragma once
// The list window of a table run from its TableListSpec: the grid of the
// list query (with "Active Only" when the table has it), read
// again at every activation and from its first row; Insert, Space or a
// double-click and Delete add, open and remove; Close (Enter and Esc too)
// unloads it. A table's list window is a class of its own (one instance per
// class) that passes its spec and its detail window.
#include "core/ListWindowBase.h"
#include "core/TableSpecs.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace core {

class TableListWindow : public core::ListWindowBase {
    Q_OBJECT
public:
    // The filter box ("Active Only"), when the table has one.
    QCheckBox* filterBox() const { return filter_; }
    // The filter's option buttons, when the table has them.
    QRadioButton* optActive = nullptr;
    QRadioButton* optAll = nullptr;
    QPushButton* CloseButton = nullptr;

    const TableListSpec& spec() const { return spec_; }

    // A click on the filter box reads the list again.
    void chkActive_Click();

protected:
    TableListWindow(const QString& name, TableListSpec spec, core::DetailWindowRef detail);

    QString listQuery() const override;
    void AddEntry() override;
    void OpenEntry() override;
    void RemoveEntry() override;
    // The removal of the chosen entry (a table whose in-use check needs what
    // the grid shows adds it here).
    virtual core::RemoveSteps removalSteps() const { return spec_.removal; }

private:
    void showDetail(bool addMode);

    TableListSpec spec_;
    core::DetailWindowRef detail_;
    QCheckBox* filter_ = nullptr;
};

} // namespace core
