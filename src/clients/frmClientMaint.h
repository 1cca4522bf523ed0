#pragma once
// The client window: one client's record with its tabs (address and phone
// history, availability, disqualifications, cases, criminal history, photo,
// notes, skills), on core::DetailWindowBase. A new client's row is written
// when the window opens; the record is then locked, claimed and edited in
// the window's transaction until OK or Cancel. Opened where someone else
// holds the record, it shows it read-only.
//
// The window keeps its controls and the record's flow (load, save, Cancel,
// the hand-over buttons); helper objects do one job each:
//   ClientMaintTabs        the four sub-record grids (core::ChildGrid)
//   ClientMaintChangeLogs  the address and phone Change buttons and logs
//   ClientMaintDuplicates  the birthdate and SSN duplicate checks, combine
//   ClientMaintRules       what the boxes do to typed text and on leaving
//   ClientMaintPlaces      country, county lists and the postal-code look-up
//   ClientMaintFocus       the focus given back after a reload, pages shown
//   ClientMaintPhoto       the photo page
#include "clients/ClientMaintControls.h"
#include "core/ChildGrid.h"
#include "core/PictureDetailWindow.h"
#include "core/SpareMaking.h"

#include <functional>
#include <memory>

class QLabel; // the other control classes come with ClientMaintControls.h

namespace clients {

class ClientMaintChangeLogs;
class ClientMaintDuplicates;
class ClientMaintFocus;
class ClientMaintPhoto;
class ClientMaintPlaces;
class ClientMaintRules;
class ClientMaintTabs;

class frmClientMaint : public core::PictureDetailWindow, private ClientMaintControls {
    Q_OBJECT
public:
    // For use: the reads sent ahead, the widgets, then takeUp()'s work. A
    // spare (ui::SpareForms): the widgets only.
    explicit frmClientMaint(ui::Making making = ui::Making::ForUse);
    ~frmClientMaint() override;
    // A spare taken for use: what the making left to the session (the reads
    // sent ahead, the databases of the record and lists, what the settings
    // and the session show or hide, the size).
    void takeUp();

    // The names a new client's row starts with.
    QString FirstName() const { return firstName_; }
    void setFirstName(const QString& v) { firstName_ = v; }
    QString LastName() const { return lastName_; }
    void setLastName(const QString& v) { lastName_ = v; }
    QString MiddleName() const { return middleName_; }
    void setMiddleName(const QString& v) { middleName_ = v; }
    // Runs when the window unloads without the client having been saved
    // (a processed waiting-list entry then goes back on the list).
    void setWhenNotSaved(std::function<void()> f) { whenNotSaved_ = std::move(f); }

    // The window edits its record (locked, claimed, in its transaction).
    bool editable() const { return edit_.editable() && edit_.recordset(); }
    bool recordFound() const { return edit_.recordset() != nullptr; }

    // Writes the client; false when the row could not be written (the
    // window then stays as it is, nothing committed) or no record is loaded.
    // A read-only window has nothing to write.
    bool SaveRecord() override;
    void CancelButton_Click() override;
    bool IsValid() override;
    bool IsSSNValid();
    bool IsBirthdateValid();
    // The no-SSN boxes are offered while no number is entered.
    void ShowSSNOptions();

    // The saved client waits for another window that takes up its rows (a
    // case, an entry): its next activation loads it anew.
    void releaseForAnotherWindow();
    // Saves the client (checked first when `check`) before an entry window
    // of its own opens; refused, the client is taken up again at once.
    core::ChildGrid::ParentSteps saveFirst(bool check);
    // The window shows `clientId` from its next activation on (after a combine).
    void showClient(int clientId);
    void ResetClientWindow();
    // Gives up what was typed (a new client's row stays as written).
    void abandonEdit() { edit_.abandon(); }
    // The client's ID as the window shows it.
    int clientIdFromBox() const;
    // The handover buttons follow the record and the registered windows.
    void enableHandOverButtons();

    void cmdWaiting_Click();
    void cmdRemote_Click();

    ClientMaintTabs& tabs() const { return *tabs_; }
    ClientMaintChangeLogs& changeLogs() const { return *changeLogs_; }
    ClientMaintDuplicates& duplicates() const { return *duplicates_; }
    ClientMaintPlaces& places() const { return *places_; }
    ClientMaintFocus& focus() const { return *focus_; }
    ClientMaintPhoto& photo() const { return *photo_; }

    // The controls, as the window's parts are handed them.
    const ClientMaintControls& controls() const { return *this; }

    // The pages of SSIndexTab1.
    void showPage(Page page);
    void setPageVisible(Page page, bool visible);
    bool pageVisible(Page page) const;
    QWidget* pageWidget(Page page) const { return pages_[page]; }

    ui::DataSource& adoClient = record_;
    ui::DataSource adoTypes{QStringLiteral("adoTypes")};
    ui::DataSource adoEthnicities{QStringLiteral("adoEthnicities")};
    ui::DataSource adoCountries{QStringLiteral("adoCountries")};
    ui::DataSource adoCounties[4] = {
        ui::DataSource(QStringLiteral("adoCounties")), ui::DataSource(QStringLiteral("adoCounties1")),
        ui::DataSource(QStringLiteral("adoCounties2")), ui::DataSource(QStringLiteral("adoCounties3"))};

protected:
    void LoadRecord() override;
    bool OpenRecord() override;
    void writeUnbound(db::Recordset& rs) override;
    void MakeReadOnly() override;
    void MakeEditable() override;
    void Activated() override;
    void onUnload() override;

private:
    // construction (frmClientMaintLayout.cpp)
    core::MakingSteps makingSteps();
    void sendReadsAhead();
    void makeWidgets();
    void useSession();
    void buildControls();
    QWidget* buildTopPart();
    QWidget* makeAddressBox(QWidget* top);
    QWidget* makePhonesBox(QWidget* top);
    QWidget* buildTabs();
    core::LazyPage* makeHistoryPage();
    core::LazyPage* makeAvailabilityPage();
    core::LazyPage* makePhotosPage();
    core::LazyPage* makeNotesPage();
    void setupDataControls();
    void BindFields();
    void connectButtons();
    void makeHelpers();
    void makeFocus();
    // The availability page's boxes, made with their page: bound, filled and
    // put in the Tab order.
    void availabilityMade();

    void fillUnboundControls();
    void ShowDwiWarning();
    void rebuildWhenEdited();
    void deleteEntriesOfNewClient(int clientId);

    QString firstName_, lastName_, middleName_;
    bool TransferRequested = false;
    bool tabJustRead_ = false; // by the load, for the activation that follows it
    bool listsSentAhead_ = false; // the first load's two lists, sent while the window was made
    static inline const QString kClientTypesSql =
        QStringLiteral("SELECT Code, Description FROM [Client Types] ORDER BY [Description]");
    static inline const QString kEthnicitiesSql = QStringLiteral("SELECT [ID], Description FROM Ethnicities ORDER BY Description");
    std::function<void()> whenNotSaved_;
    QWidget* pages_[8] = {};

    std::unique_ptr<ClientMaintTabs> tabs_;
    std::unique_ptr<ClientMaintChangeLogs> changeLogs_;
    std::unique_ptr<ClientMaintDuplicates> duplicates_;
    std::unique_ptr<ClientMaintPlaces> places_;
    std::unique_ptr<ClientMaintFocus> focus_;
    std::unique_ptr<ClientMaintPhoto> photo_;
    std::unique_ptr<ClientMaintRules> rules_;
};

} // namespace clients
