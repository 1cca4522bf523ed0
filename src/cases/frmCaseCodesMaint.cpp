#include "cases/frmCaseCodesMaint.h"

#include "core/DataControls.h"
#include "core/RereadError.h"
#include "core/Session.h"
#include "core/TabOrder.h"
#include "core/TypingRules.h"
#include "platform/db/Recordset.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/MousePointer.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace cases {

namespace {
const QString kRecordSql = QStringLiteral("SELECT * FROM [Case Notice Dates] WHERE [ID] = ?");
}

frmCaseCodesMaint::frmCaseCodesMaint()
    : core::DatedEntryDialog(QStringLiteral("frmCaseCodesMaint"), QStringLiteral("Case Notice Dates"),
                             {u"Created By", u"Date Created", u"Updated By", u"Last Updated"})
{
    setWindowTitle(QStringLiteral("Notify Code Entry"));
    buildControls();
    setUpRecord(QStringLiteral("SELECT * FROM [Case Notice Dates] WHERE ID = -1"));
    core::SetupDataControl(adoTypes, core::session().MainConnectionString,
                           QStringLiteral("SELECT ID, Prompt FROM [Notice Types] WHERE ID = -1"), ui::DataSource::adUseClient, 25);
    bindCommon({&adoTypes});
    DataCombo1->setRowSource(&adoTypes, QStringLiteral("Prompt"), QStringLiteral("ID"));
    fields_.bind(DataCombo1, QStringLiteral("Notice Type ID"));
    fields_.bind(Text1, QStringLiteral("Code"));
    edit_.setMissingMessage(&core::ShowRowNotOnFile);
    fitFirstSize();
}

frmCaseCodesMaint::~frmCaseCodesMaint() = default;

void frmCaseCodesMaint::buildControls()
{
    makeIdBox();
    DataCombo1 = new ui::DataCombo(this);
    DataCombo1->setObjectName(QStringLiteral("DataCombo1"));
    DataCombo1->setMinimumWidth(180);
    makeDateBox();
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setMaxLength(1);
    Text1->setFixedWidth(40);
    core::SetTypingRule(Text1, core::TypingRule::UpperCase);
    QGroupBox* notes = makeNotesAndButtons(false, true);

    QGridLayout* grid = startGrid(QStringLiteral("Database ID"));
    grid->addWidget(new QLabel(QStringLiteral("Notice Type"), this), 1, 0);
    grid->addWidget(DataCombo1, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Date"), this), 2, 0);
    grid->addWidget(Text7, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("Code"), this), 3, 0);
    grid->addWidget(Text1, 3, 1, Qt::AlignLeft);
    finishGrid(grid, notes, 4, Label1, QStringLiteral("Label1"), {0, 1, 2, 3});
    core::SetTabOrder({Text3, DataCombo1, Text7, Text1, Text2, OkButton, CancelButton});
}

void frmCaseCodesMaint::LoadRecord()
{
    openDatedEntry([this](db::Recordset& rs) { rs[u"Case ID"] = db::Value(parentId(core::Parent::CaseID)); },
                   QStringLiteral("New Detail for Case Notice"), QStringLiteral("Notice Detail for Case"));
}

bool frmCaseCodesMaint::OpenRecord()
{
    ui::WaitCursor hourglass;
    core::RefreshDataControl(adoTypes, QStringLiteral("SELECT ID, Prompt FROM [Notice Types] ORDER BY Prompt"));
    return useAccess(edit_.open(DataID(), kRecordSql, QStringLiteral("Code")));
}

bool frmCaseCodesMaint::IsValid() { return CheckDateField(true); }

} // namespace cases
