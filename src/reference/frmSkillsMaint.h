#pragma once
// The skill window ("Detail for ..."): a skill's description and notes, and
// on its tabs the agencies and the clients that carry it. Their entries are
// added and changed in the agency-skill and client-skill entry windows: the
// skill is saved and let go first and loads again when the person comes
// back; entries are removed from here without saving the skill.
#include "core/TableDetailWindow.h"
#include "platform/ui/DataSource.h"

class QTabWidget;

namespace core {
class ChildGrid;
}

namespace reference {

class frmSkillsMaint : public core::TableDetailWindow {
    Q_OBJECT
public:
    frmSkillsMaint();

    void AddAgencyEntry();
    void UpdateAgencyEntry();
    void RemoveAgencyEntry();
    void AddClientEntry();
    void UpdateClientEntry();
    void RemoveClientEntry();

    QLineEdit* Text3 = nullptr; // Database ID
    QLineEdit* Text1 = nullptr; // Description
    QTabWidget* SSIndexTab1 = nullptr;
    ui::DataGrid* AgencyGrid = nullptr;
    QPushButton* cmdAgencies[3] = {}; // Add, Update, Remove
    ui::DataGrid* grdClients = nullptr;
    QPushButton* cmdClients[3] = {};
    QPlainTextEdit* Text2 = nullptr; // Notes
    QLabel* Label4[4] = {}; // Created By, Date Created, Updated By, Last Updated

    ui::DataSource adoAgencies{QStringLiteral("adoAgencies")};
    ui::DataSource adoClients{QStringLiteral("adoClients")};

protected:
    void recordOpened() override;

private:
    QWidget* entryTab(ui::DataGrid*& grid, const char* gridName, QPushButton* (&buttons)[3], const char* buttonName);
    void openEntryWindow(core::ChildGrid* entries, const core::DetailWindowRef& window, bool addMode, core::OpenRequest request);

    core::ChildGrid* agencies_ = nullptr;
    core::ChildGrid* clients_ = nullptr;
    core::ChildGrid::ParentSteps parentSteps_;
};

} // namespace reference
