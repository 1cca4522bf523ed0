#pragma once
// The tables of the main database, one function each (defined in the
// MainTables*.cpp files by area).
#include "schema/SchemaTypes.h"

namespace schema::detail {

// Settings and locks
TableSpec parametersTable();
TableSpec lockQueueTable();
// Clients
TableSpec clientsTable();
TableSpec clientCriminalHistoryTable();
TableSpec clientSkillsTable();
TableSpec waitingListTable();
TableSpec clientsProcessedStatsTable();
// Cases and notices
TableSpec casesTable();
TableSpec caseNoticeDatesTable();
TableSpec mailMergeNoticesTable();
TableSpec caseDocumentLogTable();
// Agencies, schedules, disqualifications
TableSpec agenciesTable();
TableSpec agencySkillsTable();
TableSpec workSchedulesTable();
TableSpec workScheduleLineItemsTable();
TableSpec specialProjectsTable();
TableSpec projectSkillsTable();
TableSpec agencyHoursSummaryTable();
TableSpec agencyHoursReportTable();
TableSpec blacklistTable();
TableSpec disqualificationsQueueTable();
// Payments and restitution
TableSpec paymentsReceivedTable();
TableSpec receiptsTable();
TableSpec dailyReceiptsTable();
TableSpec restitutionOrdersTable();
TableSpec restitutionReceivedTable();
// Reference tables
TableSpec jurisdictionsTable();
TableSpec jurisdictionTypesTable();
TableSpec courtChargesTable();
TableSpec probationOfficersTable();
TableSpec officeLocationsTable();
TableSpec skillsTable();
// Code tables
TableSpec caseTypesTable();
TableSpec clientTypesTable();
TableSpec completionCodesTable();
TableSpec sentencingTypesTable();
TableSpec restitutionTypesTable();
TableSpec noticeTypesTable();
TableSpec ethnicitiesTable();
TableSpec paymentTypesTable();
TableSpec caseClassificationsTable();
TableSpec waitingListPurposesTable();
TableSpec caseDocumentTypesTable();

QList<TableSpec> mainTables();
QList<TableSpec> usersTables();
QList<TableSpec> queryTables();
QList<TableSpec> systemTables();

} // namespace schema::detail
