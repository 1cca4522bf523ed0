#include "reports/frmRptCVR004.h"

#include "core/DataControls.h"
#include "core/FocusEvents.h"
#include "core/Session.h"
#include "core/TextBoxTools.h"
#include "platform/base/Clock.h"
#include "platform/ui/DataCombo.h"
#include "platform/ui/DataSource.h"
#include "platform/ui/MsgBox.h"
#include "reports/AgencyHoursReport.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports {

namespace {

const QString NoTypes = QStringLiteral("SELECT Code, Description FROM [Case Types] WHERE ID = -1");
const QString Types = QStringLiteral("SELECT Code, Description FROM [Case Types] ORDER BY [Description]");

} // namespace

frmRptCVR004::frmRptCVR004() : ui::Form(QStringLiteral("frmRptCVR004"))
{
    setWindowTitle(QStringLiteral("Agency Hours Worked Parameters"));
    txtYear = new QLineEdit(this);
    txtYear->setObjectName(QStringLiteral("txtYear"));
    txtYear->setMaxLength(4);
    txtYear->setMaximumWidth(70);
    txtYear->installEventFilter(this);
    core::KeepSelectionOnClick(txtYear);
    DataCombo1 = new ui::DataCombo(this);
    DataCombo1->setObjectName(QStringLiteral("DataCombo1"));
    DataCombo1->setMinimumWidth(220);
    adoTypes = new ui::DataSource(QStringLiteral("adoTypes"), this);
    adoTypes->setObjectName(QStringLiteral("adoTypes"));
    cmdProceed = new QPushButton(QStringLiteral("&Proceed"), this);
    cmdProceed->setObjectName(QStringLiteral("cmdProceed"));
    cmdCancel = new QPushButton(QStringLiteral("Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));

    auto* fields = new QGridLayout;
    auto* yearLabel = new QLabel(QStringLiteral("Year"), this);
    yearLabel->setBuddy(txtYear);
    auto* typeLabel = new QLabel(QStringLiteral("Type"), this);
    typeLabel->setBuddy(DataCombo1);
    fields->addWidget(yearLabel, 0, 0);
    fields->addWidget(txtYear, 0, 1, Qt::AlignLeft);
    fields->addWidget(typeLabel, 1, 0);
    fields->addWidget(DataCombo1, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdProceed);
    buttons->addWidget(cmdCancel);
    auto* all = new QVBoxLayout(this);
    all->addLayout(fields);
    all->addStretch(1);
    all->addLayout(buttons);

    setDefaultButton(cmdProceed);
    setCancelButton(cmdCancel);
    connect(cmdProceed, &QPushButton::clicked, this, &frmRptCVR004::cmdProceed_Click);
    connect(cmdCancel, &QPushButton::clicked, this, [this] { unload(ui::vbFormCode); });
    connect(adoTypes, &ui::DataSource::error, this,
            [this](int number, const QString&, bool* cancelDisplay) { adoTypes_Error(number, cancelDisplay); });

    // the window is never made smaller than it is first laid out
    adjustSize();
    setMinimumSize(size());

    core::SetupDataControl(*adoTypes, core::session().MainConnectionString, NoTypes, ui::DataSource::adUseClient, 50);
    DataCombo1->setRowSource(adoTypes, QStringLiteral("Description"), QStringLiteral("Code"));
    core::RefreshDataControl(*adoTypes, Types);
}

void frmRptCVR004::adoTypes_Error(int number, bool* cancelDisplay)
{
    *cancelDisplay = core::IgnoreDataControlError(number);
    core::SetupDataControl(*adoTypes, core::session().MainConnectionString, NoTypes, ui::DataSource::adUseClient, 50);
}

bool frmRptCVR004::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == txtYear) {
        if (e->type() == QEvent::FocusIn) {
            if (txtYear->text().isEmpty())
                txtYear->setText(QString::number(platform::clock().now().date().year()));
            core::SelectAllText(txtYear);
        } else if (e->type() == QEvent::KeyPress) {
            // digits and Backspace; keys that type nothing pass
            const QString typed = static_cast<QKeyEvent*>(e)->text();
            if (!typed.isEmpty() && typed.front() >= u' ')
                for (const QChar c : typed)
                    if (c < u'0' || c > u'9') {
                        QApplication::beep();
                        return true;
                    }
        }
    }
    return ui::Form::eventFilter(watched, e);
}

void frmRptCVR004::cmdProceed_Click()
{
    bool numeric = false;
    txtYear->text().toInt(&numeric);
    if (!numeric) {
        ui::MsgBox(QStringLiteral("The year must be numeric. Please check."), ui::vbInformation);
        txtYear->setFocus();
        return;
    }
    proceeded_ = true;
    unload(ui::vbFormCode);
}

void frmRptCVR004::onUnload()
{
    if (!proceeded_)
        return;
    const db::Value code = DataCombo1->boundText();
    RunAgencyHoursReport(txtYear->text(), code.isNull() ? QString() : code.toString(), DataCombo1->currentText());
}

} // namespace reports
