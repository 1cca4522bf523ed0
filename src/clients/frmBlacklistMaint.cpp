#include "clients/frmBlacklistMaint.h"

#include "clients/NotesBox.h"
#include "clients/SaveFailed.h"
#include "core/DataControls.h"
#include "core/LayoutHelpers.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "core/TextBoxTools.h"
#include "platform/base/Clock.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace clients {

namespace {
const QString kAgencyList = QStringLiteral("SELECT  ID, Name & ' (' & City & ', ' & State & ')' AS Full_Name FROM Agencies ");
const QString kClientList = QStringLiteral("SELECT  ID, [Last Name] & ', ' & [First Name] AS Full_Name FROM Clients ");
} // namespace

frmBlacklistMaint::frmBlacklistMaint()
    : ui::Form(QStringLiteral("frmBlacklistMaint"))
{
    setWindowTitle(QStringLiteral("Disqualification Detail"));
    buildControls();
    setCloseButtonDisabled(true);
    const QString& cs = core::session().MainConnectionString;
    core::SetupDataControl(adoData1, cs, QStringLiteral("SELECT * FROM Blacklist WHERE ID = -1"), ui::DataSource::adUseServer, 1);
    core::SetupDataControl(adoAgency, cs, kAgencyList + QStringLiteral("WHERE ID = -1"), ui::DataSource::adUseClient, 25);
    core::SetupDataControl(adoClient, cs, kClientList + QStringLiteral("WHERE ID = -1"), ui::DataSource::adUseClient, 25);
    for (ui::DataSource* control : {&adoData1, &adoClient, &adoAgency})
        connect(control, &ui::DataSource::error, this,
                [](int number, const QString&, bool* cancelDisplay) { *cancelDisplay = core::IgnoreDataControlError(number); });
    fields_.bind(Text2, QStringLiteral("Notes"));
    fields_.bind(Text3, QStringLiteral("ID"));
    fields_.bind(chkManual, QStringLiteral("Manually_Entered"));
    dcClient->setRowSource(&adoClient, QStringLiteral("Full_Name"), QStringLiteral("ID"));
    fields_.bind(dcClient, QStringLiteral("Client_ID"));
    dcAgency->setRowSource(&adoAgency, QStringLiteral("Full_Name"), QStringLiteral("ID"));
    fields_.bind(dcAgency, QStringLiteral("Agency_ID"));
    const char* stamps[] = {"Created_By", "Date_Created", "Updated_By", "Last_Updated"};
    for (int i = 0; i < 4; ++i)
        fields_.bind(Label4[i], QString::fromLatin1(stamps[i]));
    adjustSize();
    setMinimumSize(size());
    core::FitFormToWorkArea(this);
}

frmBlacklistMaint::~frmBlacklistMaint() = default;

