#pragma once
// The base of every detail window: one record of one table, edited under the
// record lock and the row claim in the window's transaction (a
// DetailWindowSession does that part), from its first activation to OK or
// Cancel.
//
//   opened:      the opener hands the window an OpenRequest (add mode, ID,
//                parent IDs); the first activation calls LoadRecord(), and
//                every activation with the record open calls Activated().
//                A window that saved its record to open another window
//                calls loadAgain(): its next activation loads it anew.
//   LoadRecord:  fills the lists and calls openEntry(defaults): add mode
//                writes the row at once, then OpenRecord() opens it with
//                edit_.open(...) (lock + claim) or edit_.openClaimOnly(...),
//                passing what it got to useAccess().
//   read-only:   a record held elsewhere hides OK (or disables it) and
//                calls MakeReadOnly(); showEditable() goes back.
//   OK:          IsValid(), then SaveRecord() (by default saveRecord():
//                bound fields, the Created / Updated stamps, writeUnbound(),
//                the write, with alongside_'s statements in its
//                transaction); a write that fails keeps the window open
//                with what was typed and says that nothing was saved.
//   Cancel:      edit_.cancel() (a new row goes again) and unload; a new
//                row that could not be deleted, or a rollback that was not
//                done, keeps the window open.
//   unload:      an edit that neither OK nor Cancel ended (the session
//                ending) is given up, keeping a row written in add mode.
// The window has no close button: a close request is ignored. Tab in its
// multi-line boxes moves on; its Tab order is set with core::SetTabOrder.
#include "core/DataControls.h"
#include "core/DetailWindowSession.h"
#include "core/OpenRequest.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FieldBindings.h"
#include "platform/ui/Form.h"

#include <QStringView>

#include <array>
#include <functional>
#include <initializer_list>
#include <memory>
#include <vector>

namespace db { class ConnectionHold; }

class QLabel;
class QPushButton;

namespace db {
class Connection;
class Recordset;
} // namespace db

namespace core {

class CancelPressWatch;
class ChildGrid;

class DetailWindowBase : public ui::Form {
    Q_OBJECT
public:
    // Created by, date created, updated by, last updated; none ({}) for a
    // table without them.
    using StampColumns = std::array<QStringView, 4>;
    // The stamps most tables have, and those of the tables that name them
    // with underscores.
    static constexpr StampColumns kStamps{u"Created By", u"Date Created", u"Updated By", u"Last Updated"};
    static constexpr StampColumns kUnderscoredStamps{u"Created_By", u"Date_Created", u"Updated_By", u"Last_Updated"};

    ~DetailWindowBase() override;

    // What the window is opened on; read at the first activation.
    void setOpenRequest(const OpenRequest& request) { request_ = request; }
    const OpenRequest& openRequest() const { return request_; }
    bool AddMode() const { return request_.addMode; }
    // The record's ID (the new row's once add mode has written it).
    int DataID() const { return request_.dataId; }
    int parentId(Parent parent) const { return request_.parent(parent); }

    // The first activation (and the first after loadAgain()) loads the
    // record; every activation with the record open calls Activated().
    void Form_Activate();
    // Checks, stamps and saves; the window stays open when either failed.
    // A window whose record is not loaded (it waits for its next
    // activation) loads it and stays open: OK never closes a window that
    // saved nothing.
    virtual void OkButton_Click();
    virtual void CancelButton_Click();

    bool editable() const { return edit_.editable(); }
    // After a save that keeps the window open: the record is one on file (a
    // later Cancel keeps it), loaded again at the next activation.
    void holdSaved();
    // The bound controls (a look-up puts its texts into them through put()).
    ui::FieldBindings& fields() { return fields_; }
    // A key or the mouse went down on Cancel: the checks on leaving a box
    // leave it be.
    bool cancelPressed() const;

protected:
    // `name`: the window class name; `lockTable`: the record's table;
    // `recordControl`: the record control's name in its messages.
    DetailWindowBase(const QString& name, const QString& lockTable, StampColumns stamps,
                     const QString& recordControl = QStringLiteral("adoData1"));

    // Loads the record (once).
    virtual void LoadRecord() = 0;
    // Opens the record (after add mode wrote it); false when the window must unload.
    virtual bool OpenRecord() = 0;
    // OK's check, before anything is written.
    virtual bool IsValid() = 0;
    // OK's write; false keeps the window open.
    virtual bool SaveRecord() { return saveRecord(); }
    // Each activation while the record is open (not minimized).
    virtual void Activated() {}
    // What OK writes besides the bound fields, after the stamps.
    virtual void writeUnbound(db::Recordset&) {}
    // Cancel undid the edit (createdRow: the row add mode wrote is gone
    // again); the window unloads next.
    virtual void afterCancel(bool createdRow) { Q_UNUSED(createdRow); }
    // The read-only view and back: every input control disabled, enabled.
    virtual void MakeReadOnly();
    virtual void MakeEditable();
    // Whether the input controls stand enabled, as the last of the two left
    // them (a control made later takes it).
    bool inputsEnabled() const { return inputsEnabled_; }

