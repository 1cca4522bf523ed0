#pragma once
// The case list: cases found by client name, docket number or file number,
// of every case type or one, with or without the cases of archived clients.
// It is empty until the first search; Space or a double-click opens the
// case, Insert starts a new client, Delete removes the case.
#include "cases/CaseSearch.h"
#include "core/ListWindowBase.h"
#include "core/SearchRow.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/WidgetsFwd.h"

namespace cases {

class frmCaseList : public core::ListWindowBase, public core::SearchRow {
    Q_OBJECT
public:
    frmCaseList();
    ~frmCaseList() override;

    // The first activation sets the window up; no search runs.
    void Form_Activate();
    // Builds the search from the controls and shows its cases.
    void LoadCaseList();
    void OpenSelectedCase();
    void NewClient();
    void RemoveSelectedCase();
    void SSOption1_Click(int index);
    void optTypes_Click(int index);

    // The search last run (the empty query before the first).
    const CaseSearch& currentSearch() const { return search_; }
    CaseSearchMode searchMode() const;

    QPushButton* cmdList = nullptr;
    QLabel* lblCaseCount = nullptr;
    QGroupBox* Frame2 = nullptr;
    QRadioButton* SSOption1[3] = {};
    QGroupBox* Frame1 = nullptr;
    QRadioButton* optTypes[2] = {};
    ui::DataCombo* DataCombo1 = nullptr;
    QCheckBox* chkShowArchived = nullptr;
    ui::DataGrid* grdCases = nullptr;

    static constexpr char kHint[] = "(Enter Search Info and press ENTER)";
    static constexpr int kFileNumberColumn = 7;

protected:
    QString listQuery() const override { return search_.sql; }
    db::Params listParameters() const override { return search_.params; }
    void AddEntry() override { NewClient(); }
    void OpenEntry() override { OpenSelectedCase(); }
    void RemoveEntry() override { RemoveSelectedCase(); }
    void onActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();

    bool CaseListInitialized = false;
    CaseSearch search_;
    ui::DataSource adoTypes{QStringLiteral("adoTypes")};
};

} // namespace cases
