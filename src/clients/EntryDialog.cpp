/*
 * Carries what the client entry windows share: controls, record binding, stamps, and saving or
 * giving up one row. The ID box and the buttons must be made before the grid steps that lay them
 * out. The first activation calls LoadRecord; openEntry creates the row in add mode and opens it,
 * and useAccess settles whether it can be edited. OK writes bound fields, stamps and unbound
 * values into the recordset edit_ holds, saves it and unloads the window if that succeeds, while
 * Cancel cancels through edit_ and unloads.
 */
#include "clients/EntryDialog.h"

#include "clients/NotesBox.h"
#include "clients/SaveFailed.h"
#include "core/DataControls.h"
#include "core/LayoutHelpers.h"
#include "core/Session.h"
#include "core/TextBoxTools.h"
#include "platform/base/Clock.h"
#include "platform/db/Recordset.h"
#include "platform/ui/ValueText.h"

#include <QFocusEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace clients {

EntryDialog::EntryDialog(const QString& name, const QString& lockTable, StampColumns stamps)
    : ui::Form(name)
    , edit_(lockTable, adoData1)
    , stamps_(stamps)
{
}

EntryDialog::~EntryDialog() = default;

void EntryDialog::makeIdBox()
{
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setReadOnly(true);
}

void EntryDialog::checkOnLeaving(QWidget* box, std::function<void()> check)
{
    // Must be set before makeNotesAndButtons runs, which sets Cancel up differently once
    // checkedBox_ is known.
    checkedBox_ = box;
    check_ = std::move(check);
    box->installEventFilter(this);
}

