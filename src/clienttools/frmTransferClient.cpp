/*
 * Compares one client in the main database with the client of the same ID in the remote database,
 * and copies it over on request. Setting the ID reads both records into two frames that share the
 * label arrays, told apart by index offsets. The buttons work only after the remote record was
 * looked up without an error, and they act on the ID and path last used for the comparison. A
 * local record that can't be read closes the window.
 */
#include "clienttools/frmTransferClient.h"

#include "clienttools/ClientTransfer.h"
#include "core/PromptRows.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "core/WindowParts.h"
#include "platform/db/Connection.h"
#include "platform/ui/ElidedLabel.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace clienttools {

namespace {

// Returns the label it was given, so that making, naming and storing one fit in a single
// expression.
QLabel* named(QLabel* label, const QString& name)
{
    label->setObjectName(name);
    return label;
}

} // namespace

frmTransferClient::frmTransferClient() : core::RunWindow(QStringLiteral("frmTransferClient"))
{
    ui::WaitCursor hourglass;
    setWindowTitle(QStringLiteral("Transfer Client to Remote"));
    // Read once here, so the path shown, the comparison and both copies use the same file.
    remoteFile_ = RemoteDatabaseFile();
    auto* outer = new QVBoxLayout(this);
    auto* top = new QGridLayout;
    lblPrompt[0] = named(new QLabel(QStringLiteral("Transfer from:"), this), QStringLiteral("lblPrompt_0"));
    lblPrompt[1] = named(new QLabel(QStringLiteral("Copy to:"), this), QStringLiteral("lblPrompt_1"));
    lblLocal = named(new QLabel(core::session().MainDatabaseFile, this), QStringLiteral("lblLocal"));
    lblRemote = named(new QLabel(remoteFile_, this), QStringLiteral("lblRemote"));
    for (QLabel* path : {lblLocal, lblRemote}) {
        path->setWordWrap(true);
        path->setMinimumWidth(420);
        path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }
    core::AddPromptRows(top, {{lblPrompt[0], lblLocal}, {lblPrompt[1], lblRemote}});
    top->setColumnStretch(1, 1);
    makeProceedAndCancel(this, QStringLiteral("&Add"));
    cmdReplace = core::MakeButton(this, QStringLiteral("&Replace"), QStringLiteral("cmdReplace"));
    top->addWidget(cmdProceed, 0, 2);
    top->addWidget(cmdReplace, 0, 3);
    top->addWidget(cmdCancel, 1, 3);
    outer->addLayout(top);
    Frame1 = makeFrame("Client to Transfer ", "Frame1", 0, 0);
    // The offsets keep the frames apart: the local one fills addresses 0 to 3 and prompts 2 to 11,
    // this one addresses 4 to 7 and prompts 12 to 21.
    Frame2 = makeFrame("Remote Client ", "Frame2", 4, 10);
    outer->addWidget(Frame1);
    outer->addWidget(Frame2);
    setCancelButton(cmdCancel);
    setTabOrder(cmdProceed, cmdReplace);
    setTabOrder(cmdReplace, cmdCancel);
    const bool ssn = core::SettingOr(false, core::GetUseSSN);
    // The SSN captions (8, 18) and values (10, 20) are hidden before adjustSize, so the window's
    // minimum size is taken without them.
    for (int i : {8, 10, 18, 20})
        lblPrompt[i]->setVisible(ssn);
    connect(cmdProceed, &QPushButton::clicked, this, &frmTransferClient::cmdProceed_Click);
    connect(cmdReplace, &QPushButton::clicked, this, &frmTransferClient::cmdReplace_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { unload(); });
    adjustSize();
    setMinimumSize(size());
}

