#pragma once
// The case window: one case of a client, with its terms, codes, dates,
// totals and balances above and the case's sub-records on the tabs below. A
// new case's row is written with its defaults when the window opens; the
// case is then locked, claimed and edited in the window's transaction until
// OK or Cancel. Opened where someone else holds the case, it shows it
// read-only. A button that opens another window from here saves the case
// first (SaveBeforeOpening); the window loads it again when it is next
// activated.
//
// Its parts, each in its own file: the controls and their layout
// (CaseWindowLayout), the lookup lists (CaseLookups), the control rules and
// the focus (CaseControlRules), the boxes' rules (CaseFieldRules), the totals
// and balances (CaseMoney) and the tabs' grids (CaseTabGrids).
#include "cases/CaseBalances.h"
#include "cases/CaseControls.h"
#include "cases/CaseFacts.h"
#include "core/ChildGrid.h"
#include "core/DetailWindowBase.h"
#include "core/SpareMaking.h"

#include <memory>
#include <optional>

namespace ui {
class DataCombo;
}

namespace cases {

class CaseControlRules;
class CaseFieldRules;
class CaseLookups;
class CaseMoney;
class CaseNotes;
class CaseOutputs;
class CaseTabCommands;
class CaseTabGrids;

class frmCaseMaint : public core::DetailWindowBase, private CaseControls {
    Q_OBJECT
public:
    // For use: the reads sent ahead, the widgets, then takeUp()'s work. A
    // spare (ui::SpareForms): the widgets only.
    explicit frmCaseMaint(ui::Making making = ui::Making::ForUse);
    ~frmCaseMaint() override;
    // A spare taken for use: what the making left to the session (the reads
    // sent ahead, the record and the lists' databases, the settings).
    void takeUp();

    // The case's client: the opener's, and after a saved move the new one.
    int ClientID() const { return clientId_; }

    // Forgets the loaded case: the next activation loads, locks and claims it again.
    void ResetCaseWindow();

    // All the checks before a save, in order; the first refusal is said and
    // its box gets the focus.
    bool ValidateCase();
    // Writes the case (its row and both balances), commits and unlocks, then
    // carries the save over to the client. False when it was not written
    // (the window stays as it is, what was typed included). A read-only
    // window writes nothing and answers true.
    bool SaveCase();
    // What a button that opens another window does first: checks and saves
    // the case, keeps the tab and the focus, and leaves add mode. False when
    // nothing may open.
    bool SaveBeforeOpening();
    // An administrator's Transfer: saves, unlocks the client box and loads
    // the case again; the client typed there is taken when the box is left.
    void UnlockClientForTransfer();

    // "&Waiting...": checks and saves the case, then closes the window; as it
    // closes, the client is put on the waiting list and the entry opened.
    void RequestWaitingListEntry();
    // The two "X" buttons: no completion code, no probation officer.
    void ClearCompletionCode();
    void ClearProbationOfficer();

    // The window's state.
    bool RecordFound = false;
    bool ClientIDUnlocked = false;
    int LastCourtChargeID = 0;
    // The waiting-list hand-off at the close (0: the client box held no whole number).
    int WaitingListClientID = 0;
    bool WaitingListRequested = false;

    // The controls, as the window's parts are handed them.
    const CaseControls& controls() const { return *this; }

    // The parts.
    CaseLookups& lookups() { return *lookups_; }
    CaseControlRules& rules() { return *rules_; }
    CaseMoney& money() { return *money_; }
    CaseTabGrids& tabGrids() { return *tabGrids_; }
    CaseTabCommands& tabCommands() { return *tabCommands_; }
    CaseNotes& notes() { return *notes_; }
    CaseOutputs& outputs() { return *outputs_; }

    // The window edits its case (locked, claimed, in its transaction).
    bool editing() const;
    // Shown read-only for the rest of the window's life.
    bool readOnlyView() const { return readOnlyView_; }

protected:
    void LoadRecord() override;
    bool OpenRecord() override;
    // OK: hidden while the client box holds a client not on file.
    bool IsValid() override;
    bool SaveRecord() override { return SaveCase(); }
    void afterCancel(bool createdRow) override;
    void writeUnbound(db::Recordset& rs) override;
    void MakeReadOnly() override;
    void Activated() override;
    void onUnload() override;

private:
    core::MakingSteps makingSteps();
    void sendReadsAhead();
    void makeWidgets();
    void useSession();
    bool useFileNumber() const;
    void makeCommands();
    void fillCase();
    // The Fee Payments and Restitutions tabs are shown while the case has a
    // total or rows of that kind.
    void showMoneyTabs();
    // After a total box was left: the Add button of its tab by the balance.
    void totalLeft(BalanceKind kind);
    // The notes loaded into the notes box, once both are there.
    void showLoadedNotes();
    // The hours line again from the case's work schedules as recorded now
    // (a later activation, after a schedule window saved one).
    void showHours();
    void ShowClientBlock();
    void readAhead(int referredBy, int officer, int hoursAssigned);
    void ShowPhoto();
    void clientBoxLeft();
    // The client change of a client box that Transfer unlocked: a client on
    // file is taken (and logged), another hides OK; true when the box holds
    // a client the case may be saved with.
    bool takeClientBox();
    void AddWaitingListEntryOnClose();
    // The code a combo that no bound column writes gives the save: the row's
    // own code while the combo shows none of its rows (a list that could
    // not be read, a code since removed), unless the person cleared it.
    struct UnboundCode {
        db::Value stored;
        bool cleared = false;
    };
    static QString codeToSave(const ui::DataCombo* combo, const UnboundCode& code);

    int clientId_ = 0;
    UnboundCode completionCode_, sentencingType_, probationOfficer_;
    bool readOnlyView_ = false;
    bool hoursJustRead_ = false; // by the load, for the activation that follows it
    bool listsSentAhead_ = false; // the first load's lists, sent while the window was made
    // The notes as loaded, shown in the notes box when its page is made.
    std::optional<QString> loadedNotes_;
    CaseFacts facts_;
    bool factsOfThisLoad_ = false; // facts_ was read by the load under way
    std::unique_ptr<CaseLookups> lookups_;
    std::unique_ptr<CaseControlRules> rules_;
    std::unique_ptr<CaseFieldRules> fieldRules_;
    std::unique_ptr<CaseMoney> money_;
    core::ChildGrid::ParentSteps saveFirst_;
    std::unique_ptr<CaseTabGrids> tabGrids_;
    std::unique_ptr<CaseTabCommands> tabCommands_;
    std::unique_ptr<CaseNotes> notes_;
    std::unique_ptr<CaseOutputs> outputs_;
};

} // namespace cases
