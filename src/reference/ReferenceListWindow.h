#pragma once
// The list window of a reference or code table, run from its ListSpec: the
// grid of the list query (with "Active Only" when the table has it), read
// again at every activation and from its first row; Insert, Space or a
// double-click and Delete add, open and remove; Close (Enter and Esc too)
// unloads it. A table's list window is a class of its own (one instance per
// class) that passes its spec and its detail window.
#include "core/ListWindowBase.h"
#include "reference/ReferenceTable.h"

class QCheckBox;
class QPushButton;
class QRadioButton;

namespace reference {

class ReferenceListWindow : public core::ListWindowBase {
    Q_OBJECT
public:
    // The filter box ("Active Only"), when the table has one.
    QCheckBox* filterBox() const { return filter_; }
    // The filter's option buttons, when the table has them.
    QRadioButton* optActive = nullptr;
    QRadioButton* optAll = nullptr;
    QPushButton* CloseButton = nullptr;

    const ListSpec& spec() const { return spec_; }

    // L4: a click on the filter box reads the list again.
    void chkActive_Click();

protected:
    ReferenceListWindow(const QString& name, ListSpec spec, core::DetailWindowRef detail);

    QString listQuery() const override;
    void AddEntry() override;
    void OpenEntry() override;
    void RemoveEntry() override;
    // The removal of the chosen entry (a table whose in-use check needs what
    // the grid shows adds it here).
    virtual core::RemoveSteps removalSteps() const { return spec_.removal; }

private:
    void showDetail(bool addMode);

    ListSpec spec_;
    core::DetailWindowRef detail_;
    QCheckBox* filter_ = nullptr;
};

} // namespace reference
