#include "clients/frmClientCriminalMaint.h"

#include "clients/DateText.h"
#include "clients/NotesBox.h"
#include "clients/SaveFailed.h"
#include "core/DataControls.h"
#include "core/DateEntry.h"
#include "core/LayoutHelpers.h"
#include "core/Session.h"
#include "core/TextBoxTools.h"
#include "platform/base/Clock.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/ValueText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace clients {

namespace {
const QString kRecordSql = QStringLiteral("SELECT * FROM [Client Criminal History] WHERE [ID] = ?");
}

frmClientCriminalMaint::frmClientCriminalMaint()
    : ui::Form(QStringLiteral("frmClientCriminalMaint"))
{
    setWindowTitle(QStringLiteral("Client Criminal History Entry"));
    buildControls();
    // Load: no close button, the first size is the smallest, the work area's corner
    setCloseButtonDisabled(true);
    core::SetupDataControl(adoData1, core::session().MainConnectionString,
                           QStringLiteral("SELECT * FROM [Client Criminal History] WHERE ID = -1"), ui::DataSource::adUseServer, 1);
    core::SetupDataControl(adoOffenses, core::session().MainConnectionString,
                           QStringLiteral("SELECT ID, Description FROM [Court Charges] WHERE ID = -1"), ui::DataSource::adUseClient,
                           25);
    for (ui::DataSource* control : {&adoData1, &adoOffenses})
        connect(control, &ui::DataSource::error, this,
                [](int number, const QString&, bool* cancelDisplay) { *cancelDisplay = core::IgnoreDataControlError(number); });
    fields_.bind(Text2, QStringLiteral("Notes"));
    fields_.bind(Text3, QStringLiteral("ID"));
    DataCombo1->setRowSource(&adoOffenses, QStringLiteral("Description"), QStringLiteral("ID"));
    fields_.bind(DataCombo1, QStringLiteral("Court Charge ID"));
    adjustSize();
    setMinimumSize(size());
    core::FitFormToWorkArea(this);
}

frmClientCriminalMaint::~frmClientCriminalMaint() = default;

