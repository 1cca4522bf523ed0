#include "core/DetailWindowBase.h"

#include "core/DataControls.h"
#include "core/DateEntry.h"
#include "core/FocusEvents.h"
#include "core/LayoutHelpers.h"
#include "core/SaveFailed.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "core/TabOrder.h"
#include "core/TextBoxTools.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/ConnectionHold.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ValueText.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace core {

DetailWindowBase::DetailWindowBase(const QString& name, const QString& lockTable, StampColumns stamps,
                                   const QString& recordControl)
    : ui::Form(name), record_(recordControl), edit_(lockTable, record_), stamps_(stamps)
{
}

DetailWindowBase::~DetailWindowBase() = default;

void DetailWindowBase::setOkCancel(QPushButton* ok, QPushButton* cancel)
{
    ok_ = ok;
    cancelWatch_ = new CancelPressWatch(cancel);
    setCancelButton(cancel);
    connect(ok, &QPushButton::clicked, this, &DetailWindowBase::OkButton_Click);
    connect(cancel, &QPushButton::clicked, this, &DetailWindowBase::CancelButton_Click);
}

bool DetailWindowBase::cancelPressed() const { return cancelWatch_ && cancelWatch_->pressed(); }

void DetailWindowBase::clearCancelPressed()
{
    if (cancelWatch_)
        cancelWatch_->reset();
}

void DetailWindowBase::sizeToControls()
{
    setMinimumSize(0, 0); // a spare sized at its making: from the controls again
    adjustSize();
    // adjustSize keeps a window within two thirds of the screen, below its
    // layout's least size when a spare's layout, worked out at the making,
    // was not redone at the taking
    resize(size().expandedTo(minimumSizeHint()));
    setMinimumSize(size());
    FitFormToWorkArea(this);
}

void DetailWindowBase::setUpRecord(const QString& emptySql, ControlDatabase database)
{
    setCloseButtonDisabled(true);
    SetupDataControl(record_, ConnectionStringOf(database), emptySql, ui::DataSource::adUseServer, 1);
}

bool DetailWindowBase::readAheadWhileMade(ControlDatabase database, const std::vector<db::ReadAheadStatement>& reads)
{
    const QString cs = ConnectionStringOf(database);
    try {
        if (reads.empty() || db::ConnectionInfo::parse(cs).engine != db::Engine::Postgres)
            return false;
    } catch (const db::DbError&) {
        return false;
    }
    if (!makingHold_)
        makingHold_ = std::make_unique<db::ConnectionHold>();
    db::ReadAhead(cs, reads);
    return true;
}

void DetailWindowBase::ignoreDataErrors(std::initializer_list<ui::DataSource*> lists)
{
    auto ignore = [this](ui::DataSource* control) {
        connect(control, &ui::DataSource::error, this,
                [](int number, const QString&, bool* cancelDisplay) { *cancelDisplay = IgnoreDataControlError(number); });
    };
    ignore(&record_);
    for (ui::DataSource* control : lists)
        ignore(control);
}

void DetailWindowBase::onActivate() { Form_Activate(); }

void DetailWindowBase::Form_Activate()
{
    if (inSkippedWork_) {
        activatedInWork_ = true;
        return;
    }
    if (skipActivation_) {
        skipActivation_ = false;
        return;
    }
    loadAndActivate();
}

void DetailWindowBase::loadAndActivate()
{
    // the opening's lists and lookups read through one checked-out connection,
    // its settings in one read
    const db::ConnectionHold reads;
    const SettingsReadOnce settings;
    if (!recordLoaded_) {
        recordLoaded_ = true;
        // Tab in a notes or alert box goes on to the next control
        TabLeavesMultiLineBoxes(this);
        LoadRecord();
        // what the record brought (long names, tabs shown) never puts it off the screen
        if (isLoaded())
            KeepInsideWorkArea(this);
    }
    if (isLoaded() && !isMinimized() && edit_.recordset())
        Activated();
    makingHold_.reset(); // what was sent while the window was made is taken or goes now
}

void DetailWindowBase::holdSaved()
{
    request_.addMode = false;
    loadAgain();
}

void DetailWindowBase::reloadNow()
{
    skipActivation_ = false;
    recordLoaded_ = false;
    loadAndActivate();
}

namespace {

// Notes whether a window other than `self` is shown while it lives.
class WindowShownWatch : public QObject {
public:
    explicit WindowShownWatch(QWidget* self)
        : self_(self)
    {
        qApp->installEventFilter(this);
    }
    ~WindowShownWatch() override { qApp->removeEventFilter(this); }
    bool shown() const { return shown_; }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::Show && watched != self_ && watched->isWidgetType()
            && static_cast<QWidget*>(watched)->isWindow())
            shown_ = true;
        return false;
    }

private:
    QWidget* self_;
    bool shown_ = false;
};

} // namespace

