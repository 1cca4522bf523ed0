/*
 * Holds the whole menu as one constant flat table and answers questions about it: the list in
 * order, the entry for a control name, and whether an entry can be chosen at present. The tree
 * exists only in the names, since each row points to its parent by that parent's control name.
 * Availability is not stored; it is worked out on every call from the menu-target registry and the
 * report requests, so it follows registrations made later. Nothing here opens a window or runs a
 * report; a row only names its action and target.
 */
#include "mainwindow/MenuTree.h"

#include "mainwindow/MenuTargets.h"
#include "mainwindow/ReportRequests.h"

#include <QLatin1StringView>

namespace mainwindow {

namespace {

using A = MenuAction;

// Row order is display order within a submenu, and each submenu row stands before the rows that
// name it as parent, so one pass from top to bottom meets every parent first. For example
// CV_DailyPaymentDetail sits under CV_FeeReports, that under CV_Receipts, that under CVReporting,
// whose empty parent puts it on the menu bar. A parent must match a control name exactly, and
// control names must stay unique because findMenuItem stops at the first match. Targets may
// repeat: ShowDailyActionReport serves both CV_MM_SNoticeList and CV_DailyAction. Window and
// command targets must equal the names they are registered under.
constexpr MenuItem kItems[] = {
    {"CVFile", "", "&File", A::Submenu, "", 210},
    {"CVAgencies", "CVFile", "&Agencies", A::Window, "frmAgencyList", 0},
    {"CV_CaseList", "CVFile", "Ca&ses", A::Window, "frmCaseList", 0},
    {"CVClients", "CVFile", "&Clients", A::Window, "frmClientList", 0},
    {"CVdash1", "CVFile", "-", A::Separator, "", 0},
    {"CVExit", "CVFile", "E&xit", A::Exit, "", 0},

    {"CV_MailMergeMenu", "", "&Mail Merge", A::Submenu, "", 0},
    {"CV_ExportAgencies", "CV_MailMergeMenu", "&Agencies", A::NotYetImplemented, "", 0},
    {"CV_ExportClients", "CV_MailMergeMenu", "&Clients", A::NotYetImplemented, "", 0},
    {"CV_MM_ShortTimeMenu", "CV_MailMergeMenu", "&Notices", A::Submenu, "", 0},
    {"CV_MM_NoticeCreate", "CV_MM_ShortTimeMenu", "&Create", A::Window, "frmMMCreateNotices", 0},
    {"CV_MM_SNoticeList", "CV_MM_ShortTimeMenu", "&Daily Action Report", A::Command, "ShowDailyActionReport", 0},
    {"CV_MM_NoticeGenerate", "CV_MM_ShortTimeMenu", "&Generate", A::Window, "frmMMExportNotices", 0},
    {"CV_MM_NoticeMaintain", "CV_MM_ShortTimeMenu", "&Maintain", A::Window, "frmMMListNotices", 0},
    {"CV_MM_NoticeRemove", "CV_MM_ShortTimeMenu", "&Remove", A::Window, "frmMMRemoveNotices", 0},

    {"CVReporting", "", "&Reporting", A::Submenu, "", 220},
    {"CV_Aux_Lists", "CVReporting", "Au&xiliary Listings", A::Submenu, "", 0},
    {"CV_JurisdictionListing", "CV_Aux_Lists", "&Jurisdictions", A::Report, "R3", 0},
    {"CV_RptProbationOfficers", "CV_Aux_Lists", "&Probation Officers", A::Report, "R5", 0},
    {"CV_Skills", "CV_Aux_Lists", "&Skills", A::Report, "R6", 0},
    {"CV_AgencyReports", "CVReporting", "&Agency Reports", A::Submenu, "", 0},
    {"GZ_AgencyAddressList", "CV_AgencyReports", "&Address List", A::Report, "R7", 0},
    {"CV_ActiveWorkers", "CV_AgencyReports", "Active &Workers", A::Report, "R1", 0},
    {"CV_HoursWorkedDetail", "CV_AgencyReports", "&Hours Worked Detail", A::Window, "frmRptCVR023", 0},
    {"CV_HoursWorkedSummary", "CV_AgencyReports", "&Hours Worked Summary", A::Window, "frmRptCVR004", 0},
    {"GZ_Rpts_Cases", "CVReporting", "&Case Reports", A::Submenu, "", 0},
    {"CV_CasesByCountyRpt", "GZ_Rpts_Cases", "C&ases by County and Jurisdiction", A::Window, "frmRptCVR020", 0},
    {"CV_Cases_CaseList", "GZ_Rpts_Cases", "&Case Listing", A::Report, "R2", 0},
    {"CV_NewCaseProofing", "GZ_Rpts_Cases", "New Case &Proofing", A::Window, "frmRptNewCaseProof", 0},
    {"CV_RptNotices", "GZ_Rpts_Cases", "&Notices", A::Window, "frmRptCVR014", 0},
    {"CV_RecordsCheckListing", "GZ_Rpts_Cases", "R&ecords Check Listing", A::Window, "frmRptCVR027", 0},
    {"CV_Rpt_Referrals_By", "GZ_Rpts_Cases", "&Referrals By...", A::Submenu, "", 0},
    {"CV_RptCVR021", "CV_Rpt_Referrals_By", "&Counties", A::Window, "frmRptCVR021", 0},
    {"CV_RptCVR026", "CV_Rpt_Referrals_By", "&Jurisdictions (Excel)", A::Window, "frmRptCVR026", 0},
    {"CV_ReferralTypes", "CV_Rpt_Referrals_By", "Jurisdiction &Types", A::Window, "frmRptCVR012", 0},
    {"CV_Registered_By_Interviewer", "GZ_Rpts_Cases", "Registrations by &Interviewer", A::Window,
     "frmRegisteredByInterviewer", 0},
    {"CV_Unregistered_By_Jurisdiction", "GZ_Rpts_Cases", "&Unregistered by Jurisdiction", A::Window,
     "frmUnregisteredByJurisdiction", 0},
    {"RptWorkSchedulesDue", "GZ_Rpts_Cases", "&Work Schedules Due", A::Window, "frmRptCVR025", 0},
    {"CV_ClientReports", "CVReporting", "C&lient Reports", A::Submenu, "", 0},
    {"GZ_ClientAddressList", "CV_ClientReports", "&Address List", A::Report, "R8", 0},
    {"CV_PoliceRecordsCheck", "CV_ClientReports", "&Police Records Check", A::Window, "frmRptCVR008", 0},
    {"CV_DailyAction", "CVReporting", "&Daily Action Report", A::Command, "ShowDailyActionReport", 0},
    {"CV_Receipts", "CVReporting", "Daily &Receipts", A::Submenu, "", 0},
    {"CV_ReceiptBookListing", "CV_Receipts", "Receipt &Book - Fees", A::Window, "frmRptCVR022", 0},
    {"CV_FeeReports", "CV_Receipts", "&Fees", A::Submenu, "", 0},
    {"CV_DailyPaymentDetail", "CV_FeeReports", "Daily Payment &Detail", A::Window, "frmRptCVR010", 0},
    {"CV_ReceiptsByPerson", "CV_FeeReports", "Summary By Entry &Person", A::SummaryByEntryPerson, "R4", 0},
    {"CV_RestitutionReports", "CV_Receipts", "&Restitution", A::Submenu, "", 0},
    {"CV_RestitutionDaily", "CV_RestitutionReports", "&Daily Receipts Detail", A::Window, "frmRptCVR018", 0},
    {"CV_RestitutionTypeSummary", "CV_RestitutionReports", "&Restitution Type Summary", A::Window, "frmRptCVR019",
     0},

    {"CVAdmin", "", "&Administration", A::Submenu, "", 230},
    {"CV_ApplicationSetup", "CVAdmin", "Application &Setup", A::Submenu, "", 0},
    {"CV_Options", "CV_ApplicationSetup", "&Options", A::Window, "frmOptions", 0},
    {"CV_AppUsers", "CV_ApplicationSetup", "&Users", A::Window, "UserList", 0},
    {"CV_AppWorkstations", "CV_ApplicationSetup", "&Workstations", A::Window, "WorkstationList", 0},
    {"Dash3", "CV_ApplicationSetup", "-", A::Separator, "", 0},
    {"CV_Processing_Stats", "CV_ApplicationSetup", "&Statistics (Excel)", A::Window, "frmStatsWorksheets", 0},
    {"CV_Aux_Tables", "CVAdmin", "&Auxiliary Tables", A::Submenu, "", 0},
    {"CV_CompletionCodes", "CV_Aux_Tables", "&Completion Codes", A::Window, "frmCompletionList", 0},
    {"Jurisdictions", "CV_Aux_Tables", "&Jurisdictions", A::Window, "frmCourtList", 0},
    {"CV_Menu_Office_Locations", "CV_Aux_Tables", "Office &Locations", A::Window, "frmOfficeLocationsList", 0},
    {"CV_Charges", "CV_Aux_Tables", "&Offenses", A::Window, "frmChargesList", 0},
    {"CV_ProbationOfficers", "CV_Aux_Tables", "&Probation Officers", A::Window, "frmProbationOfficersList", 0},
    {"CV_SkillsMaint", "CV_Aux_Tables", "&Skills", A::Window, "frmSkillsList", 0},
    {"CV_TypesOf", "CV_Aux_Tables", "&Types of...", A::Submenu, "", 0},
    {"CV_Case_Classes", "CV_TypesOf", "Case Classi&fications", A::Window, "frmCaseClassesList", 0},
    {"CV_Case_Document_Types", "CV_TypesOf", "Case &Documents", A::Window, "frmCaseDocumentTypesList", 0},
    {"CV_CaseTypes", "CV_TypesOf", "&Cases", A::Window, "frmCaseTypesList", 0},
    {"CV_ClientTypes", "CV_TypesOf", "C&lients", A::Window, "frmClientTypeList", 0},
    {"CV_Types_Of_Ethnicities", "CV_TypesOf", "&Ethnicities", A::Window, "frmEthnicitiesList", 0},
    {"CV_JurisdictionTypes", "CV_TypesOf", "&Jurisdictions", A::Window, "frmJurisdictionTypesList", 0},
    {"CV_Payment_Types", "CV_TypesOf", "&Payments", A::Window, "frmPaymentTypesList", 0},
    {"CV_NoticeTypes", "CV_TypesOf", "&Notices", A::Window, "frmNoticeList", 0},
    {"CV_RestitutionTypeS", "CV_TypesOf", "&Restitutions", A::Window, "frmRestitutionTypesList", 0},
    {"CV_SentencingTypes", "CV_TypesOf", "&Sentences", A::Window, "frmSentencingTypesList", 0},
    {"CV_WaitingListPurposes", "CV_Aux_Tables", "&Waiting List Purposes", A::Window, "frmPurposesList", 0},
    {"CV_Current_Users", "CVAdmin", "&Current Users", A::Window, "frmCurrentUsersList", 0},
    {"CV_Posting", "CVAdmin", "&Posting", A::Posting, "frmCVPost", 0},
    {"CV_Utilities", "CVAdmin", "&Utilities", A::Submenu, "", 0},
    {"CV_MissingReceipts", "CV_Utilities", "Check for &Missing Receipts", A::Window, "frmMissingReceipts", 0},
    {"CV_Combine", "CV_Utilities", "Com&bine", A::Submenu, "", 0},
    {"CV_CombineAgencies", "CV_Combine", "&Agencies", A::Window, "frmCombineAgencies", 0},
    {"CV_CombineClients", "CV_Combine", "&Clients", A::Window, "frmCombineClients", 0},
    {"CV_CombineJurisdictions", "CV_Combine", "&Jurisdictions", A::Window, "frmCombineJurisdictions", 0},
    {"CV_CombineProbationOfficers", "CV_Combine", "&Probation Officers", A::Window, "frmCombineProbationOfficers",
     0},
    {"CV_ConfirmDataStructure", "CV_Utilities", "Confirm &Data Structure", A::Window, "frmCheckDataStructure", 0},
    {"CV_Photo_Usage", "CV_Utilities", "&Photo Usage Analysis", A::Window, "frmPhotoUsage", 0},
    {"CV_Rebuild_Disqualifications", "CV_Utilities", "&Rebuild Disqualifications", A::Command,
     "RebuildDisqualifications", 0},
    {"CV_VerifyClientCaseLinks", "CV_Utilities", "&Verify Client/Case Links", A::Window, "frmVerifyClientCaseLinks",
     0},
    {"CVdash2", "CV_Utilities", "-", A::Separator, "", 0},
    {"CV_Compact", "CV_Utilities", "&Compact/Repair Data Base", A::Compact, "", 0},
    {"CV_ListCurrentUsers", "CV_Utilities", "&List Current Users", A::ListCurrentUsers, "", 0},
    {"CV_LockQueue", "CV_Utilities", "Updates &In Progress", A::Window, "frmLockQueueList", 0},
    {"CV_UserPasswordChange", "CV_Utilities", "&User Password Change", A::Window, "frmChangeUserPassword", 0},
    {"CV_WorkstationNameChange", "CV_Utilities", "&Workstation Name Change", A::Window, "frmChangeWorkstationName",
     0},

    {"CVHelp", "", "&Help", A::Submenu, "", 240},
    {"HelpContents", "CVHelp", "&Contents", A::HelpContents, "", 0},
    {"HelpSearch", "CVHelp", "Help &Index", A::HelpIndex, "", 0},
    {"CV_Help_Whats_New", "CVHelp", "&What's New", A::WhatsNew, "", 0},
    {"HelpDash", "CVHelp", "-", A::Separator, "", 0},
    {"CV_TechSupport", "CVHelp", "&Technical Support", A::Window, "TechSupport", 0},
    {"About", "CVHelp", "&About", A::Window, "Startup", 0},
};

} // namespace

// The span points into the constant table itself, so nothing is copied and the view, its rows and
// their strings stay valid for the whole run. A caller can keep pointers to rows but cannot change
// them.
std::span<const MenuItem> menuItems() { return kItems; }

// Scans the table from the top and returns a pointer to the row itself, which the caller must not
// delete. A name that no row carries gives a null pointer, so the result has to be tested before
// use.
const MenuItem* findMenuItem(QStringView control)
{
    // The comparison is case-sensitive, so "cvclients" does not find CVClients. The Latin-1 view
    // wraps the row's characters in place, which avoids building a QString for each row that is
    // tried.
    for (const MenuItem& item : kItems)
        if (control == QLatin1StringView(item.control))
            return &item;
    return nullptr;
}

// Sorts the actions into three groups: those that need a registered target, those that need a
// report request that can run, and those that need nothing from other subsystems. CVAgencies, for
// example, is a Window with target frmAgencyList, so it is available only when hasMenuTarget knows
// that name. The answer can change as targets are registered, so ask again rather than keep it.
bool itemAvailable(const MenuItem& item)
{
    switch (item.action) {
    // Posting is tested by its window: the row's target frmCVPost is the same name that
    // ConfirmPosting opens after a Yes, so both must change together.
    case MenuAction::Window:
    case MenuAction::Command:
    case MenuAction::Posting:
        return hasMenuTarget(QString::fromLatin1(item.target));
    // R4 is asked about here in the same way as the plain reports; its date prompt comes later, in
    // RunSummaryByEntryPerson, and plays no part in the test.
    case MenuAction::Report:
    case MenuAction::SummaryByEntryPerson:
        return menuReportAvailable(QString::fromLatin1(item.target));
    // Submenus, separators, Exit, HelpContents, HelpIndex, WhatsNew, Compact, ListCurrentUsers and
    // NotYetImplemented land here and count as available without a lookup; a submenu does so even
    // when none of its children can be chosen. A new action that depends on a registered target
    // needs a case above, or it is offered before its target exists.
    default:
        return true;
    }
}

} // namespace mainwindow