void frmClientCriminalMaint::buildControls()
{
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QString::fromLatin1(name));
        return w;
    };
    Text3 = static_cast<QLineEdit*>(named(new QLineEdit(this), "Text3"));
    Text3->setReadOnly(true);
    DataCombo1 = static_cast<ui::DataCombo*>(named(new ui::DataCombo(this), "DataCombo1"));
    DataCombo1->setMinimumWidth(200);
    Text7 = static_cast<QLineEdit*>(named(new QLineEdit(this), "Text7"));
    Text7->installEventFilter(this);
    auto* frame = new QGroupBox(QStringLiteral("Notes "), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Text2 = static_cast<QPlainTextEdit*>(named(new QPlainTextEdit(frame), "Text2"));
    auto* hint = new QLabel(QStringLiteral("Press F12 for user/date/time stamp."), frame);
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(Text2);
    frameLayout->addWidget(hint);
    OkButton = static_cast<QPushButton*>(named(new QPushButton(QStringLiteral("&OK"), this), "OkButton"));
    CancelButton = static_cast<QPushButton*>(named(new QPushButton(QStringLiteral("Cancel"), this), "CancelButton"));
    // a click on Cancel leaves the focus where it is: no lost-focus checks
    CancelButton->setFocusPolicy(Qt::TabFocus);
    CancelButton->installEventFilter(this);
    setDefaultButton(OkButton);
    setCancelButton(CancelButton);
    connect(OkButton, &QPushButton::clicked, this, &frmClientCriminalMaint::OkButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmClientCriminalMaint::CancelButton_Click);
    notes_ = new NotesBox(Text2, this, OkButton, true);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("ID"), this), 0, 0);
    grid->addWidget(Text3, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Charge"), this), 1, 0);
    grid->addWidget(DataCombo1, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Date"), this), 2, 0);
    grid->addWidget(Text7, 2, 1);
    grid->addWidget(frame, 3, 0, 4, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    grid->addLayout(buttons, 0, 3, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Date Created:"), this), 3, 3, Qt::AlignTop);
    grid->addWidget(new QLabel(QStringLiteral("Last Updated:"), this), 5, 3, Qt::AlignTop);
    for (int i = 0; i < 4; ++i) {
        Label1[i] = new QLabel(this);
        Label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        Label1[i]->setMinimumWidth(140);
        grid->addWidget(Label1[i], 3 + i, 4, Qt::AlignTop);
    }
    grid->setRowStretch(6, 1);
    setTabOrder(Text3, DataCombo1);
    setTabOrder(DataCombo1, Text7);
    setTabOrder(Text7, Text2);
    setTabOrder(Text2, OkButton);
    setTabOrder(OkButton, CancelButton);
}

void frmClientCriminalMaint::onActivate() { Form_Activate(); }

void frmClientCriminalMaint::Form_Activate()
{
    if (!RecordLoaded)
        LoadRecord();
}

void frmClientCriminalMaint::LoadRecord()
{
    RecordLoaded = true;
    if (addMode_) {
        const int id = edit_.createRow([this](db::Recordset& rs) { rs[u"Client ID"] = db::Value(clientId_); });
        if (!id) {
            unload();
            return;
        }
        dataId_ = id;
    }
    if (!OpenRecord()) {
        unload();
        return;
    }
    db::Recordset* rs = edit_.recordset();
    const db::Value date = rs->value(u"Date");
    Text7->setText(date.isNull() ? QString() : DateBoxText(date.toDate()));
    const char16_t* stamps[] = {u"Created By", u"Date Created", u"Updated By", u"Last Updated"};
    for (int i = 0; i < 4; ++i)
        Label1[i]->setText(ui::valueText(rs->value(stamps[i]), i % 2 ? db::ColumnType::DateTime : db::ColumnType::Text));
    setWindowTitle(addMode_ ? QStringLiteral("New Detail for Client's Criminal History")
                            : QStringLiteral("Criminal History Detail for Client"));
}

bool frmClientCriminalMaint::OpenRecord()
{
    ui::WaitCursor hourglass;
    core::RefreshDataControl(adoOffenses, QStringLiteral("SELECT ID, Description FROM [Court Charges] ORDER BY Description"));
    switch (edit_.open(dataId_, kRecordSql, QStringLiteral("Client ID"))) {
    case core::DetailWindowSession::Access::Editable:
        return true;
    case core::DetailWindowSession::Access::ReadOnly:
        OkButton->hide();
        MakeReadOnly();
        return true;
    default:
        return false;
    }
}

void frmClientCriminalMaint::MakeReadOnly() { core::DisableInputControls(this); }

bool frmClientCriminalMaint::CheckDateField(bool required)
{
    if (core::ValidateDateEntry(Text7->text(), required))
        return true;
    Text7->setFocus();
    return false;
}

bool frmClientCriminalMaint::IsValid() { return CheckDateField(false); }

void frmClientCriminalMaint::Text7_LostFocus()
{
    if (!CancelPressed)
        CheckDateField(false);
}

void frmClientCriminalMaint::OkButton_Click()
{
    if (!edit_.editable() || !IsValid())
        return;
    db::Recordset& rs = *edit_.recordset();
    const QDateTime now = platform::clock().now();
    const QString user = core::session().CurrentUserName;
    try {
        fields_.write();
        if (addMode_) {
            rs[u"Created By"] = user;
            rs[u"Date Created"] = db::Value(now);
            rs[u"Updated By"] = QString();
            rs[u"Last Updated"] = db::Value();
        } else {
            rs[u"Updated By"] = user;
            rs[u"Last Updated"] = db::Value(now);
        }
        const QString typed = Text7->text().trimmed();
        rs[u"Date"] = typed.isEmpty() ? db::Value() : db::Value(*core::ParseDateEntry(typed));
    } catch (const db::DbError& e) {
        adoData1.reportError(e);
        return;
    }
    if (!edit_.save()) {
        ShowNothingSaved();
        return;
    }
    unload();
}

void frmClientCriminalMaint::CancelButton_Click()
{
    edit_.cancel();
    unload();
}

bool frmClientCriminalMaint::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CancelButton && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress))
        CancelPressed = true;
    if (watched == Text7 && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            Text7_LostFocus();
    }
    return ui::Form::eventFilter(watched, event);
}

} // namespace clients
