#pragma once
// The agency window ("Agency Detail"): one agency with its eight tabs
// (Disqualified Clients, Directions, Hours of Operation, Notes, Projects,
// Skills, Work Schedules, Worker Criteria). A new agency's row is written
// when the window opens; the record is then locked, claimed and edited in
// the window's transaction until OK or Cancel. A save that changes the
// agency's exclusions or its inactive flag queues it for a disqualification
// rebuild, in the same transaction as the row.
#include "agencies/AgencyFieldBoxes.h"
#include "agencies/RebuildQueue.h"
#include "core/PictureDetailWindow.h"
#include "platform/ui/DataSource.h"

namespace agencies {

class AgencyFieldRules;
class AgencyHours;
class AgencyMaintTabs;

class frmAgencyMaint : public core::PictureDetailWindow, private AgencyControls {
    Q_OBJECT
public:
    frmAgencyMaint();
    ~frmAgencyMaint() override;

    // The record's checks, in their order (dates, e-mail, hours).
    bool IsValid() override;
    bool IsValidEMail();
    // Writes the agency (an empty sort name made from the name; its queue
    // row where the flags changed or a rebuild was asked for) and ends the
    // edit. Nothing in a read-only
    // window. False when the row could not be written: the window then
    // stays as it is, still editing.
    bool SaveRecord() override;
    // Saves (when editable) and lets the next activation load the record
    // again, no longer in add mode; for the commands that keep the window
    // open. False when the record was not valid or not written.
    bool saveAndReload();

    // The commands of the upper part.
    void cmdMap_Click(int index);
    void cmdListing_Click();
    void cmdRebuild_Click();

    // The agency's ID as the window shows it.
    int agencyId() const;
    // "Disqualified Clients scheduled to be rebuilt later" or nothing.
    void ShowQueueStatus();
    void ShowInactiveDate();
    void EnableClearAltCounty();

    // The controls, as the window's parts are handed them.
    const AgencyControls& controls() const { return *this; }

    AgencyMaintTabs* tabs = nullptr;
    AgencyHours* hours = nullptr;
    AgencyFieldRules* rules = nullptr;

    ui::DataSource adoCountries{QStringLiteral("adoCountries")};

    // The picture shown in imgMap as stored (empty: none).
    QByteArray mapBytes() const { return map_; }
    bool recordOpen() const { return edit_.recordset() != nullptr; }
    using core::DetailWindowBase::cancelPressed;

protected:
    void LoadRecord() override;
    bool OpenRecord() override;
    void Activated() override;
    void writeUnbound(db::Recordset& rs) override;
    void MakeReadOnly() override;
    void MakeEditable() override;

private:
    QWidget* buildUpperPart();
    void makeUpperControls(QWidget* top);
    void setupDataControls();
    void BindFields();
    void fillUnboundControls(const db::Recordset& rs);
    void showMap(const QByteArray& bytes);
    void showStamps();
    // SaveRecord, then the next activation loads the record again (no
    // longer in add mode).
    bool saveAndStay();
    void applyPhoto();
    void EnableCommandButtons(bool enabled);
    RebuildFlags currentFlags() const;

    QByteArray map_;
    bool mapChanged_ = false;
    RebuildFlags loadedFlags_;
    bool rebuildRequested_ = false;
};

} // namespace agencies