QGroupBox* EntryDialog::makeNotesAndButtons(bool stampKey, bool okDefault)
{
    auto* frame = new QGroupBox(QStringLiteral("Notes "), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Text2 = new QPlainTextEdit(frame);
    Text2->setObjectName(QStringLiteral("Text2"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(Text2);
    if (stampKey)
        frameLayout->addWidget(new QLabel(QStringLiteral("Press F12 for user/date/time stamp."), frame));
    OkButton = new QPushButton(QStringLiteral("&OK"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    if (checkedBox_) {
        // a click on Cancel leaves the focus where it is: no lost-focus checks
        CancelButton->setFocusPolicy(Qt::TabFocus);
        // The filter sees the press before Cancel's click is handled, and sets CancelPressed.
        CancelButton->installEventFilter(this);
    }
    // without it OK becomes the default button when the notes box first loses the focus
    if (okDefault)
        setDefaultButton(OkButton);
    setCancelButton(CancelButton);
    connect(OkButton, &QPushButton::clicked, this, &EntryDialog::OkButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &EntryDialog::CancelButton_Click);
    new NotesBox(Text2, this, OkButton, stampKey);
    return frame;
}

QGridLayout* EntryDialog::startGrid(const QString& idCaption)
{
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(idCaption, this), 0, 0);
    grid->addWidget(Text3, 0, 1);
    return grid;
}

void EntryDialog::finishGrid(QGridLayout* grid, QGroupBox* notes, int row, QLabel* (&labels)[4], const QString& name,
                             const std::array<int, 4>& rows)
{
    // With row 5 the notes take rows 5 to 8 and the captions stand in rows 5 and 7; the entries of
    // `rows` are offsets from row, so 3 puts a label in row 8.
    grid->addWidget(notes, row, 0, 4, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    grid->addLayout(buttons, 0, 3, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Date Created:"), this), row, 3, Qt::AlignTop);
    grid->addWidget(new QLabel(QStringLiteral("Last Updated:"), this), row + 2, 3, Qt::AlignTop);
    for (int i = 0; i < 4; ++i) {
        labels[i] = new QLabel(this);
        labels[i]->setObjectName(name + QStringLiteral("_%1").arg(i));
        labels[i]->setMinimumWidth(140);
        grid->addWidget(labels[i], row + rows[i], 4, Qt::AlignTop);
    }
    grid->setRowStretch(row + 3, 1);
}

void EntryDialog::setUpRecord(const QString& emptySql)
{
    setCloseButtonDisabled(true);
    core::SetupDataControl(adoData1, core::session().MainConnectionString, emptySql, ui::DataSource::adUseServer, 1);
}

void EntryDialog::bindCommon(std::initializer_list<ui::DataSource*> lists)
{
    auto ignoreErrors = [this](ui::DataSource* control) {
        connect(control, &ui::DataSource::error, this,
                [](int number, const QString&, bool* cancelDisplay) { *cancelDisplay = core::IgnoreDataControlError(number); });
    };
    ignoreErrors(&adoData1);
    for (ui::DataSource* control : lists)
        ignoreErrors(control);
    fields_.bind(Text2, QStringLiteral("Notes"));
    fields_.bind(Text3, QStringLiteral("ID"));
}

void EntryDialog::fitFirstSize()
{
    adjustSize();
    // Taken before the fit to the work area, so the minimum is the size the contents ask for.
    setMinimumSize(size());
    core::FitFormToWorkArea(this);
}

void EntryDialog::onActivate() { Form_Activate(); }

void EntryDialog::Form_Activate()
{
    if (RecordLoaded)
        return;
    // Set before the load, so an activation that arrives while LoadRecord runs, for instance after
    // a message box closes, does not load again.
    RecordLoaded = true;
    LoadRecord();
}

bool EntryDialog::openEntry(const std::function<void(db::Recordset&)>& defaults)
{
    // An ID of 0 from createRow means no row was made. On false the window has been told to
    // unload, so the caller must not go on to use the record.
    if (addMode_) {
        const int id = edit_.createRow(defaults);
        if (!id) {
            unload();
            return false;
        }
        dataId_ = id;
    }
    if (!OpenRecord()) {
        unload();
        return false;
    }
    return true;
}

bool EntryDialog::useAccess(core::DetailWindowSession::Access access)
{
    switch (access) {
    case core::DetailWindowSession::Access::Editable:
        return true;
    case core::DetailWindowSession::Access::ReadOnly:
        OkButton->hide();
        MakeReadOnly();
        return true;
    // Any other access gives false and leaves the controls as they are.
    default:
        return false;
    }
}

void EntryDialog::MakeReadOnly() { core::DisableInputControls(this); }

void EntryDialog::showStamps(QLabel* const (&labels)[4])
{
    db::Recordset* rs = edit_.recordset();
    // Odd entries are dates and even ones user names: 0 and 1 for the creation, 2 and 3 for the
    // last update.
    for (int i = 0; i < 4; ++i)
        labels[i]->setText(ui::valueText(rs->value(stamps_[i]), i % 2 ? db::ColumnType::DateTime : db::ColumnType::Text));
}

void EntryDialog::OkButton_Click()
{
    if (!edit_.editable() || !IsValid())
        return;
    db::Recordset& rs = *edit_.recordset();
    const QDateTime now = platform::clock().now();
    const QString user = core::session().CurrentUserName;
    try {
        fields_.write();
        if (addMode_) {
            rs[stamps_[0]] = user;
            rs[stamps_[1]] = db::Value(now);
            // A new row has no update yet: the user is empty text and the date Null.
            rs[stamps_[2]] = QString();
            rs[stamps_[3]] = db::Value();
        } else {
            rs[stamps_[2]] = user;
            rs[stamps_[3]] = db::Value(now);
        }
        // Inside the try, so that a DbError from it is reported and the window stays open with
        // what was typed.
        writeUnbound(rs);
    } catch (const db::DbError& e) {
        adoData1.reportError(e);
        return;
    }
    // A failed save also keeps the window open, so OK can be tried again or Cancel chosen.
    if (!edit_.save()) {
        ShowNothingSaved();
        return;
    }
    unload();
}

void EntryDialog::CancelButton_Click()
{
    edit_.cancel();
    unload();
}

bool EntryDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CancelButton && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress))
        CancelPressed = true;
    // Switching to another window or opening a popup does not count as leaving the box, so the
    // check is skipped; moving on with Tab runs it.
    if (watched == checkedBox_ && check_ && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            check_();
    }
    return ui::Form::eventFilter(watched, event);
}

} // namespace clients
