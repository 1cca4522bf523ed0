#pragma once
// "Select and Sort Definitions": the saved queries of the report window's
// primary table. Insert, Space or a double-click and Delete add, open and
// remove a query; Use turns the chosen query into the report's record
// selection and sort list (asking its runtime values) and closes; Close
// leaves the report without a query.
#include "core/ListWindowBase.h"
#include "selectsort/QueryWindows.h"

class QPushButton;

namespace selectsort {

class frmCriteriaList : public core::ListWindowBase {
    Q_OBJECT
public:
    frmCriteriaList();

    // The report window that opened the list (ParentForm); its table list
    // and primary table are read now and kept.
    void setReportWindow(const reports::ReportWindowLink& reportWindow);
    const reports::ReportWindowLink& reportWindow() const { return report_; }
    const QueryContext& context() const { return context_; }

    QString ReportID;

    void UseButton_Click();
    void CloseButton_Click();

    QPushButton* UseButton = nullptr;
    QPushButton* CloseButton = nullptr;

protected:
    QString listQuery() const override;
    db::Params listParameters() const override;
    void AddEntry() override;
    void OpenEntry() override;
    void RemoveEntry() override;

private:
    reports::ReportWindowLink report_;
    QueryContext context_;
};

} // namespace selectsort
