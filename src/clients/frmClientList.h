#pragma once
// The client list: clients found by name, optionally of one client type, with
// blank last names only, with or without archived and deceased clients. It is
// empty until the first search; Space or a double-click opens the client,
// Insert starts a new one, Delete removes one without cases.
#include "clients/ClientSearch.h"
#include "core/ListWindowBase.h"
#include "core/SearchRow.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/WidgetsFwd.h"

namespace clients {

class frmClientList : public core::ListWindowBase, public core::SearchRow {
    Q_OBJECT
public:
    frmClientList();
    ~frmClientList() override;

    // The first activation sets the window up; no search runs.
    void Form_Activate();
    // Builds the search from the controls and shows its clients.
    void LoadClientList();
    void OpenSelectedClient();
    void NewClient(bool refreshAfter);
    void RemoveSelectedClient();
    void optType_Click(int index);
    void chkBlank_Click();
    void DataCombo1_LostFocus();

    // The search last run (the empty query before the first).
    const ClientSearch& currentSearch() const { return search_; }

    QPushButton* cmdRefresh = nullptr;
    QCheckBox* chkBlank = nullptr;
    QCheckBox* chkArchived = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* optType[2] = {};
    ui::DataCombo* DataCombo1 = nullptr;
    ui::DataGrid* ClientGrid = nullptr;

    static constexpr char kHint[] = "(Enter Name Info and press ENTER)";

protected:
    QString listQuery() const override { return search_.sql; }
    db::Params listParameters() const override { return search_.params; }
    void AddEntry() override { NewClient(true); }
    void OpenEntry() override { OpenSelectedClient(); }
    void RemoveEntry() override { RemoveSelectedClient(); }
    void onActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void ResetClientTypeSource();

    bool ClientListInitialized = false;
    ClientSearch search_;
    ui::DataSource adoTypes{QStringLiteral("adoTypes")};
};

} // namespace clients