void frmBlacklistMaint::buildControls()
{
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setReadOnly(true);
    dcClient = new ui::DataCombo(this);
    dcClient->setObjectName(QStringLiteral("dcClient"));
    dcClient->setMinimumWidth(280);
    dcAgency = new ui::DataCombo(this);
    dcAgency->setObjectName(QStringLiteral("dcAgency"));
    chkManual = new QCheckBox(QStringLiteral("Manual Entry"), this);
    chkManual->setObjectName(QStringLiteral("chkManual"));
    auto* frame = new QGroupBox(QStringLiteral("Notes "), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Text2 = new QPlainTextEdit(frame);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    (new QVBoxLayout(frame))->addWidget(Text2);
    OkButton = new QPushButton(QStringLiteral("&OK"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    // OK becomes the default button when the notes box first loses the focus
    setCancelButton(CancelButton);
    connect(OkButton, &QPushButton::clicked, this, &frmBlacklistMaint::OkButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmBlacklistMaint::CancelButton_Click);
    new NotesBox(Text2, this, OkButton, false);

    agencyPrompt_ = new QLabel(QStringLiteral("Agency"), this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Database ID"), this), 0, 0);
    grid->addWidget(Text3, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Client"), this), 1, 0);
    grid->addWidget(dcClient, 1, 1, 1, 2);
    grid->addWidget(agencyPrompt_, 2, 0);
    grid->addWidget(dcAgency, 2, 1, 1, 2);
    grid->addWidget(chkManual, 3, 1);
    grid->addWidget(frame, 4, 0, 4, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(OkButton);
    buttons->addWidget(CancelButton);
    grid->addLayout(buttons, 0, 3, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Date Created:"), this), 4, 3, Qt::AlignTop);
    grid->addWidget(new QLabel(QStringLiteral("Last Updated:"), this), 6, 3, Qt::AlignTop);
    // Date_Created over Created_By, Last_Updated over Updated_By
    const int rows[] = {5, 4, 7, 6};
    for (int i = 0; i < 4; ++i) {
        Label4[i] = new QLabel(this);
        Label4[i]->setObjectName(QStringLiteral("Label4_%1").arg(i));
        Label4[i]->setMinimumWidth(140);
        grid->addWidget(Label4[i], rows[i], 4, Qt::AlignTop);
    }
    grid->setRowStretch(7, 1);
    setTabOrder(Text3, dcClient);
    setTabOrder(dcClient, dcAgency);
    setTabOrder(dcAgency, chkManual);
    setTabOrder(chkManual, Text2);
    setTabOrder(Text2, OkButton);
    setTabOrder(OkButton, CancelButton);
}

void frmBlacklistMaint::onActivate() { Form_Activate(); }

void frmBlacklistMaint::Form_Activate()
{
    if (!RecordLoaded)
        LoadRecord();
}

void frmBlacklistMaint::LoadRecord()
{
    RecordLoaded = true;
    try {
        agencyPrompt_->setText(core::GetAgencyTerm());
    } catch (const db::DbError&) {
    }
    if (addMode_) {
        const int id = edit_.createRow([this](db::Recordset& rs) {
            rs[u"Agency_ID"] = db::Value(agencyId_);
            rs[u"Client_ID"] = db::Value(clientId_);
            rs[u"Manually_Entered"] = db::Value(true);
        });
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
    ui::WaitCursor hourglass;
    setWindowTitle(addMode_ ? QStringLiteral("New Disqualification Detail") : QStringLiteral("Disqualification Detail for Agency"));
    // the side it was opened from is fixed; an existing entry has both fixed
    if (agencyId_ > 0) {
        dcAgency->setEnabled(false);
        dcAgency->setBoundText(db::Value(agencyId_));
    }
    if (clientId_ > 0) {
        dcClient->setEnabled(false);
        dcClient->setBoundText(db::Value(clientId_));
    }
    if (edit_.recordset()->value(u"Manually_Entered").toBool())
        chkManual->setEnabled(false);
}

bool frmBlacklistMaint::OpenRecord()
{
    ui::WaitCursor hourglass;
    const QString yes = core::session().SQLTrue;
    const core::DetailWindowSession::Access access =
        edit_.open(dataId_, QStringLiteral("SELECT * FROM Blacklist WHERE ID = ?"), QStringLiteral("Manually_Entered"));
    if (access == core::DetailWindowSession::Access::Missing || access == core::DetailWindowSession::Access::Refused)
        return false;
    if (agencyId_ <= 0)
        core::RefreshDataControl(adoAgency, kAgencyList + QStringLiteral("WHERE Inactive <> ") + yes
                                                + QStringLiteral(" ORDER BY Name, City, State"));
    else
        core::RefreshDataControl(adoAgency, kAgencyList + QStringLiteral("WHERE ID = ?"), {db::Value(agencyId_)});
    if (clientId_ <= 0)
        core::RefreshDataControl(adoClient, kClientList + QStringLiteral("ORDER BY [Last Name], [First Name]"));
    else
        core::RefreshDataControl(adoClient, kClientList + QStringLiteral("WHERE ID = ?"), {db::Value(clientId_)});
    // the lists came after the record: show its two sides
    fields_.read();
    if (access == core::DetailWindowSession::Access::ReadOnly) {
        OkButton->hide();
        MakeReadOnly();
    }
    return true;
}

void frmBlacklistMaint::MakeReadOnly()
{
    dcAgency->setEnabled(false);
    dcClient->setEnabled(false);
    chkManual->setEnabled(false);
    core::DisableInputControls(this);
}

bool frmBlacklistMaint::IsValid()
{
    const db::Value client = dcClient->boundText();
    if (client.isNull() || client.toInt() <= 0) {
        ui::MsgBox(QStringLiteral("Please choose the client of this disqualification entry."), ui::vbInformation);
        dcClient->setFocus();
        return false;
    }
    const db::Value agency = dcAgency->boundText();
    if (agency.isNull() || agency.toInt() <= 0) {
        QString term = QStringLiteral("agency");
        try {
            term = core::GetAgencyTerm().toLower();
        } catch (const db::DbError&) {
        }
        ui::MsgBox(QStringLiteral("Please choose the ") + term + QStringLiteral(" of this disqualification entry."),
                   ui::vbInformation);
        dcAgency->setFocus();
        return false;
    }
    return true;
}

void frmBlacklistMaint::OkButton_Click()
{
    if (!edit_.editable() || !IsValid())
        return;
    db::Recordset& rs = *edit_.recordset();
    const QDateTime now = platform::clock().now();
    const QString user = core::session().CurrentUserName;
    try {
        fields_.write();
        if (addMode_) {
            rs[u"Created_By"] = user;
            rs[u"Date_Created"] = db::Value(now);
            rs[u"Updated_By"] = QString();
            rs[u"Last_Updated"] = db::Value();
        } else {
            rs[u"Updated_By"] = user;
            rs[u"Last_Updated"] = db::Value(now);
        }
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

void frmBlacklistMaint::CancelButton_Click()
{
    edit_.cancel();
    unload();
}

} // namespace clients
