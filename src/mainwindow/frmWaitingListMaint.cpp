/*
 * Runs the detail window of one waiting list entry: it opens or creates the row, shows it, checks
 * and saves the edits, and can process the entry. LoadRecord fills the controls through showEntry,
 * which notes the shown texts so that writeUnbound writes back only the text boxes that were
 * changed. Processing has two stages: cmdProcess_Click saves and stores the result in processed_,
 * then onUnload deletes the row and asks for the client window. If that request is reported as not
 * taken, putEntryBack restores the row and removes its statistics.
 */
#include "mainwindow/frmWaitingListMaint.h"

#include "core/Connections.h"
#include "core/FocusEvents.h"
#include "core/GeneralDate.h"
#include "core/LayoutHelpers.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "core/TextBoxTools.h"
#include "core/WindowParts.h"
#include "mainwindow/DateTimeText.h"
#include "mainwindow/ErrorMessage.h"
#include "mainwindow/MenuTargets.h"
#include "mainwindow/ProcessingStats.h"
#include "mainwindow/WaitingList.h"
#include "platform/base/Clock.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/PasteNotice.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace mainwindow {

namespace {

QDateTime truncatedToSecond(QDateTime t)
{
    t.setTime(QTime(t.time().hour(), t.time().minute(), t.time().second()));
    return t;
}

// A combo box's selected value: the list row that its text names (in the
// list's own spelling), else the text as typed.
QString selectedValue(const QComboBox* box)
{
    const QString text = box->currentText();
    // MatchFixedString ignores case: with Smith in the list, a typed smith answers Smith.
    const int row = box->findText(text, Qt::MatchFixedString);
    return row >= 0 ? box->itemText(row) : text;
}

void setSelectedValue(QComboBox* box, const QString& value)
{
    // An empty value selects no row. The index is set before the text because changing it rewrites
    // the edit field, which would wipe a value that is not in the list.
    const int row = value.isEmpty() ? -1 : box->findText(value, Qt::MatchFixedString);
    box->setCurrentIndex(row);
    box->setEditText(row >= 0 ? box->itemText(row) : value);
}

// Val(): the leading number of a text, 0 when there is none.
int leadingNumber(const QString& text)
{
    bool ok = false;
    // An empty or unreadable text gives 0, the value that processing takes as no client.
    const int n = text.trimmed().toInt(&ok);
    return ok ? n : 0;
}

} // namespace

frmWaitingListMaint::frmWaitingListMaint()
    : core::DetailWindowBase(QStringLiteral("frmWaitingListMaint"), QStringLiteral("Waiting_List"), {})
{
    setWindowTitle(QStringLiteral("Waiting List Detail"));
    buildControls();
    connectChecks();
    setUpRecord(QStringLiteral("SELECT * FROM Waiting_List WHERE ID = -1"));
    // Load: the remembered size; the work area's corner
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
        // Typed text is accepted as a value but not added to the list.
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setProperty(core::kDataBoundProperty, true);
        return box;
    };
    Text3 = line("Text3", 0);
    Text3->setReadOnly(true);
    Text3->setFocusPolicy(Qt::ClickFocus); // the focus starts at the names
    Text1 = line("Text1", 25);
    Text5 = line("Text5", 20);
    Text4 = line("Text4", 0);
    // The upper bound is the largest int, since the text is later read with toInt.
    Text4->setValidator(new QIntValidator(0, 2147483647, Text4));
    Text7 = line("Text7", 25);
    dcPurpose = combo("dcPurpose");
    Text6 = line("Text6", 30);
    dcWaitingFor = combo("dcWaitingFor");
    Text2 = line("Text2", 30);
    Text2->setReadOnly(true);

    cmdClearWaitingFor = core::MakeButton(this, QStringLiteral("X"), QStringLiteral("cmdClearWaitingFor"));
    OKButton = core::MakeButton(this, QStringLiteral("&OK"), QStringLiteral("OKButton"));
    CancelButton = core::MakeButton(this, QStringLiteral("Cancel"), QStringLiteral("CancelButton"));
    cmdProcess = core::MakeButton(this, QStringLiteral("&Process"), QStringLiteral("cmdProcess"));
    setDefaultButton(OKButton);
    setOkCancel(OKButton, CancelButton);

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

    // Each call puts its second control right after its first, so the chain has to be built in
    // this order. It differs from the layout: Middle Name comes before Client ID, and the
    // read-only check-in time is last.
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

    // This also runs when the program sets the text, so the box can hold another casing than the
    // record; showEntry allows for that.
    connect(Text1, &QLineEdit::textChanged, this, [this] { core::ProperCaseText(Text1); });
    connect(Text5, &QLineEdit::textChanged, this, [this] { core::ProperCaseText(Text5); });
    connect(cmdClearWaitingFor, &QPushButton::clicked, this, [this] { cmdClearWaitingFor_Click(); });
    connect(cmdProcess, &QPushButton::clicked, this, [this] { cmdProcess_Click(); });
}

