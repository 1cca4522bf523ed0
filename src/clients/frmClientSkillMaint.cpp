#include "clients/frmClientSkillMaint.h"

#include "clients/NotesBox.h"
#include "clients/SaveFailed.h"
#include "core/Connections.h"
#include "core/DataControls.h"
#include "core/LayoutHelpers.h"
#include "core/RereadError.h"
#include "core/Session.h"
#include "core/TextBoxTools.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "platform/ui/ValueText.h"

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
const QString kLockTable = QStringLiteral("Clients/Skills Cross Reference");
const QString kRecordSql = QStringLiteral("SELECT * FROM [Clients/Skills Cross Reference] WHERE [ID] = ?");
} // namespace

frmClientSkillMaint::frmClientSkillMaint()
    : ui::Form(QStringLiteral("frmClientSkillMaint"))
{
    setWindowTitle(QStringLiteral("Client Skill Entry"));
    buildControls();
    setCloseButtonDisabled(true);
    const QString& cs = core::session().MainConnectionString;
    core::SetupDataControl(adoData1, cs, QStringLiteral("SELECT * FROM [Clients/Skills Cross Reference] WHERE [ID] = -1"),
                           ui::DataSource::adUseServer, 1);
    core::SetupDataControl(adoSkills, cs, QStringLiteral("SELECT ID, Description FROM Skills WHERE [ID] = -1"),
                           ui::DataSource::adUseClient, 25);
    core::SetupDataControl(adoClients, cs, QStringLiteral("SELECT ID, [Last Name] FROM Clients WHERE ID = -1"),
                           ui::DataSource::adUseClient, 25);
    for (ui::DataSource* control : {&adoData1, &adoSkills, &adoClients})
        connect(control, &ui::DataSource::error, this,
                [](int number, const QString&, bool* cancelDisplay) { *cancelDisplay = core::IgnoreDataControlError(number); });
    fields_.bind(Text2, QStringLiteral("Notes"));
    fields_.bind(Text3, QStringLiteral("ID"));
    DataCombo1->setRowSource(&adoSkills, QStringLiteral("Description"), QStringLiteral("ID"));
    fields_.bind(DataCombo1, QStringLiteral("Skill ID"));
    dcClient->setRowSource(&adoClients, QStringLiteral("Full_Name"), QStringLiteral("ID"));
    fields_.bind(dcClient, QStringLiteral("Client ID"));
    adjustSize();
    setMinimumSize(size());
    core::FitFormToWorkArea(this);
}

frmClientSkillMaint::~frmClientSkillMaint() = default;

