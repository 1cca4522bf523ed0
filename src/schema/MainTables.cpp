// The main database's tables in the order they are created.
#include "schema/MainTables.h"

namespace schema::detail {

// Gathers the descriptions built by the single table functions into one ordered list, and the
// position in the list is the order of creation. It only calls those functions and keeps nothing
// between calls. A table function declared in the header takes no part in the main database until
// it is entered here.
QList<TableSpec> mainTables()
{
    // The order follows neither version nor reference: officeLocationsTable() comes from 2.20 yet
    // stands before skillsTable(), and casesTable() precedes the probation officers its
    // Probation_Officer_ID column points to. The version that adds a table is therefore read from
    // its own description, not from its place.
    return {
        parametersTable(),
        clientsTable(),
        casesTable(),
        agenciesTable(),
        workSchedulesTable(),
        workScheduleLineItemsTable(),
        paymentsReceivedTable(),
        receiptsTable(),
        dailyReceiptsTable(),
        restitutionOrdersTable(),
        restitutionReceivedTable(),
        caseNoticeDatesTable(),
        mailMergeNoticesTable(),
        blacklistTable(),
        disqualificationsQueueTable(),
        lockQueueTable(),
        waitingListTable(),
        clientsProcessedStatsTable(),
        agencyHoursSummaryTable(),
        agencyHoursReportTable(),
        clientCriminalHistoryTable(),
        clientSkillsTable(),
        agencySkillsTable(),
        specialProjectsTable(),
        projectSkillsTable(),
        jurisdictionsTable(),
        jurisdictionTypesTable(),
        courtChargesTable(),
        probationOfficersTable(),
        officeLocationsTable(),
        skillsTable(),
        caseTypesTable(),
        clientTypesTable(),
        completionCodesTable(),
        sentencingTypesTable(),
        restitutionTypesTable(),
        noticeTypesTable(),
        ethnicitiesTable(),
        paymentTypesTable(),
        caseClassificationsTable(),
        waitingListPurposesTable(),
        caseDocumentTypesTable(),
        caseDocumentLogTable(),
    };
}

} // namespace schema::detail