void frmWaitingListMaint::resizeEvent(QResizeEvent* event)
{
    core::DetailWindowBase::resizeEvent(event);
    // A new size would otherwise take the window out of its corner. Minimized and maximized
    // windows are left where they are.
    if (!(windowState() & (Qt::WindowMinimized | Qt::WindowMaximized)))
        core::MoveToWorkAreaBottomRight(this);
}

void frmWaitingListMaint::connectChecks()
{
    // leaving a list checks it, unless towards Cancel
    auto leaving = [this](QComboBox* box) {
        core::OnLostFocus(box, [this, box] {
            // Nothing is checked in a read-only window or on the way to Cancel, where a message
            // about a value to be dropped would only get in the way.
            if (!editable() || cancelPressed() || QApplication::focusWidget() == CancelButton)
                return;
            if (box == dcPurpose)
                CheckPurpose();
            else if (CheckWaitingFor())
                SetClearButton();
        });
    };
    leaving(dcPurpose);
    leaving(dcWaitingFor);
    // Enter in the check-in time presses no button
    core::OnFocusIn(Text2, [this] { setDefaultButton(nullptr); });
    core::OnLostFocus(Text2, [this] { setDefaultButton(OKButton); });
}

void frmWaitingListMaint::fillLists()
{
    // The purposes come from the main database and the names from the users database. If one of
    // them cannot be opened, its list stays empty and a value can still be typed.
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

void frmWaitingListMaint::showEntry(const db::Recordset& rs)
{
    auto show = [this](QLineEdit* box, const QString& text) {
        box->setText(text);
        // Stores what the box holds, not the text passed in: casing and the length limit may have
        // altered it, and that must not count as an edit by the user.
        shown_.insert(box, box->text());
    };
    show(Text3, QString::number(rs.value(u"ID").toLong()));
    show(Text1, rs.value(u"Last_Name").toString());
    show(Text5, rs.value(u"First_Name").toString());
    show(Text4, rs.value(u"Client_ID").isNull() ? QString() : QString::number(rs.value(u"Client_ID").toLong()));
    show(Text7, rs.value(u"Middle_Name").toString());
    show(Text6, rs.value(u"Extra_Info").toString());
    show(Text2, core::GeneralDateText(rs.value(u"Check_In_Time").toDateTime()));
    setSelectedValue(dcPurpose, rs.value(u"Purpose").toString());
    setSelectedValue(dcWaitingFor, rs.value(u"Waiting_For").toString());
}

void frmWaitingListMaint::LoadRecord()
{
    try {
        const bool opened = openEntry([](db::Recordset& rs) {
            rs[u"Check_In_Time"] = db::Value(truncatedToSecond(platform::clock().now()));
            rs[u"Client_ID"] = db::Value(0);
            rs[u"Last_Name"] = db::Value(QString());
            rs[u"First_Name"] = db::Value(QString());
            rs[u"Waiting_For"] = db::Value();
            rs[u"Purpose"] = db::Value();
        });
        if (!opened)
            return; // the window has unloaded
        ui::WaitCursor hourglass;
        setWindowTitle(AddMode() ? QStringLiteral("New Waiting List Entry") : QStringLiteral("Waiting List Entry"));
        showEntry(*edit_.recordset());
        SetClearButton();
    } catch (const db::DbError& e) {
        ShowUnexpectedError(e);
        unload();
    }
}

bool frmWaitingListMaint::OpenRecord()
{
    ui::WaitCursor hourglass;
    // The lists are filled before the entry is shown: clearing them also clears their edit texts,
    // and a stored value can take the list's spelling only if its row is there.
    fillLists();
    const auto access = edit_.openClaimOnly(DataID(), QStringLiteral("SELECT * FROM Waiting_List WHERE ID = ?"),
                                            QStringLiteral("Last_Name"));
    // Only a missing row is told here; useAccess turns the outcome, this one included, into the
    // answer.
    if (access == core::DetailWindowSession::Access::Missing)
        ui::MsgBox(QStringLiteral("Unable to retrieve record #") + QString::number(DataID()), ui::vbOKOnly | ui::vbCritical);
    return useAccess(access);
}

void frmWaitingListMaint::MakeReadOnly()
{
    // no Process either: its save would write the row another workstation edits
    core::DetailWindowBase::MakeReadOnly();
    cmdProcess->setEnabled(false);
}

bool frmWaitingListMaint::CheckPurpose()
{
    // The combo boxes are given no length limit, so the value is measured here: 30 characters
    // pass, 31 do not. The list's spelling is measured, as that is what gets saved.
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

// The second check runs only if the first passes, so the user gets one message at a time.
bool frmWaitingListMaint::IsValid() { return CheckPurpose() && CheckWaitingFor(); }

void frmWaitingListMaint::SetClearButton() { cmdClearWaitingFor->setEnabled(!selectedValue(dcWaitingFor).isEmpty()); }

void frmWaitingListMaint::cmdClearWaitingFor_Click()
{
    setSelectedValue(dcWaitingFor, QString());
    cmdClearWaitingFor->setEnabled(false);
}

void frmWaitingListMaint::writeUnbound(db::Recordset& rs)
{
    // The two lists are written whether changed or not; the ID and the check-in time are not
    // written here.
    rs[u"Purpose"] = db::Value(selectedValue(dcPurpose));
    rs[u"Waiting_For"] = db::Value(selectedValue(dcWaitingFor));
    // the text boxes write what the user changed
    auto put = [this, &rs](QLineEdit* box, const char16_t* field, bool number) {
        // An untouched box leaves its column alone, even where the box shows the value cased or
        // cut differently.
        if (shown_.value(box) == box->text())
            return;
        const QString text = box->text().trimmed();
        // Emptying the client ID stores Null. The other boxes store their text untrimmed.
        if (number)
            rs[field] = text.isEmpty() ? db::Value() : db::Value(text.toInt());
        else
            rs[field] = db::Value(box->text());
    };
    put(Text1, u"Last_Name", false);
    put(Text5, u"First_Name", false);
    put(Text4, u"Client_ID", true);
    put(Text7, u"Middle_Name", false);
    put(Text6, u"Extra_Info", false);
}

void frmWaitingListMaint::cmdProcess_Click()
{
    // Tested before anything is saved, because processing ends by asking for the client window.
    for (ui::Form* f : ui::loadedForms()) {
        if (f->objectName() == u"frmClientMaint") {
            ui::MsgBox(QStringLiteral("The Client Detail window already open with another record.\n\n"
                                      "Finish up that client before processing another from the waiting list."),
                       ui::vbOKOnly | ui::vbInformation);
            return;
        }
    }
    if (!editable() || !IsValid())
        return;
    // Gathered while the controls and the open recordset still hold the entry; onUnload works from
    // this copy.
    Processed p;
    p.id = leadingNumber(Text3->text());
    p.clientId = leadingNumber(Text4->text());
    // the names whole: the entry keeps what its columns hold, a new client
    // takes what a paste had to leave out (its middle name is no wider)
    p.lastName = ui::WholeText(Text1);
    p.firstName = ui::WholeText(Text5);
    p.middleName = Text7->text();
    ProcessedEntry stats;
    stats.clientId = p.clientId;
    stats.checkIn = edit_.recordset()->value(u"Check_In_Time").toDateTime();
    stats.purpose = dcPurpose->currentText();
    stats.extraInfo = Text6->text();
    // A failed save ends the processing: no statistics row is written and the entry is not taken
    // off the list.
    if (!SaveRecord())
        return;
    bool track = false;
    try {
        // If the settings cannot be read, track stays false and the entry is processed without
        // statistics.
        track = core::GetUseWaitingList() && core::GetTrackProcessingStats();
    } catch (const db::DbError& e) {
        ShowUnexpectedError(e);
    }
    if (track)
        p.statsId = AddProcessingStatsRow(stats);
    // Set before the unload, since onUnload recognizes a processed entry by it.
    processed_ = p;
    unload();
}

db::ResultTable frmWaitingListMaint::removeProcessedEntry()
{
    db::ResultTable entry;
    db::Connection connection;
    if (!core::OpenConnection(connection, core::session().MainConnectionString))
        return entry;
    try {
        // The copy has to be read before the delete. An empty answer tells the caller that nothing
        // can be put back: there was no connection, no copy, or the row is still on the list.
        entry = readEntryRow(connection, processed_->id);
    } catch (const db::DbError&) {
        // not kept: the entry cannot go back should the client window be cancelled
    }
    // The delete is tried even when the copy could not be read. A result other than 0 counts as
    // failure, and the copy is then dropped so that the row is not restored beside the original.
    if (core::ExecuteSQL(connection, QStringLiteral("DELETE FROM Waiting_List WHERE ID = ?"), {db::Value(processed_->id)}) != 0)
        entry = {}; // still on the list
    core::CloseConnection(connection);
    return entry;
}

namespace {

// The client window opened for a processed entry ended without the client
// saved: the person is still at the desk.
void putEntryBack(const db::ResultTable& entry, qint64 statsId)
{
    // Runs when notTaken is called, after this form has begun to unload, so it opens a connection
    // of its own and works from the copied entry and ID.
    db::Connection connection;
    if (!core::OpenConnection(connection, core::session().MainConnectionString))
        return;
    try {
        restoreEntryRow(connection, entry);
    } catch (const db::DbError& e) {
        ShowUnexpectedError(e);
    }
    core::CloseConnection(connection);
    RemoveProcessingStatsRow(statsId);
}

} // namespace

void frmWaitingListMaint::onUnload()
{
    // closed any other way (the session ending): the edit is dropped
    core::DetailWindowBase::onUnload();
    if (!processed_)
        return;
    // The delete follows the base class's unload, by which time this window's own edit of the row
    // has been dropped.
    const db::ResultTable entry = removeProcessedEntry();
    ClientWindowRequest request;
    // Client ID 0 means a person without a client record: the request asks for a new one and
    // passes the names. Any other number, such as 42, asks for that client, and the names are not
    // passed.
    if (processed_->clientId != 0) {
        request.addMode = false;
        request.dataId = processed_->clientId;
    } else {
        request.addMode = true;
        request.dataId = 0;
        request.lastName = processed_->lastName;
        request.firstName = processed_->firstName;
        request.middleName = processed_->middleName;
    }
    // The callback is set only when a copy exists and the row has been deleted. Entry and ID are
    // captured by value because this form may no longer exist when it runs.
    if (!entry.rows.empty())
        request.notTaken = [entry, statsId = processed_->statsId] { putEntryBack(entry, statsId); };
    if (const ClientWindowOpener open = menuTargets().clientWindowOpener())
        open(request);
}

} // namespace mainwindow
