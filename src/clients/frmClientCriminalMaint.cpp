#include "clients/frmClientCriminalMaint.h"

#include "core/DataControls.h"
#include "core/Session.h"
#include "core/TabOrder.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MousePointer.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace clients {

namespace {
const QString kRecordSql = QStringLiteral("SELECT * FROM [Client Criminal History] WHERE [ID] = ?");
}

frmClientCriminalMaint::frmClientCriminalMaint()
    : core::DatedEntryDialog(QStringLiteral("frmClientCriminalMaint"), QStringLiteral("Client Criminal History"),
                             {u"Created By", u"Date Created", u"Updated By", u"Last Updated"})
{
    setWindowTitle(QStringLiteral("Client Criminal History Entry"));
    buildControls();
    setUpRecord(QStringLiteral("SELECT * FROM [Client Criminal History] WHERE ID = -1"));
    core::SetupDataControl(adoOffenses, core::session().MainConnectionString,
                           QStringLiteral("SELECT ID, Description FROM [Court Charges] WHERE ID = -1"), ui::DataSource::adUseClient,
                           25);
    bindCommon({&adoOffenses});
    DataCombo1->setRowSource(&adoOffenses, QStringLiteral("Description"), QStringLiteral("ID"));
    fields_.bind(DataCombo1, QStringLiteral("Court Charge ID"));
    fitFirstSize();
}

frmClientCriminalMaint::~frmClientCriminalMaint() = default;

void frmClientCriminalMaint::buildControls()
{
    makeIdBox();
    DataCombo1 = new ui::DataCombo(this);
    DataCombo1->setObjectName(QStringLiteral("DataCombo1"));
    DataCombo1->setMinimumWidth(200);
    makeDateBox();
    QGroupBox* notes = makeNotesAndButtons(true, true);

    QGridLayout* grid = startGrid(QStringLiteral("ID"));
    grid->addWidget(new QLabel(QStringLiteral("Charge"), this), 1, 0);
    grid->addWidget(DataCombo1, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Date"), this), 2, 0);
    grid->addWidget(Text7, 2, 1);
    finishGrid(grid, notes, 3, Label1, QStringLiteral("Label1"), {0, 1, 2, 3});
    core::SetTabOrder({Text3, DataCombo1, Text7, Text2, OkButton, CancelButton});
}

void frmClientCriminalMaint::LoadRecord()
{
    openDatedEntry([this](db::Recordset& rs) { rs[u"Client ID"] = db::Value(parentId(core::Parent::ClientID)); },
                   QStringLiteral("New Detail for Client's Criminal History"),
                   QStringLiteral("Criminal History Detail for Client"));
}

bool frmClientCriminalMaint::OpenRecord()
{
    ui::WaitCursor hourglass;
    core::RefreshDataControl(adoOffenses, QStringLiteral("SELECT ID, Description FROM [Court Charges] ORDER BY Description"));
    return useAccess(edit_.open(DataID(), kRecordSql, QStringLiteral("Client ID")));
}

bool frmClientCriminalMaint::IsValid() { return CheckDateField(false); }

} // namespace clients
