#pragma once
// The base of every detail window: one record of one table, edited under the
// record lock and the row claim in the window's transaction (a
// DetailWindowSession does that part), from its first activation to OK or
// Cancel.
//
//   opened:      the opener hands the window an OpenRequest (add mode, ID,
//                parent IDs); the first activation calls LoadRecord().
//   LoadRecord:  fills the lists and calls openEntry(defaults): add mode
//                writes the row at once, then OpenRecord() opens it with
//                edit_.open(...) (lock + claim) or edit_.openClaimOnly(...),
//                passing what it got to useAccess().
//   read-only:   a record held elsewhere hides OK and calls MakeReadOnly();
//                showEditable() goes back (show OK, MakeEditable()).
//   OK:          IsValid(), then saveRecord(): bound fields, the Created /
//                Updated stamps, writeUnbound(), the write; a write that
//                fails keeps the window open with what was typed and says
//                that nothing was saved.
//   Cancel:      edit_.cancel() (a new row goes again) and unload.
//   unload:      an edit that neither OK nor Cancel ended (the session
//                ending) is given up, keeping a row written in add mode.
// The window has no close button: a close request is ignored.
#include "core/DetailWindowSession.h"
#include "core/OpenRequest.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FieldBindings.h"
#include "platform/ui/Form.h"

#include <QStringView>

#include <array>
#include <functional>
#include <initializer_list>

class QPushButton;

namespace db { class Recordset; }

namespace core {

class CancelPressWatch;

class DetailWindowBase : public ui::Form {
    Q_OBJECT
public:
    // Created by, date created, updated by, last updated.
    using StampColumns = std::array<QStringView, 4>;

    ~DetailWindowBase() override;

    // What the window is opened on; read at the first activation.
    void setOpenRequest(const OpenRequest& request) { request_ = request; }
    const OpenRequest& openRequest() const { return request_; }
    bool AddMode() const { return request_.addMode; }
    // The record's ID (the new row's once add mode has written it).
    int DataID() const { return request_.dataId; }
    int parentId(Parent parent) const { return request_.parent(parent); }

    // The first activation loads the record; later ones change nothing.
    void Form_Activate();
    // Checks, stamps and saves; the window stays open when either failed.
    void OkButton_Click();
    void CancelButton_Click();

    bool editable() const { return edit_.editable(); }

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
    // What OK writes besides the bound fields, after the stamps.
    virtual void writeUnbound(db::Recordset&) {}
    // The read-only view and back: every input control disabled, enabled.
    virtual void MakeReadOnly();
    virtual void MakeEditable();

    // The OK and Cancel buttons: their clicks run OK and Cancel; a press on
    // Cancel is noted (cancelPressed) before the focus leaves a checked box.
    void setOkCancel(QPushButton* ok, QPushButton* cancel);
    bool cancelPressed() const;
    QPushButton* okButton() const { return ok_; }

    // After the controls: no close button, and the record control on
    // `emptySql` (which finds no row).
    void setUpRecord(const QString& emptySql);
    // The record control's and the lists' data errors go through
    // IgnoreDataControlError.
    void ignoreDataErrors(std::initializer_list<ui::DataSource*> lists);

    // Add mode first writes the row (`defaults` fill it) and takes its ID;
    // then OpenRecord(). False, the window unloaded, when either failed.
    bool openEntry(const std::function<void(db::Recordset&)>& defaults);
    // What the window may do with the record it opened: false when it must
    // unload; a read-only record is shown read-only.
    bool useAccess(DetailWindowSession::Access access);
    void showReadOnly();
    void showEditable();

    // OK's writing: bound fields, stamps, unbound columns, the write. False
    // (told) when nothing was saved; the window stays as it is.
    bool saveRecord();
    QStringView stampColumn(int i) const { return stamps_[i]; }

    void onActivate() override;
    void onUnload() override;

    ui::DataSource record_;
    DetailWindowSession edit_;
    ui::FieldBindings fields_{record_};

private:
    OpenRequest request_;
    StampColumns stamps_;
    bool recordLoaded_ = false;
    QPushButton* ok_ = nullptr;
    CancelPressWatch* cancelWatch_ = nullptr;
};

} // namespace core
