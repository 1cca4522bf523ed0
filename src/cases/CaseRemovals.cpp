/*
 * Describes how a case and the rows under it are removed, as data for the shared removal code in
 * core. Each function returns a RemoveSteps with the question to ask, the queries that can refuse
 * the removal and, for a case, the dependent rows to delete. The refusing queries share one
 * pattern: the ID goes in for the question mark, and a row found stops the removal with the
 * message beside it.
 */
#include "cases/CaseRemovals.h"

#include "core/RowWrites.h"

namespace cases {

namespace {

// The first dependent table that holds a row of the case keeps it, with its refusal.
struct Refusal {
    const char* table;
    const char* message;
};
// Table names stand here without brackets, which CaseRemovalSteps adds in its queries; the
// functions for single rows pass theirs already bracketed where the name has spaces.
constexpr Refusal kRefusals[] = {
    {"Payments Received", "This case has one or more payments."},
    {"Restitution Received", "This case has one or more restitution payments."},
    {"Work Schedules", "This case has one or more work schedules."},
};

// Deleted with the case, in this order (the names their windows lock under).
constexpr const char* kCaseDependents[] = {"Work Schedules", "Case Notice Dates", "Restitution Orders"};

// The re-read comes before the question; nothing is said when the person
// gives up waiting for a row another window has open.
core::RemoveSteps steps(const char* table, const char* question)
{
    core::RemoveSteps s = core::RowRemovalSteps(QString::fromLatin1(table), QString::fromLatin1(question));
    s.askAfterReread = true;
    return s;
}

} // namespace

core::RemoveSteps CaseRemovalSteps()
{
    core::RemoveSteps s;
    for (const Refusal& r : kRefusals) {
        // The lambda keeps its own copy of the text because it is called after this loop has
        // ended.
        const QString message = QString::fromLatin1(r.message) + QStringLiteral("\n\nYou cannot remove it.");
        s.moreInUse.push_back(
            {QStringLiteral("SELECT ID FROM [") + QLatin1String(r.table) + QStringLiteral("] WHERE [Case ID] = ?"),
             [message](long) { return message; }});
    }
    s.question = QStringLiteral("Are you sure you want to remove case entry?");
    s.rereadSql = QStringLiteral("SELECT * FROM Cases WHERE ID = ?");
    s.lockedMessage = QStringLiteral("The case may be in use elsewhere. Try again later.");
    // Notice dates and restitution orders do not refuse the removal but go with the case.
    // Capturing the pointer by value is enough, since it leads to a string literal that lives as
    // long as the program.
    for (const char* table : kCaseDependents)
        s.deleteDependents.push_back({[table](db::Connection& c, std::int32_t id) {
                                          core::DeleteRowsNotOpenElsewhere(c, QString::fromLatin1(table),
                                                                           QStringLiteral("[Case ID] = ?"), {db::Value(id)});
                                      },
                                      QString()});
    return s;
}

// Runs the steps for a case at once, where the functions below only return theirs for a caller to
// run.
bool RemoveCase(int caseId) { return core::RemoveRow(caseId, CaseRemovalSteps()); }

core::RemoveSteps NoticeDateRemoval() { return steps("[Case Notice Dates]", "Are you sure you want to remove Notice entry?"); }

core::RemoveSteps DocumentLogRemoval()
{
    return steps("Case_Document_Log", "Are you sure you want to remove this document history entry?");
}

core::RemoveSteps FeePaymentRemoval()
{
    core::RemoveSteps s = steps("[Payments Received]", "Are you sure you want to remove Payment entry?");
    // Two separate guards: a posted payment is refused, and so is an unposted one that has a
    // receipt.
    s.rowGuards = {
        {QStringLiteral("SELECT ID FROM [Payments Received] WHERE [ID] = ? AND [When Posted] IS NOT NULL"),
         QStringLiteral("You cannot remove a posted fee payment."), ui::vbCritical},
        {QStringLiteral("SELECT * FROM [Receipts] WHERE [Fee Payment ID] = ?"),
         QStringLiteral("The payment has had a receipt issued. It cannot be removed."), ui::vbInformation},
    };
    return s;
}

core::RemoveSteps RestitutionOrderRemoval()
{
    core::RemoveSteps s = steps("[Restitution Orders]", "Are you sure you want to remove the Restitution Order entry?");
    // paid against: refused before the order is read again
    s.inUseSql = QStringLiteral("SELECT * FROM [Restitution Received] WHERE [Order ID] = ?");
    // One Restitution Received row for the order is enough to refuse, and the text is the same
    // whatever number is passed in.
    s.inUseMessage = [](long) { return QStringLiteral("That restitution order has payment(s) against it. Cannot remove."); };
    return s;
}

core::RemoveSteps WorkScheduleRemoval()
{
    core::RemoveSteps s = steps("[Work Schedules]", "Are you sure you want to remove Work Schedule entry?");
    // A schedule with Null in When Posted passes this guard; any value there refuses the removal
    // until the schedule is unposted.
    s.rowGuards = {{QStringLiteral("SELECT ID FROM [Work Schedules] WHERE [ID] = ? AND [When Posted] IS NOT NULL"),
                    QStringLiteral("This work schedule has been posted.\nYou must unpost it before it can be removed."),
                    ui::vbInformation}};
    return s;
}

} // namespace cases