// Builds one frame and stores its labels at the offsets given. Counted from prompts, 2, 3, 8 and 9
// are captions and 4 to 7, 10 and 11 are values; clearValues and fill rely on the same numbers, so
// a change here must be made there too.
QGroupBox* frmTransferClient::makeFrame(const char* title, const char* name, int address, int prompts)
{
    auto* frame = new QGroupBox(QString::fromLatin1(title), this);
    frame->setObjectName(QString::fromLatin1(name));
    auto* grid = new QGridLayout(frame);
    auto prompt = [this, frame](int index, const QString& caption) {
        lblPrompt[index] = named(new QLabel(caption, frame), QStringLiteral("lblPrompt_") + QString::number(index));
        return lblPrompt[index];
    };
    auto* lines = new QVBoxLayout;
    for (int i = address; i < address + 4; ++i) {
        lblAddress[i] = named(new ui::ElidedLabel(frame), QStringLiteral("lblAddress_") + QString::number(i));
        lblAddress[i]->setMinimumWidth(420);
        lines->addWidget(lblAddress[i]);
    }
    grid->addLayout(lines, 0, 0, 2, 1);
    grid->addWidget(prompt(prompts + 8, QStringLiteral("SSN:")), 0, 1, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(prompt(prompts + 10, QString()), 0, 2, Qt::AlignTop);
    grid->addWidget(prompt(prompts + 9, QStringLiteral("Birth Date:")), 1, 1, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(prompt(prompts + 11, QString()), 1, 2, Qt::AlignTop);
    auto* stamps = new QGridLayout;
    stamps->addWidget(prompt(prompts + 2, QStringLiteral("Created:")), 0, 0, Qt::AlignTop);
    stamps->addWidget(prompt(prompts + 4, QString()), 0, 1);
    stamps->addWidget(prompt(prompts + 5, QString()), 1, 1);
    stamps->addWidget(prompt(prompts + 3, QStringLiteral("Updated:")), 0, 2, Qt::AlignTop);
    stamps->addWidget(prompt(prompts + 6, QString()), 0, 3);
    stamps->addWidget(prompt(prompts + 7, QString()), 1, 3);
    stamps->setColumnStretch(1, 1);
    stamps->setColumnStretch(3, 1);
    grid->addLayout(stamps, 2, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    // The values are still empty when the constructor fixes the window's size, so their room is
    // reserved here.
    for (int i : {prompts + 10, prompts + 11})
        lblPrompt[i]->setMinimumWidth(160);
    return frame;
}

// Empties the values and leaves the captions. With base 10 and i 4, for example, it clears prompt
// 14, the remote created stamp.
void frmTransferClient::clearValues()
{
    for (QLabel* l : lblAddress)
        l->clear();
    for (int base : {0, 10})
        for (int i : {4, 5, 6, 7, 10, 11})
            lblPrompt[base + i]->clear();
}

void frmTransferClient::fill(const ClientBlock& b, int address, int prompts)
{
    for (int i = 0; i < 4; ++i)
        lblAddress[address + i]->setText(b.address[size_t(i)]);
    // With the setting off the number isn't even put into the hidden label.
    if (core::SettingOr(false, core::GetUseSSN))
        lblPrompt[prompts + 10]->setText(b.ssn);
    lblPrompt[prompts + 11]->setText(b.birthDate);
    lblPrompt[prompts + 4]->setText(b.created);
    lblPrompt[prompts + 5]->setText(b.createdBy);
    lblPrompt[prompts + 6]->setText(b.updated);
    lblPrompt[prompts + 7]->setText(b.updatedBy);
}

void frmTransferClient::setDataID(int id)
{
    dataId_ = id;
    ShowTransferComparison();
}

// Reads the local record first, since without it there is nothing to compare or send. Both sets of
// labels are cleared beforehand, so a failed remote read can't leave the previous client's values
// on show.
void frmTransferClient::ShowTransferComparison()
{
    ui::WaitCursor hourglass;
    clearValues();
    ClientBlock local;
    try {
        db::Connection c;
        c.Open(core::session().MainConnectionString);
        local = ReadClientBlock(c, dataId_);
    } catch (const db::DbError&) {
        // A database error is handled like a missing record: one message, then the window closes.
        local.found = false;
    }
    if (!local.found) {
        ui::MsgBox(QStringLiteral("Unable to retrieve local client record. Transfer cancelled."), ui::vbCritical);
        unload();
        return;
    }
    fill(local, 0, 0);
    // Reset for each client, so an earlier success can't keep the buttons enabled after a failure.
    remoteOpen_ = false;
    try {
        // An unset path is thrown as a database error to reach the same message and disabled
        // buttons as a failed open.
        if (remoteFile_.isEmpty())
            throw db::DbError(db::err::MissingFile, QStringLiteral("No remote data path is set."));
        db::Connection remote;
        OpenRemoteDatabase(remote, remoteFile_);
        const ClientBlock office = ReadClientBlock(remote, dataId_);
        // Set only after both the open and the read succeeded, whether or not the client was found
        // there.
        remoteOpen_ = true;
        if (office.found)
            fill(office, 4, 10);
        else
            lblAddress[4]->setText(QStringLiteral("Not on remote data base."));
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Unable to open the remote data base ") + remoteFile_ + QStringLiteral("\r\n")
                       + e.description(),
                   ui::vbCritical);
    }
    cmdProceed->setEnabled(remoteOpen_);
    cmdReplace->setEnabled(remoteOpen_);
}

void frmTransferClient::cmdProceed_Click()
{
    // The window closes itself only when run returns true; otherwise it isn't touched again here.
    if (run(Close::AfterTheRun, [this] { AddClientToRemote(dataId_, remoteFile_); }))
        unload();
}

void frmTransferClient::cmdReplace_Click()
{
    if (run(Close::AfterTheRun, [this] { ReplaceRemoteClient(dataId_, remoteFile_); }))
        unload();
}

} // namespace clienttools