    // The OK and Cancel buttons: their clicks run OK and Cancel; a press on
    // Cancel is noted (cancelPressed) before the focus leaves a checked box.
    void setOkCancel(QPushButton* ok, QPushButton* cancel);
    // Forgets a press of Cancel (the window goes on after all).
    void clearCancelPressed();
    // The read-only view shows OK disabled instead of hiding it.
    void disableOkWhenReadOnly() { okDisabledWhenReadOnly_ = true; }
    QPushButton* okButton() const { return ok_; }

    // While the window is made (PostgreSQL): sends reads that its first load
    // runs and that need nothing read before them, on a connection held until
    // that load ends, so that the server answers while the widgets are made.
    // False when nothing was sent (the file database, or no connection).
    bool readAheadWhileMade(ControlDatabase database, const std::vector<db::ReadAheadStatement>& reads);

    // The window's size from its controls as they stand (what the settings
    // show or hide included), never below its layout's least size, kept as
    // its least, inside the work area: the last step of the making, or of a
    // spare's taking.
    void sizeToControls();

    // After the controls: no close button, and the record control on
    // `emptySql` (which finds no row) in the main or another database.
    void setUpRecord(const QString& emptySql, ControlDatabase database = ControlDatabase::Main);
    // The record control's and the lists' data errors go through
    // IgnoreDataControlError.
    void ignoreDataErrors(std::initializer_list<ui::DataSource*> lists);

    // Add mode first writes the row (`defaults` fill it) and takes its ID;
    // then OpenRecord(). False, the window unloaded, when either failed.
    bool openEntry(const std::function<void(db::Recordset&)>& defaults);
    // The same for a window that writes its new row itself: `writeRow`
    // returns the row's ID, 0 when it failed (and said so); Cancel removes
    // the row again.
    bool openOwnEntry(const std::function<int()>& writeRow);
    // What the window may do with the record it opened: false when it must
    // unload; a read-only record is shown read-only.
    bool useAccess(DetailWindowSession::Access access);
    void showReadOnly();
    void showEditable();
    // The next activation loads the record again (the window saved it and
    // let another window take it up meanwhile).
    void loadAgain() { recordLoaded_ = false; }
    // Loads the record again at once (the window saved it and goes on).
    void reloadNow();
    // Runs `work` (a rebuild that may show a progress window). When it
    // showed a window, the activation that window gives back changes
    // nothing, whether it comes while the work runs or after; work that
    // showed none leaves no skip behind, so the next activation (after an
    // entry window, say) loads the record as it should.
    void skipActivationFrom(const std::function<void()>& work);
    // Add mode leaves the updated-by stamps as the new row has them.
    void keepUpdateStampsOnAdd() { clearUpdatedOnAdd_ = false; }

    // OK's writing: bound fields, stamps, unbound columns, the write (with
    // `alongside_`'s statements in its transaction). False (told) when
    // nothing was saved; the window stays as it is.
    bool saveRecord();
    QStringView stampColumn(int i) const { return stamps_[i]; }
    // The record's stamps in `labels` (created by, date created, updated
    // by, last updated); empty for Null.
    void showStamps(QLabel* const (&labels)[4]);

    void onActivate() override;
    void onUnload() override;

    ui::DataSource record_;
    DetailWindowSession edit_;
    ui::FieldBindings fields_{record_};
    // Statements written with the row at OK, in its short transaction.
    std::function<void(db::Connection&)> alongside_;

private:
    friend class ChildGrid; // its SaveParentFirst checks, saves and reloads

    void loadAndActivate();
    // openEntry's steps: add mode writes the row (`adopt`: the session takes
    // it up as its own new row), then OpenRecord().
    bool openAfterWriting(const std::function<int()>& writeRow, bool adopt);

    std::unique_ptr<db::ConnectionHold> makingHold_; // readAheadWhileMade's, to the end of the first load

    OpenRequest request_;
    StampColumns stamps_;
    bool recordLoaded_ = false;
    bool skipActivation_ = false;
    bool inSkippedWork_ = false; // skipActivationFrom's work runs
    bool activatedInWork_ = false; // and an activation came meanwhile
    bool clearUpdatedOnAdd_ = true;
    QPushButton* ok_ = nullptr;
    CancelPressWatch* cancelWatch_ = nullptr;
    bool okDisabledWhenReadOnly_ = false;
    bool inputsEnabled_ = true;
};

} // namespace core
