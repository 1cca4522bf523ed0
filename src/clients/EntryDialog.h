#pragma once
// The base of the client entry dialogs (criminal history, skill,
// disqualification): one row edited under the record lock in the window's
// transaction; a new entry's row is written when the dialog opens and Cancel
// removes it again. It holds what they share: the opener's properties, the
// ID and notes boxes, OK and Cancel, the stamp columns, and the steps from
// the first activation to OK or Cancel.
#include "core/DetailWindowSession.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/FieldBindings.h"
#include "platform/ui/Form.h"

#include <QStringView>

#include <array>
#include <functional>
#include <initializer_list>

class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace db { class Recordset; }

namespace clients {

class EntryDialog : public ui::Form {
    Q_OBJECT
    // set by name by the opener, read at the first activation
    Q_PROPERTY(bool AddMode READ AddMode WRITE setAddMode)
    Q_PROPERTY(int ClientID READ ClientID WRITE setClientID)
    Q_PROPERTY(int DataID READ DataID WRITE setDataID)
public:
    // Created by, date created, updated by, last updated.
    using StampColumns = std::array<QStringView, 4>;

    ~EntryDialog() override;

    bool AddMode() const { return addMode_; }
    void setAddMode(bool v) { addMode_ = v; }
    int ClientID() const { return clientId_; }
    void setClientID(int v) { clientId_ = v; }
    int DataID() const { return dataId_; }
    void setDataID(int v) { dataId_ = v; }

    // The first activation loads the entry; later ones change nothing.
    void Form_Activate();
    // Checks the entry, stamps it and saves it; the window stays open when
    // the check or the save failed.
    void OkButton_Click();
    void CancelButton_Click();

    bool editable() const { return edit_.editable(); }

    QLineEdit* Text3 = nullptr;      // ID
    QPlainTextEdit* Text2 = nullptr; // notes
    QPushButton* OkButton = nullptr;
    QPushButton* CancelButton = nullptr;

protected:
    // `name`: the window class name; `lockTable`: the entry's table.
    EntryDialog(const QString& name, const QString& lockTable, StampColumns stamps);

    // Loads the entry (once).
    virtual void LoadRecord() = 0;
    // Fills the lists and opens the record; false when the window must unload.
    virtual bool OpenRecord() = 0;
    // OK's check, before anything is written.
    virtual bool IsValid() = 0;
    // What OK writes besides the bound fields, after the stamps.
    virtual void writeUnbound(db::Recordset&) {}
    // A read-only entry: every input disabled.
    virtual void MakeReadOnly();

    // Controls, in the order they are made.
    void makeIdBox();
    // The box losing the focus (not to another window or a popup) runs
    // `check`. Called before makeNotesAndButtons: Cancel then takes no focus
    // on a click and a press on it is noted in CancelPressed.
    void checkOnLeaving(QWidget* box, std::function<void()> check);
    // The notes frame (F12 stamps where `stampKey`), OK and Cancel; OK is the
    // default button from the start where `okDefault`.
    QGroupBox* makeNotesAndButtons(bool stampKey, bool okDefault);
    // The grid with the ID box in its first row.
    QGridLayout* startGrid(const QString& idCaption);
    // The notes from `row` over four rows, OK and Cancel at the top right,
    // and the stamp captions and labels beside the notes (`labels[i]` in row
    // `row + rows[i]`), named `name`_0 .. _3.
    void finishGrid(QGridLayout* grid, QGroupBox* notes, int row, QLabel* (&labels)[4], const QString& name,
                    const std::array<int, 4>& rows);

    // After the controls: no close button, and the record control on
    // `emptySql` (which finds no row).
    void setUpRecord(const QString& emptySql);
    // Leaves out the ignored data errors of the record control and `lists`,
    // and binds the notes and ID boxes.
    void bindCommon(std::initializer_list<ui::DataSource*> lists);
    // Last in the constructor: the first size is the smallest, in the work
    // area's corner.
    void fitFirstSize();

    // Add mode first writes the entry's row (`defaults` fill it) and takes
    // its ID; then the record is opened. False, the window unloaded, when
    // either failed.
    bool openEntry(const std::function<void(db::Recordset&)>& defaults);
    // What the window may do with the record it opened: false when it must
    // unload; a read-only record hides OK and is made read-only.
    bool useAccess(core::DetailWindowSession::Access access);
    // The stamps of the record in `labels`.
    void showStamps(QLabel* const (&labels)[4]);
    QStringView stampColumn(int i) const { return stamps_[i]; }

    bool eventFilter(QObject* watched, QEvent* event) override;
    void onActivate() override;

    bool addMode_ = false;
    int clientId_ = 0;
    int dataId_ = 0;
    bool CancelPressed = false;

    ui::DataSource adoData1{QStringLiteral("adoData1")};
    core::DetailWindowSession edit_;
    ui::FieldBindings fields_{adoData1};

private:
    StampColumns stamps_;
    bool RecordLoaded = false;
    QWidget* checkedBox_ = nullptr;
    std::function<void()> check_;
};

} // namespace clients