void frmClientSkillMaint::buildControls()
{
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text3->setReadOnly(true);
    clientPrompt_ = new QLabel(QStringLiteral("Client"), this);
    dcClient = new ui::DataCombo(this);
    dcClient->setObjectName(QStringLiteral("dcClient"));
    DataCombo1 = new ui::DataCombo(this);
    DataCombo1->setObjectName(QStringLiteral("DataCombo1"));
    DataCombo1->setMinimumWidth(180);
    DataCombo1->installEventFilter(this);
    auto* frame = new QGroupBox(QStringLiteral("Notes "), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    Text2 = new QPlainTextEdit(frame);
    Text2->setObjectName(QStringLiteral("Text2"));
    (new QVBoxLayout(frame))->addWidget(Text2);
    OkButton = new QPushButton(QStringLiteral("&OK"), this);
    OkButton->setObjectName(QStringLiteral("OkButton"));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setFocusPolicy(Qt::TabFocus); // a click leaves the skill box's check alone
    CancelButton->installEventFilter(this);
    setDefaultButton(OkButton);
    setCancelButton(CancelButton);
    connect(OkButton, &QPushButton::clicked, this, &frmClientSkillMaint::OkButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &frmClientSkillMaint::CancelButton_Click);
    new NotesBox(Text2, this, OkButton, false);

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Database ID"), this), 0, 0);
    grid->addWidget(Text3, 0, 1);
    grid->addWidget(clientPrompt_, 1, 0);
    grid->addWidget(dcClient, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Skill"), this), 2, 0);
    grid->addWidget(DataCombo1, 2, 1, 1, 2);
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
    clientPrompt_->hide();
    dcClient->hide();
    setTabOrder(Text3, dcClient);
    setTabOrder(dcClient, DataCombo1);
    setTabOrder(DataCombo1, Text2);
    setTabOrder(Text2, OkButton);
    setTabOrder(OkButton, CancelButton);
}

void frmClientSkillMaint::onActivate() { Form_Activate(); }

void frmClientSkillMaint::Form_Activate()
{
    if (!SkillEntryInitialized)
        LoadSkillEntry();
}

int frmClientSkillMaint::entryClient() const
{
    if (clientId_ > 0)
        return clientId_;
    const db::Value chosen = dcClient->boundText();
    return chosen.isNull() ? 0 : chosen.toInt();
}

void frmClientSkillMaint::LoadSkillEntry()
{
    SkillEntryInitialized = true;
    const core::Session& s = core::session();
    if (addMode_) {
        // entries of this client left without a skill, unless a window has one open
        db::Connection c;
        if (core::OpenConnection(c, s.MainConnectionString)) {
            core::ExecuteSQL(c,
                             QStringLiteral("DELETE FROM [Clients/Skills Cross Reference] WHERE [Client ID] = ? AND [Skill ID] = 0 "
                                            "AND ID NOT IN (SELECT Table_ID FROM CV_Lock_Queue WHERE Table_Name = ?)"),
                             {db::Value(clientId_), db::Value(kLockTable)});
            core::CloseConnection(c);
        }
        const int id = edit_.createRow([this](db::Recordset& rs) {
            rs[u"Client ID"] = db::Value(clientId_);
            rs[u"Skill ID"] = db::Value(skillId_);
        });
        if (!id) {
            unload();
            return;
        }
        dataId_ = id;
    }
    if (!LoadSkillRecord()) {
        unload();
        return;
    }
    db::Recordset* rs = edit_.recordset();
    const char16_t* stamps[] = {u"Created By", u"Date Created", u"Updated By", u"Last Updated"};
    for (int i = 0; i < 4; ++i)
        Label1[i]->setText(ui::valueText(rs->value(stamps[i]), i % 2 ? db::ColumnType::DateTime : db::ColumnType::Text));

    // without a client given, the entry's client is chosen here (once)
    const int rowClient = rs->value(u"Client ID").toInt();
    if (clientId_ <= 0) {
        clientPrompt_->show();
        dcClient->show();
        dcClient->setEnabled(edit_.editable() && rowClient <= 0);
    }
    if (addMode_) {
        setWindowTitle(QStringLiteral("New Skill for Client"));
    } else {
        const int client = clientId_ > 0 ? clientId_ : rowClient;
        QString title = QStringLiteral("Skill Detail for Unknown Client #") + QString::number(client);
        db::Connection c;
        if (core::OpenConnection(c, s.MainConnectionString)) {
            try {
                const db::ResultTable t = c.Query(QStringLiteral("SELECT [First Name], [Last Name] FROM [Clients] WHERE [ID] = ?"),
                                                  {db::Value(client)});
                if (!t.rows.empty()) {
                    title = QStringLiteral("Skill Detail for ");
                    if (!t.rows[0][0].isNull())
                        title += t.rows[0][0].toString() + u' ';
                    title += t.rows[0][1].toString();
                }
            } catch (const db::DbError&) {
            }
            core::CloseConnection(c);
        }
        setWindowTitle(title);
    }
    if (skillId_ > 0)
        DataCombo1->setEnabled(false);
}

bool frmClientSkillMaint::LoadSkillRecord()
{
    ui::WaitCursor hourglass;
    if (skillId_ < 1)
        core::RefreshDataControl(adoSkills, QStringLiteral("SELECT ID, Description FROM Skills ORDER BY [Description]"));
    else
        core::RefreshDataControl(adoSkills, QStringLiteral("SELECT ID, Description FROM Skills WHERE [ID] = ?"),
                                 {db::Value(skillId_)});
    // the client box lists every client when none was given, else that one
    const QString clients = QStringLiteral("SELECT ID, [Last Name] & ', ' & [First Name] AS Full_Name FROM Clients ");
    if (clientId_ <= 0)
        core::RefreshDataControl(adoClients, clients + QStringLiteral("ORDER BY [Last Name], [First Name]"));
    else
        core::RefreshDataControl(adoClients, clients + QStringLiteral("WHERE ID = ?"), {db::Value(clientId_)});
    switch (edit_.open(dataId_, kRecordSql, QStringLiteral("Skill ID"))) {
    case core::DetailWindowSession::Access::Editable:
        return true;
    case core::DetailWindowSession::Access::ReadOnly:
        OkButton->hide();
        core::DisableInputControls(this);
        return true;
    default:
        return false;
    }
}

bool frmClientSkillMaint::CheckDuplicateSkill()
{
    if (DataCombo1->currentText().isEmpty())
        return true;
    const db::Value skill = DataCombo1->boundText();
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return true;
    bool unique = true;
    try {
        unique = c.QueryValue(QStringLiteral("SELECT ID FROM [Clients/Skills Cross Reference] WHERE [Client ID] = ? "
                                             "AND [Skill ID] = ? AND ID <> ?"),
                              {db::Value(entryClient()), skill, db::Value(dataId_)})
                     .isNull();
    } catch (const db::DbError& e) {
        adoData1.reportError(e);
    }
    core::CloseConnection(c);
    if (!unique)
        ui::MsgBox(QStringLiteral("That skill has already been selected for this client."), ui::vbInformation);
    return unique;
}

bool frmClientSkillMaint::IsSkillEntryValid()
{
    if (entryClient() <= 0) {
        ui::MsgBox(QStringLiteral("Please choose the client of this skill entry."), ui::vbInformation);
        dcClient->setFocus();
        return false;
    }
    return CheckDuplicateSkill();
}

void frmClientSkillMaint::DataCombo1_LostFocus()
{
    if (!CancelPressed)
        CheckDuplicateSkill();
}

void frmClientSkillMaint::OkButton_Click()
{
    if (!edit_.editable() || !IsSkillEntryValid())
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

void frmClientSkillMaint::CancelButton_Click()
{
    edit_.cancel();
    unload();
}

bool frmClientSkillMaint::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == CancelButton && (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress))
        CancelPressed = true;
    if (watched == DataCombo1 && event->type() == QEvent::FocusOut) {
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            DataCombo1_LostFocus();
    }
    return ui::Form::eventFilter(watched, event);
}

} // namespace clients
