#include "statistics/frmCaseDetailList.h"

#include "core/PrintingModel.h"
#include "platform/report/Output.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "reports/Launchers.h"
#include "statistics/CaseDetailReport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace statistics {

frmCaseDetailList::frmCaseDetailList() : ui::Form(QStringLiteral("frmCaseDetailList"))
{
    setWindowTitle(QStringLiteral("Case Detail List"));
    auto* titles = new QGroupBox(QStringLiteral("Report Title Lines "), this);
    auto* titlesLayout = new QVBoxLayout(titles);
    for (int i = 0; i < 4; ++i) {
        Text1[i] = new QLineEdit(titles);
        Text1[i]->setObjectName(QStringLiteral("Text1_") + QString::number(i));
        Text1[i]->setFont(QFont(QStringLiteral("Arial")));
        titlesLayout->addWidget(Text1[i]);
    }
    auto* detail = new QGroupBox(QStringLiteral("Detail to Report  "), this);
    auto* detailLayout = new QVBoxLayout(detail);
    auto check = [detail, detailLayout](const char* text, const char* name) {
        auto* c = new QCheckBox(QString::fromLatin1(text), detail);
        c->setObjectName(QString::fromLatin1(name));
        c->setChecked(true);
        detailLayout->addWidget(c);
        return c;
    };
    chkFeePayments = check("Fee Payments", "chkFeePayments");
    chkRestitution = check("Restitution Payments", "chkRestitution");
    chkNotices = check("Notices", "chkNotices");
    chkWorkSchedules = check("Work Schedules", "chkWorkSchedules");
    chkCaseHistory = check("Case History", "chkCaseHistory");
    chkAddressHistory = check("Address/Phone History", "chkAddressHistory");
    ProceedButton = new QPushButton(QStringLiteral("&Proceed"), this);
    ProceedButton->setObjectName(QStringLiteral("ProceedButton"));
    ProceedButton->setToolTip(QStringLiteral("Click here to start generating the report."));
    CancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setToolTip(QStringLiteral("Click here if you don't want the start the report at this time."));
    setDefaultButton(ProceedButton);
    setCancelButton(CancelButton);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ProceedButton);
    buttons->addWidget(CancelButton);
    buttons->addStretch(1);
    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    left->addWidget(titles);
    left->addWidget(detail);
    layout->addLayout(left, 1);
    layout->addLayout(buttons);
    connect(ProceedButton, &QPushButton::clicked, this, &frmCaseDetailList::PrintCaseDetailReport);
    connect(CancelButton, &QPushButton::clicked, this, [this] { unload(); });
    resize(520, 380);
    // the window is never made smaller than it is first laid out
    setMinimumSize(size().expandedTo(minimumSizeHint()));
}

void frmCaseDetailList::onActivate()
{
    const QString* lines[] = {&TitleLine1, &TitleLine2, &TitleLine3, &TitleLine4};
    for (int i = 0; i < 4; ++i)
        Text1[i]->setText(*lines[i]);
}

void frmCaseDetailList::enableButtons(bool enabled)
{
    ProceedButton->setEnabled(enabled);
    CancelButton->setEnabled(enabled);
}

void frmCaseDetailList::PrintCaseDetailReport()
{
    enableButtons(false);
    // the printer, copies or PDF file chosen serve this run only
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(TitleLine2);
    if (report::ShowPrintDialog(printer, this)) {
        ui::WaitCursor hourglass;
        CaseDetailRequest request;
        request.caseId = CaseID;
        request.titles = {TitleLine1, TitleLine2, TitleLine3, TitleLine4};
        request.sections = {chkFeePayments->isChecked(),   chkRestitution->isChecked(), chkNotices->isChecked(),
                            chkWorkSchedules->isChecked(), chkCaseHistory->isChecked(), chkAddressHistory->isChecked()};
        statistics::PrintCaseDetailReport(request, [&printer] {
            auto sink = std::make_unique<core::PaintedPrintout>(printer);
            PrintDocument document;
            if (sink->isActive()) {
                document.printable = sink->printableSize();
                document.sink = std::move(sink);
            }
            return document;
        });
    }
    // Cancel in the Print dialog starts no document: the run closes as after printing
    enableButtons(true);
    unload();
}

void RegisterCaseDetailList()
{
    reports::setCaseDetailListOpener([](const reports::DetailListingRequest& r) {
        ui::WaitCursor hourglass;
        auto& w = ui::form<frmCaseDetailList>();
        w.CaseID = r.id;
        w.TitleLine1 = r.TitleLine1;
        w.TitleLine2 = r.TitleLine2;
        w.TitleLine3 = r.TitleLine3;
        w.TitleLine4 = r.TitleLine4;
        ui::bringToFront(w);
    });
}

} // namespace statistics
