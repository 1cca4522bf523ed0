/*
 * Gathers which parts of one case's report are wanted and prints them with a printer set up for
 * that one run. The opener registered here fetches the window, gives it the case and four title
 * lines and shows it; proceeding then leads to PrintCaseDetailReport. That method builds its
 * request from CaseID, the titles and the tick boxes as they stand at that moment, so the case and
 * titles have to be in place before the user proceeds.
 */
#include "statistics/frmCaseDetailList.h"

#include "core/PrintingModel.h"
#include "platform/report/Output.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/MousePointer.h"
#include "reports/Launchers.h"
#include "statistics/CaseDetailReport.h"

#include <QCheckBox>
#include <QPrinter>

namespace statistics {

frmCaseDetailList::frmCaseDetailList()
    : core::DetailListWindow(QStringLiteral("frmCaseDetailList"), QStringLiteral("Case Detail List"),
                             {{"Fee Payments", "chkFeePayments"},
                              {"Restitution Payments", "chkRestitution"},
                              {"Notices", "chkNotices"},
                              {"Work Schedules", "chkWorkSchedules"},
                              {"Case History", "chkCaseHistory"},
                              {"Address/Phone History", "chkAddressHistory"}},
                             QSize(520, 380))
{
    // The index is the part's position in the list given to the base constructor above. Reordering
    // that list without renumbering here would make a tick box print a different part.
    chkFeePayments = section(0);
    chkRestitution = section(1);
    chkNotices = section(2);
    chkWorkSchedules = section(3);
    chkCaseHistory = section(4);
    chkAddressHistory = section(5);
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
        // The lambda opens the printout when the report asks for it. If the sink does not become
        // active, the document goes back without a sink or page size.
        statistics::PrintCaseDetailReport(request, [&printer] {
            auto sink = std::make_unique<core::PaintedPrintout>(printer);
            PrintDocument document;
            if (sink->isActive()) {
                // The page size is read before the move, since `sink` is null once it has been
                // moved from.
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
        w.showWithTitles(r.TitleLine1, r.TitleLine2, r.TitleLine3, r.TitleLine4);
    });
}

} // namespace statistics
