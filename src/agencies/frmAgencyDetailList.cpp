#include "agencies/frmAgencyDetailList.h"

#include "agencies/AgencyPrintout.h"
#include "core/Connections.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/report/Output.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"
#include "reports/Launchers.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QVBoxLayout>

namespace agencies {

namespace {

void printingFailed(const db::DbError& e)
{
    ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + u'\r' + e.description()
                   + QStringLiteral("\r\rUnable to use printer.\nContact your System Administrator if this continues."),
               ui::vbCritical);
}

} // namespace

frmAgencyDetailList::frmAgencyDetailList() : ui::Form(QStringLiteral("frmAgencyDetailList"))
{
    setWindowTitle(QStringLiteral("Agency Detail List"));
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
    chkWorkSchedules = check("Work Schedules", "chkWorkSchedules");
    chkHours = check("Hours of Operation", "chkHours");
    chkBlacklist = check("Disqualified Clients", "chkBlacklist");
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
    connect(ProceedButton, &QPushButton::clicked, this, &frmAgencyDetailList::ProceedButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, [this] { unload(); });
    resize(520, 300);
    setMinimumSize(size());
}

void frmAgencyDetailList::onActivate()
{
    const QString* lines[] = {&TitleLine1, &TitleLine2, &TitleLine3, &TitleLine4};
    for (int i = 0; i < 4; ++i)
        Text1[i]->setText(*lines[i]);
}

void frmAgencyDetailList::enableButtons(bool enabled)
{
    ProceedButton->setEnabled(enabled);
    CancelButton->setEnabled(enabled);
}

void frmAgencyDetailList::ProceedButton_Click()
{
    enableButtons(false);
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(TitleLine2);
    if (!report::ShowPrintDialog(printer, this)) {
        enableButtons(true); // nothing started: the window stays
        return;
    }
    ui::WaitCursor hourglass;
    db::Connection c;
    if (core::OpenConnection(c, core::session().MainConnectionString)) {
        try {
            const db::ResultTable agency = c.Query(QStringLiteral("SELECT * FROM Agencies WHERE ID = ?"), {db::Value(AgencyID)});
            if (agency.rows.empty()) {
                ui::MsgBox(QStringLiteral("Unable to read Agency ID ") + QString::number(AgencyID)
                               + QStringLiteral(". Report cancelled."),
                           ui::vbCritical | ui::vbOKOnly);
            } else {
                PaintedPrintout sink(printer);
                if (!sink.isActive()) {
                    ui::MsgBox(QStringLiteral("Error from printer driver makes this impossible to print."), ui::vbCritical);
                } else {
                    PrintingModel model(sink, sink.printableSize());
                    AgencyPrintout out(model, {TitleLine1, TitleLine2, TitleLine3, TitleLine4}, core::session().CurrentUserName,
                                       platform::clock().now(), core::GetAgencyTerm());
                    try {
                        out.PrintReportPageHeader();
                        model.setBold(false);
                        out.PrintAgencyDetails(c, agency, AgencyID,
                                               {chkHours->isChecked(), chkBlacklist->isChecked(), chkWorkSchedules->isChecked()});
                        sink.end();
                    } catch (const db::DbError& e) {
                        printingFailed(e); // what was printed so far goes out
                        sink.end();
                    } catch (const core::PrinterError&) {
                        sink.cancel();
                        ui::MsgBox(QStringLiteral("Error from printer driver makes this impossible to print."), ui::vbCritical);
                    }
                }
            }
        } catch (const db::DbError& e) {
            printingFailed(e);
        }
        core::CloseConnection(c);
    }
    enableButtons(true);
    unload();
}

void RegisterAgencyDetailList()
{
    reports::setAgencyDetailListOpener([](const reports::DetailListingRequest& r) {
        ui::WaitCursor hourglass;
        auto& w = ui::form<frmAgencyDetailList>();
        w.AgencyID = r.id;
        w.TitleLine1 = r.TitleLine1;
        w.TitleLine2 = r.TitleLine2;
        w.TitleLine3 = r.TitleLine3;
        w.TitleLine4 = r.TitleLine4;
        ui::bringToFront(w);
    });
}

} // namespace agencies
