#include "mainwindow/frmWaitingListMaint.h"

#include "core/Connections.h"
#include "core/GeneralDate.h"
#include "core/LayoutHelpers.h"
#include "core/RowWrites.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "core/TextBoxTools.h"
#include "mainwindow/DateTimeText.h"
#include "mainwindow/ErrorMessage.h"
#include "mainwindow/MenuTargets.h"
#include "mainwindow/ProcessingStats.h"
#include "platform/base/Clock.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mainwindow {

namespace {

QDateTime toTheSecond(QDateTime t)
{
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

// A combo box's selected value: the list row that its text names (in the
// list's own spelling), else the text as typed.
QString selectedValue(const QComboBox* box)
{
    const QString text = box->currentText();
    const int row = box->findText(text, Qt::MatchFixedString);
    return row >= 0 ? box->itemText(row) : text;
}

void setSelectedValue(QComboBox* box, const QString& value)
{
    const int row = value.isEmpty() ? -1 : box->findText(value, Qt::MatchFixedString);
    box->setCurrentIndex(row);
    box->setEditText(row >= 0 ? box->itemText(row) : value);
}

// Val(): the leading number of a text, 0 when there is none.
int leadingNumber(const QString& text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

frmWaitingListMaint::frmWaitingListMaint()
    : ui::Form(QStringLiteral("frmWaitingListMaint"))
{
    setWindowTitle(QStringLiteral("Waiting List Detail"));
    buildControls();
    // Load: no close button; the remembered size; the work area's corner
    setCloseButtonDisabled(true);
    adjustSize();
    loadedSize_ = size();
    setMinimumSize(loadedSize_);
    core::MoveToWorkAreaBottomRight(this);
}

frmWaitingListMaint::~frmWaitingListMaint() = default;

void frmWaitingListMaint::buildControls()
{
    auto line = [this](const char* name, int maxLength) {
        auto* box = new QLineEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        if (maxLength)
            box->setMaxLength(maxLength);
        return box;
    };
    auto combo = [this](const char* name) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setProperty(core::kDataBoundProperty, true);
        box->installEventFilter(this);
        return box;
    };
    Text3 = line("Text3", 0);
    Text3->setReadOnly(true);
    Text1 = line("Text1", 25);
    Text5 = line("Text5", 20);
    Text4 = line("Text4", 0);
    Text4->setValidator(new QIntValidator(0, 2147483647, Text4));
    Text7 = line("Text7", 25);
    dcPurpose = combo("dcPurpose");
    Text6 = line("Text6", 30);
    dcWaitingFor = combo("dcWaitingFor");
    Text2 = line("Text2", 30);
    Text2->setReadOnly(true);
    Text2->installEventFilter(this);

    cmdClearWaitingFor = new QPushButton(QStringLiteral("X"), this);
    cmdClearWaitingFor->setObjectName(QStringLiteral("cmdClearWaitingFor"));
    OKButton = new QPushButton(QStringLiteral("&OK"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->installEventFilter(this);
    cmdProcess = new QPushButton(QStringLiteral("&Process"), this);
    cmdProcess->setObjectName(QStringLiteral("cmdProcess"));
    setDefaultButton(OKButton);
    setCancelButton(CancelButton);

    auto* fields = new QGridLayout;
    int row = 0;
    auto prompt = [this, fields](const char* text, int r, int column) {
        auto* label = new QLabel(QString::fromLatin1(text), this);
        label->setObjectName(QStringLiteral("lblPrompts_") + QString::number(r) + u'_' + QString::number(column));
        fields->addWidget(label, r, column);
        return label;
    };
    prompt("Database ID", row, 0);
    fields->addWidget(Text3, row++, 1);
    prompt("Last Name", row, 0);
    fields->addWidget(Text1, row++, 1, 1, 3);
    prompt("First Name", row, 0);
    fields->addWidget(Text5, row, 1);
    prompt("Client ID", row, 2);
    fields->addWidget(Text4, row++, 3);
    prompt("Middle Name", row, 0);
    fields->addWidget(Text7, row++, 1, 1, 3);
    prompt("Purpose", row, 0);
    fields->addWidget(dcPurpose, row++, 1, 1, 3);
    prompt("Extra Info", row, 0);
    fields->addWidget(Text6, row++, 1, 1, 3);
    prompt("Waiting For", row, 0);
    auto* waiting = new QHBoxLayout;
    waiting->addWidget(dcWaitingFor, 1);
    waiting->addWidget(cmdClearWaitingFor);
    fields->addLayout(waiting, row++, 1, 1, 3);
    prompt("Check-In Time", row, 0);
    fields->addWidget(Text2, row++, 1, 1, 3);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OKButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch(1);
    buttons->addWidget(cmdProcess);

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(fields, 1);
    layout->addLayout(buttons);

    setTabOrder(Text3, Text1);
    setTabOrder(Text1, Text5);
    setTabOrder(Text5, Text7);
    setTabOrder(Text7, Text4);
    setTabOrder(Text4, dcPurpose);
    setTabOrder(dcPurpose, Text6);
    setTabOrder(Text6, dcWaitingFor);
    setTabOrder(dcWaitingFor, cmdClearWaitingFor);
    setTabOrder(cmdClearWaitingFor, OKButton);
    setTabOrder(OKButton, CancelButton);
    setTabOrder(CancelButton, cmdProcess);
    setTabOrder(cmdProcess, Text2);

    connect(Text1, &QLineEdit::textChanged, this, [this] { core::ProperCaseText(Text1); });
    connect(Text5, &QLineEdit::textChanged, this, [this] { core::ProperCaseText(Text5); });
    connect(cmdClearWaitingFor, &QPushButton::clicked, this, [this] { cmdClearWaitingFor_Click(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
    connect(cmdProcess, &QPushButton::clicked, this, [this] { cmdProcess_Click(); });
}

void frmWaitingListMaint::resizeEvent(QResizeEvent* event)
{
    ui::Form::resizeEvent(event);
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        core::MoveToWorkAreaBottomRight(this);
}

void frmWaitingListMaint::onActivate() { Form_Activate(); }

void frmWaitingListMaint::Form_Activate()
{
    if (!loaded_)
        LoadRecord();
}

bool frmWaitingListMaint::createEntry()
{
    const core::Session& s = core::session();
    ui::WaitCursor hourglass;
    db::Connection connection;
    if (!core::OpenConnection(connection, core::session().MainConnectionString))
        return false;
    try {
        connection.BeginTrans();
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM Waiting_List WHERE ID = -1"), connection, db::CursorType::Keyset,
                db::LockType::Pessimistic);
        if (core::AdoAutoAddRS(rs)) {
            rs[u"Check_In_Time"] = db::Value(toTheSecond(platform::clock().now()));
            rs[u"Client_ID"] = db::Value(0);
            rs[u"Last_Name"] = db::Value(QString());
            rs[u"First_Name"] = db::Value(QString());
            rs[u"Waiting_For"] = db::Value();
            rs[u"Purpose"] = db::Value();
            if (core::UpdateRecord(rs, false, s.IsAccess, false))
                dataId_ = rs[u"ID"].toInt();
        }
        core::CloseRecordset(rs);
        connection.CommitTrans();
        core::RefreshJetCache(connection, s.IsAccess);
    } catch (const db::DbError& e) {
        ShowUnexpectedError(e);
    }
    core::CloseConnection(connection);
    return true;
}

void frmWaitingListMaint::fillLists()
{
    dcPurpose->clear();
    dcWaitingFor->clear();
    db::Connection main;
    if (core::OpenConnection(main, core::session().MainConnectionString)) {
        for (const auto& row :
             main.Query(QStringLiteral("SELECT Purpose FROM Waiting_List_Purposes ORDER BY Purpose")).rows)
            if (!row[0].isNull())
                dcPurpose->addItem(row[0].toString());
        core::CloseConnection(main);
    }
    db::Connection users;
    if (core::OpenConnection(users, core::session().UsersConnectionString)) {
        for (const auto& row : users
                                   .Query(QStringLiteral("SELECT [User Name] FROM [Application User List] "
                                                         "WHERE [Allow Access] = TRUE ORDER BY [User Name]"))
                                   .rows)
            if (!row[0].isNull())
                dcWaitingFor->addItem(row[0].toString());
        core::CloseConnection(users);
    }
}

bool frmWaitingListMaint::OpenEntryAndLists()
{
    ui::WaitCursor hourglass;
    if (!core::OpenConnection(connection_, core::session().MainConnectionString))
        return false;
    entry_.Open(QStringLiteral("SELECT * FROM Waiting_List WHERE ID = ?"), connection_, db::CursorType::Keyset,
                db::LockType::Pessimistic, {db::Value(dataId_)});
    fillLists();
    return true;
}

void frmWaitingListMaint::showEntry()
{
    auto show = [this](QLineEdit* box, const QString& text) {
        box->setText(text);
        shown_.insert(box, box->text());
    };
    show(Text3, QString::number(entry_[u"ID"].toLong()));
    show(Text1, entry_[u"Last_Name"].toString());
    show(Text5, entry_[u"First_Name"].toString());
    show(Text4, entry_[u"Client_ID"].isNull() ? QString() : QString::number(entry_[u"Client_ID"].toLong()));
    show(Text7, entry_[u"Middle_Name"].toString());
    show(Text6, entry_[u"Extra_Info"].toString());
    show(Text2, core::GeneralDateText(entry_[u"Check_In_Time"].toDateTime()));
}

void frmWaitingListMaint::LoadRecord()
{
    loaded_ = true;
    if (addMode_ && !createEntry()) {
        unload();
        return;
    }
    try {
        if (!OpenEntryAndLists()) {
            unload();
            return;
        }
        if (entry_.Eof()) {
            ui::MsgBox(QStringLiteral("Unable to retrieve record #") + QString::number(dataId_),
                       ui::vbOKOnly | ui::vbCritical);
            unload();
            return;
        }
        showEntry();
        const int claim = core::CanEditRecord(entry_[u"Last_Name"], true, &connection_);
        if (claim == core::ClaimFailed) {
            unload();
            return;
        }
        if (claim == core::ClaimBusyElsewhere) {
            // read-only: no OK, and no Process (its save would write the row
            // that another workstation edits)
            readOnly_ = true;
            OKButton->hide();
            cmdProcess->setEnabled(false);
            core::DisableInputControls(this);
        }
        ui::WaitCursor hourglass;
        setWindowTitle(addMode_ ? QStringLiteral("New Waiting List Entry") : QStringLiteral("Waiting List Entry"));
        setSelectedValue(dcPurpose, entry_[u"Purpose"].toString());
        setSelectedValue(dcWaitingFor, entry_[u"Waiting_For"].toString());
        SetClearButton();
        if (!readOnly_) {
            connection_.BeginTrans();
            inSession_ = true;
        }
    } catch (const db::DbError& e) {
        ShowUnexpectedError(e);
        unload();
    }
}

bool frmWaitingListMaint::CheckPurpose()
{
    if (selectedValue(dcPurpose).size() <= 30)
        return true;
    ui::MsgBox(QStringLiteral("The purpose can only be 30 characters at the most in length."),
               ui::vbOKOnly | ui::vbInformation);
    dcPurpose->setFocus();
    return false;
}

bool frmWaitingListMaint::CheckWaitingFor()
{
    if (selectedValue(dcWaitingFor).size() <= 20)
        return true;
    ui::MsgBox(QStringLiteral("The name of whom you are waiting for can only be 20 characters at the most in length."),
               ui::vbOKOnly | ui::vbInformation);
    dcWaitingFor->setFocus();
    return false;
}

bool frmWaitingListMaint::IsValid() { return CheckPurpose() && CheckWaitingFor(); }

void frmWaitingListMaint::SetClearButton() { cmdClearWaitingFor->setEnabled(!selectedValue(dcWaitingFor).isEmpty()); }

void frmWaitingListMaint::cmdClearWaitingFor_Click()
{
    setSelectedValue(dcWaitingFor, QString());
    cmdClearWaitingFor->setEnabled(false);
}

bool frmWaitingListMaint::SaveRecord()
{
    const core::Session& s = core::session();
    try {
        entry_[u"Purpose"] = db::Value(selectedValue(dcPurpose));
        entry_[u"Waiting_For"] = db::Value(selectedValue(dcWaitingFor));
        // the text boxes write what the user changed
        auto put = [this](QLineEdit* box, const char16_t* field, bool number) {
            if (shown_.value(box) == box->text())
                return;
            const QString text = box->text().trimmed();
            if (number)
                entry_[field] = text.isEmpty() ? db::Value() : db::Value(text.toInt());
            else
                entry_[field] = db::Value(box->text());
        };
        put(Text1, u"Last_Name", false);
        put(Text5, u"First_Name", false);
        put(Text4, u"Client_ID", true);
        put(Text7, u"Middle_Name", false);
        put(Text6, u"Extra_Info", false);
        // a failed write keeps the window open with what was typed
        if (!core::UpdateRecord(entry_, false, s.IsAccess, false))
            return false;
        endWindowSession(true);
        return true;
    } catch (const db::DbError& e) {
        ShowUnexpectedError(e);
        return false;
    }
}

void frmWaitingListMaint::endWindowSession(bool commit)
{
    const core::Session& s = core::session();
    if (inSession_) {
        inSession_ = false;
        try {
            if (commit)
                connection_.CommitTrans();
            else
                connection_.RollbackTrans();
        } catch (const db::DbError& e) {
            ShowUnexpectedError(e);
        }
    }
    if (connection_.IsOpen())
        core::RefreshJetCache(connection_, s.IsAccess);
    core::CloseConnection(connection_);
}

void frmWaitingListMaint::OKButton_Click()
{
    if (IsValid() && SaveRecord())
        unload();
}

void frmWaitingListMaint::CancelButton_Click()
{
    cancelling_ = true;
    if (addMode_ && !readOnly_) {
        try {
            if (entry_.IsOpen() && !entry_.Eof()) {
                core::CancelRecordUpdate(entry_);
                core::DeleteRecord(entry_, false, core::session().IsAccess);
            }
        } catch (const db::DbError& e) {
            ShowUnexpectedError(e);
        }
        endWindowSession(true);
    } else if (!readOnly_) {
        if (entry_.IsOpen())
            core::CancelRecordUpdate(entry_);
        endWindowSession(false);
    }
    unload();
}

void frmWaitingListMaint::cmdProcess_Click()
{
    for (ui::Form* f : ui::loadedForms()) {
        if (f->objectName() == u"frmClientMaint") {
            ui::MsgBox(QStringLiteral("The Client Detail window already open with another record.\n\n"
                                      "Finish up that client before processing another from the waiting list."),
                       ui::vbOKOnly | ui::vbInformation);
            return;
        }
    }
    if (readOnly_ || !IsValid())
        return;
    Processed p;
    p.id = leadingNumber(Text3->text());
    p.clientId = leadingNumber(Text4->text());
    p.lastName = Text1->text();
    p.firstName = Text5->text();
    p.middleName = Text7->text();
    ProcessedEntry stats;
    stats.clientId = p.clientId;
    stats.checkIn = entry_[u"Check_In_Time"].toDateTime();
    stats.purpose = dcPurpose->currentText();
    stats.extraInfo = Text6->text();
    if (!SaveRecord())
        return;
    bool track = false;
    try {
        track = core::GetUseWaitingList() && core::GetTrackProcessingStats();
    } catch (const db::DbError& e) {
        ShowUnexpectedError(e);
    }
    if (track)
        AddProcessingStatsRow(stats);
    processedEntry_ = p;
    processed_ = true;
    unload();
}

void frmWaitingListMaint::removeProcessedEntry()
{
    db::Connection connection;
    if (!core::OpenConnection(connection, core::session().MainConnectionString))
        return;
    core::ExecuteSQL(connection, QStringLiteral("DELETE FROM Waiting_List WHERE ID = ?"),
                     {db::Value(processedEntry_.id)});
    core::CloseConnection(connection);
}

void frmWaitingListMaint::onUnload()
{
    if (processed_) {
        removeProcessedEntry();
        ClientWindowRequest request;
        if (processedEntry_.clientId != 0) {
            request.addMode = false;
            request.dataId = processedEntry_.clientId;
        } else {
            request.addMode = true;
            request.dataId = 0;
            request.lastName = processedEntry_.lastName;
            request.firstName = processedEntry_.firstName;
            request.middleName = processedEntry_.middleName;
        }
        if (const ClientWindowOpener open = menuTargets().clientWindowOpener())
            open(request);
    }
    // closed any other way (the session ending): the edit is dropped
    if (inSession_) {
        if (entry_.IsOpen())
            core::CancelRecordUpdate(entry_);
        endWindowSession(false);
    }
    core::CloseRecordset(entry_);
    core::CloseConnection(connection_);
}

bool frmWaitingListMaint::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CancelButton) {
        if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress)
            cancelling_ = true;
        return false;
    }
    if (watched == Text2) {
        if (event->type() == QEvent::FocusIn)
            setDefaultButton(nullptr);
        else if (event->type() == QEvent::FocusOut)
            setDefaultButton(OKButton);
        return false;
    }
    if ((watched == dcPurpose || watched == dcWaitingFor) && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason)
            return false;
        // leaving towards Cancel is cancelling
        if (QApplication::focusWidget() == CancelButton)
            cancelling_ = true;
        if (cancelling_ || !loaded_)
            return false;
        if (watched == dcPurpose)
            CheckPurpose();
        else if (CheckWaitingFor())
            SetClearButton();
    }
    return false;
}

} // namespace mainwindow
