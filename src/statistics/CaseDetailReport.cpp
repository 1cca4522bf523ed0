/*
 * Runs one print of a case from start to end: it reads the case and client rows, opens the printer
 * document, prints the parts in a fixed order, then ends or cancels the document and closes the
 * connection. No document is opened until both rows are in hand. The printing parts share one
 * model, so font settings carry over from one to the next, and the connection stays open because
 * the sections query as they print.
 */
#include "statistics/CaseDetailReport.h"

#include "core/Connections.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/ui/MsgBox.h"
#include "statistics/CaseDetailBlock.h"
#include "statistics/CaseDetailSections.h"

namespace statistics {

namespace {

void printingFailed(const db::DbError& e)
{
    ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + u'\r' + e.description()
                   + QStringLiteral("\r\rUnable to use printer.\nContact your System Administrator if this continues."),
               ui::vbCritical | ui::vbOKOnly);
}

void cancelled(const QString& what, const QString& id)
{
    ui::MsgBox(QStringLiteral("Unable to read ") + what + QStringLiteral(" database ID ") + id
                   + QStringLiteral(". Report cancelled."),
               ui::vbCritical | ui::vbOKOnly);
}

} // namespace

bool PrintCaseDetailReport(const CaseDetailRequest& request, const DocumentOpener& open)
{
    db::Connection connection;
    if (!core::OpenConnection(connection, core::session().MainConnectionString))
        return false; // OpenConnection has said why
    db::ResultTable caseRow, client;
    try {
        caseRow =
            connection.Query(QStringLiteral("SELECT Cases.*, [Completion Codes].Description FROM Cases "
                                            "LEFT JOIN [Completion Codes] ON Cases.[Completion Code] = [Completion Codes].ID "
                                            "WHERE Cases.ID = ?"),
                             {db::Value(request.caseId)});
        if (caseRow.rows.empty()) {
            cancelled(QStringLiteral("case"), QString::number(request.caseId));
            core::CloseConnection(connection);
            return false;
        }
        // A case with a null People ID skips the query, so client stays empty and the run stops at
        // the same check as an ID with no client row.
        const db::Value people = caseRow.rows.front()[size_t(caseRow.columnIndex(u"People ID"))];
        if (!people.isNull())
            client = connection.Query(QStringLiteral("SELECT * FROM Clients WHERE [ID] = ?"), {people});
        if (client.rows.empty()) {
            cancelled(QStringLiteral("client"), people.toString());
            core::CloseConnection(connection);
            return false;
        }
    } catch (const db::DbError& e) {
        printingFailed(e);
        core::CloseConnection(connection);
        return false;
    }

    PrintDocument document = open();
    if (!document.sink) {
        ui::MsgBox(QStringLiteral("Error from printer driver makes this impossible to print."), ui::vbCritical | ui::vbOKOnly);
        core::CloseConnection(connection);
        return false;
    }
    core::PrintingModel model(*document.sink, document.printable);
    model.setFont(QStringLiteral("Arial"), 10, false); // the body font
    CaseDetailPrintout out(model, request.titles, core::session().CurrentUserName);
    CaseDetailBlock block(out);
    CaseDetailSections sections(out, request.caseId);
    // Reads one column of the case row. It relies on the check above that the row exists, and the
    // name must be one the query returns.
    const auto value = [&caseRow](const char16_t* column) {
        return caseRow.rows.front()[size_t(caseRow.columnIndex(QStringView(column)))];
    };
    // each step of the run: a database failure is said and the run goes on
    // with the next step; a printer failure cancels the document
    bool printerFailed = false;
    auto step = [&](const std::function<void()>& print) {
        // The flag is shared by all steps: once set, later calls return at once and nothing more
        // goes to the failed document. A database error leaves it unset, so if the restitution
        // query fails, its message is shown and ticked notice dates still print.
        if (printerFailed)
            return;
        try {
            print();
        } catch (const db::DbError& e) {
            printingFailed(e);
        } catch (const core::PrinterError&) {
            printerFailed = true;
        }
    };
    const TickedSections& s = request.sections;
    step([&] { out.PrintReportPageHeader(); });
    model.setBold(false);
    step([&] { block.PrintClientCaseBlock(connection, client, caseRow); });
    const db::Currency totalFee = value(u"Total Fee").toCurrency();
    const db::Currency totalRestitution = value(u"Total Restitution").toCurrency();
    // Not null here: a null People ID has already ended the run.
    const qint64 clientId = value(u"People ID").toLong();
    if (s.feePayments)
        step([&] { sections.PrintFeePaymentsSection(connection, totalFee); });
    if (s.restitution)
        step([&] { sections.PrintRestitutionSection(connection, totalRestitution); });
    if (s.notices)
        step([&] { sections.PrintNoticeDatesSection(connection); });
    if (s.workSchedules)
        step([&] { sections.PrintWorkAssignmentsSection(connection); });
    if (s.caseHistory)
        step([&] { sections.PrintOtherCasesSection(connection, clientId); });
    // Needs no connection, as the histories come from the client row read at the start.
    if (s.addressHistory)
        step([&] { block.PrintChangeHistories(client); });
    // The printer error is told once, here, however many steps were skipped.
    if (printerFailed) {
        model.cancelDocument();
        ui::MsgBox(QStringLiteral("Error from printer driver makes this impossible to print."), ui::vbCritical | ui::vbOKOnly);
    } else {
        model.endDocument();
    }
    core::CloseConnection(connection);
    // True also after a cancelled document, since one was begun; the false answers all come before
    // that point.
    return true;
}

} // namespace statistics
