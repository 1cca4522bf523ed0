/*
 * Prints the detail listing of one agency, with sections chosen by check box. The opener
 * registered at start-up sets the agency ID and titles and shows the window; the proceed button
 * then asks for a printer, reads the agency and passes it through a sink, a model and
 * AgencyPrintout. Database errors and printer errors end the print job differently. Once printing
 * was confirmed, the window closes whatever the result.
 */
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
#include <QPrinter>

namespace agencies {

namespace {

// Used both for a failed read before the printout and for one in the middle of it.
void printingFailed(const db::DbError& e)
{
    ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + u'\r' + e.description()
                   + QStringLiteral("\r\rUnable to use printer.\nContact your System Administrator if this continues."),
               ui::vbCritical);
}

} // namespace

frmAgencyDetailList::frmAgencyDetailList()
    : core::DetailListWindow(
        QStringLiteral("frmAgencyDetailList"), QStringLiteral("Agency Detail List"),
        {{"Work Schedules", "chkWorkSchedules"}, {"Hours of Operation", "chkHours"}, {"Disqualified Clients", "chkBlacklist"}},
        QSize(520, 300))
{
    // The indexes follow the order of the section list given to the base class above; reordering
    // that list means changing them too.
    chkWorkSchedules = section(0);
    chkHours = section(1);
    chkBlacklist = section(2);
}

void frmAgencyDetailList::ProceedButton_Click()
{
    // Disabled for the whole run, so a second click cannot start another printout meanwhile.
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
            // Tested before the sink is created, so a missing agency ends in a message without
            // starting a print job.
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
                        // The three choices go by position as hours, disqualified clients,
                        // schedules, which is not the order of the check boxes in the window.
                        out.PrintAgencyDetails(c, agency, AgencyID,
                                               {chkHours->isChecked(), chkBlacklist->isChecked(), chkWorkSchedules->isChecked()});
                        sink.end();
                    } catch (const db::DbError& e) {
                        printingFailed(e); // what was printed so far goes out
                        sink.end();
                    } catch (const core::PrinterError&) {
                        // A printer error drops the job, whereas a database error above ends it
                        // normally and keeps the pages already made.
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
    // Also reached when the connection did not open; the window then closes with nothing printed.
    enableButtons(true);
    unload();
}

void RegisterAgencyDetailList()
{
    reports::setAgencyDetailListOpener([](const reports::DetailListingRequest& r) {
        ui::WaitCursor hourglass;
        auto& w = ui::form<frmAgencyDetailList>();
        // Set before the window is shown, because ProceedButton_Click reads it to find the agency.
        w.AgencyID = r.id;
        w.showWithTitles(r.TitleLine1, r.TitleLine2, r.TitleLine3, r.TitleLine4);
    });
}

} // namespace agencies