void DetailWindowBase::skipActivationFrom(const std::function<void()>& work)
{
    bool shown = false;
    const bool outer = !inSkippedWork_;
    inSkippedWork_ = true;
    if (outer)
        activatedInWork_ = false;
    try {
        WindowShownWatch watch(this);
        work();
        shown = watch.shown();
    } catch (...) {
        if (outer)
            inSkippedWork_ = false;
        throw;
    }
    if (!outer)
        return;
    inSkippedWork_ = false;
    // the activation the work's window gave back came meanwhile: none to skip
    if (shown && !activatedInWork_)
        skipActivation_ = true;
}

bool DetailWindowBase::openEntry(const std::function<void(db::Recordset&)>& defaults)
{
    return openAfterWriting([&] { return edit_.createRow(defaults); }, false);
}

bool DetailWindowBase::openOwnEntry(const std::function<int()>& writeRow) { return openAfterWriting(writeRow, true); }

bool DetailWindowBase::openAfterWriting(const std::function<int()>& writeRow, bool adopt)
{
    if (request_.addMode) {
        const int id = writeRow();
        if (!id) {
            unload();
            return false;
        }
        if (adopt)
            edit_.adoptCreatedRow(id);
        request_.dataId = id;
    }
    if (!OpenRecord()) {
        unload();
        return false;
    }
    return true;
}

bool DetailWindowBase::useAccess(DetailWindowSession::Access access)
{
    switch (access) {
    case DetailWindowSession::Access::Editable:
        return true;
    case DetailWindowSession::Access::ReadOnly:
        showReadOnly();
        return true;
    default:
        return false;
    }
}

void DetailWindowBase::showReadOnly()
{
    if (ok_) {
        if (okDisabledWhenReadOnly_)
            ok_->setEnabled(false);
        else
            ok_->hide();
    }
    MakeReadOnly();
}

void DetailWindowBase::showEditable()
{
    if (ok_) {
        ok_->setEnabled(true);
        ok_->show();
    }
    MakeEditable();
}

void DetailWindowBase::MakeReadOnly()
{
    inputsEnabled_ = false;
    DisableInputControls(this);
}

void DetailWindowBase::MakeEditable()
{
    inputsEnabled_ = true;
    EnableInputControls(this);
}

bool DetailWindowBase::saveRecord()
{
    db::Recordset* rs = edit_.recordset();
    if (!edit_.editable() || !rs)
        return false;
    const ui::FieldBindings::BadNumber bad = fields_.checkNumbers();
    if (bad.box) {
        ui::MsgBox(bad.message, ui::vbInformation);
        bad.box->setFocus();
        return false;
    }
    const QDateTime now = platform::clock().now();
    const QString user = session().CurrentUserName;
    try {
        fields_.write();
        if (stamps_[0].isEmpty()) {
            // a table without stamps
        } else if (request_.addMode) {
            (*rs)[stamps_[0]] = user;
            (*rs)[stamps_[1]] = db::Value(now);
            if (clearUpdatedOnAdd_) {
                (*rs)[stamps_[2]] = QString();
                (*rs)[stamps_[3]] = db::Value();
            }
        } else {
            (*rs)[stamps_[2]] = user;
            (*rs)[stamps_[3]] = db::Value(now);
        }
        writeUnbound(*rs);
    } catch (const db::DbError& e) {
        record_.reportError(e);
        ShowNothingSaved();
        return false;
    }
    if (!edit_.save(alongside_)) {
        ShowNothingSaved();
        return false;
    }
    return true;
}

void DetailWindowBase::showStamps(QLabel* const (&labels)[4])
{
    db::Recordset* rs = edit_.recordset();
    for (int i = 0; i < 4; ++i)
        labels[i]->setText(rs ? ui::valueText(rs->value(stampColumn(i)), i % 2 ? db::ColumnType::DateTime : db::ColumnType::Text)
                              : QString());
}

void DetailWindowBase::OkButton_Click()
{
    if (!edit_.recordset()) {
        // saved already and waiting to be loaded again: load it, stay open
        if (!recordLoaded_)
            reloadNow();
        return;
    }
    {
        // the checks' reads, the save and the record lock's release share one
        // checked-out connection; the boxes' dates are read once
        const db::ConnectionHold checksAndSave;
        const DateEntriesReadOnce datesReadOnce;
        if (!edit_.editable() || !IsValid() || !SaveRecord())
            return;
    }
    unload();
}

void DetailWindowBase::CancelButton_Click()
{
    const bool created = edit_.createdRow();
    if (!edit_.cancel())
        return; // not undone (said so): stays open
    afterCancel(created);
    unload();
}

void DetailWindowBase::onUnload()
{
    // neither OK nor Cancel ended the edit (the session ending): give it up
    if (edit_.recordset())
        edit_.abandon();
}

} // namespace core
