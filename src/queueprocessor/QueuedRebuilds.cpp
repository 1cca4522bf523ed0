/*
 * Works through the queue table row by row, sending each row to the agency or the client rules and
 * deleting it once its rebuild has succeeded. Each rebuild runs inside a scope object that shows
 * and closes the rules' window. The row deletion and the final clearing of the schedule go through
 * Unattended, which repeats them while the database is busy; the reads and the rebuilds do not, so
 * a database error thrown there ends the run. The session must already hold the main connection
 * string and the requester's ID.
 */
#include "queueprocessor/QueuedRebuilds.h"

#include "core/ActivityLog.h"
#include "core/GeneralDate.h"
#include "core/HeldRows.h"
#include "core/RetryRules.h"
#include "core/Session.h"
#include "disqualifications/AgencyRule.h"
#include "disqualifications/ClientRule.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/Recordset.h"

#include <optional>
#include <utility>

namespace queueprocessor {

namespace {

namespace dq = disqualifications;

// The rules' message window for one rebuild, closed however the rebuild ends.
class RuleWindowScope {
public:
    RuleWindowScope(const RuleWindow& window, const QString& caption, bool details)
        : window_(window)
    {
        if (window_.show)
            progress_ = window_.show(caption, details);
    }
    ~RuleWindowScope()
    {
        if (window_.close)
            window_.close();
    }
    RuleWindowScope(const RuleWindowScope&) = delete;
    RuleWindowScope& operator=(const RuleWindowScope&) = delete;
    const dq::Progress& progress() const { return progress_; }

private:
    // Held by reference, so the RuleWindow must outlive the scope; both callers pass the one
    // inside their options.
    const RuleWindow& window_;
    dq::Progress progress_;
};

void logWithTime(const QueueClock& clock, const char* what)
{
    // The text in what brings its own leading and trailing space, because nothing is added between
    // the parts.
    core::WriteActivityLog(QLatin1String(kProgramTitle) + QLatin1String(what) + core::GeneralDateText(clock.now())
                           + u'.');
}

// Rebuilds the queued agency. Null when it is no longer on file; else its
// name and the rules' answer.
std::optional<std::pair<QString, dq::RuleResult>> rebuildAgency(db::Connection& main, int agencyId,
                                                                const QueueRunOptions& options)
{
    db::Recordset agency;
    agency.Open(QStringLiteral("SELECT * FROM Agencies WHERE ID = ?"), main, db::CursorType::ForwardOnly,
                db::LockType::ReadOnly, {db::Value(agencyId)});
    if (agency.Eof())
        return std::nullopt;
    dq::OffenceFlags flags;
    flags.drug = agency.value(u"No_Drug_Offenders").toBool();
    flags.sex = agency.value(u"No_Sex_Offenders").toBool();
    flags.theft = agency.value(u"No_Theft_Offenders").toBool();
    flags.violent = agency.value(u"No_Violent_Offenders").toBool();
    // The old flags are the exact opposite of the new ones, so every exclusion looks changed to
    // the rule: an agency with drug set and sex clear is passed old values of drug clear and sex
    // set.
    const dq::OffenceFlags oldFlags{!flags.drug, !flags.sex, !flags.theft, !flags.violent};
    const QString name = agency.value(u"Name").toString();
    const int id = agency.value(u"ID").toInt();
    agency.Close();

    dq::AgencyRebuildOptions rule;
    rule.createdBy = core::session().CurrentUserID;
    rule.texts = dq::RuleTexts::queueProcessor();
    rule.limits = options.limits;
    rule.fault = options.agencyFault;
    RuleWindowScope window(options.ruleWindow, rule.texts.agencyCaption, true);
    return std::make_pair(name, dq::RebuildAgencyDisqualifications(id, flags, oldFlags, true, rule, window.progress()));
}

// Unlike the agency path, nothing is looked up first: the ID from the queue goes straight to the
// rules, and their answer alone decides whether the row goes.
dq::RuleResult rebuildClient(int clientId, const QueueRunOptions& options)
{
    dq::ClientRebuildOptions rule;
    rule.createdBy = core::session().CurrentUserID;
    rule.limits = options.limits;
    rule.fault = options.clientFault;
    RuleWindowScope window(options.ruleWindow, QStringLiteral("Updating disqualifications. Please wait..."), false);
    return dq::RebuildClientDisqualifications(clientId, rule, window.progress());
}

// Both schedule columns of the settings row made Null, in one short
// transaction that first finds whether a window elsewhere (Options) holds
// the row: held, it is a busy error and nothing is written.
void clearSchedule(db::Connection& main)
{
    main.BeginTransaction();
    try {
        const core::HeldRows held = core::FindHeldRows(main, {QStringLiteral("Parameters"), QStringLiteral("ID = 1"), {}, {}});
        if (held.any())
            throw core::HeldRowsError(held);
        main.Execute(QStringLiteral("UPDATE [Parameters] SET Next_Disqualifications_Rebuild = NULL, "
                                    "Next_Rebuild_Requested_By = NULL WHERE ID = 1"));
        main.CommitTransaction();
    } catch (...) {
        // The transaction may already be over when the error arrives, so a rollback is asked for
        // only while one is open. The rethrown error reaches Unattended, whose next try begins a
        // new transaction.
        if (main.InTransaction())
            main.RollbackTransaction();
        throw;
    }
}

} // namespace

// Runs work until it returns without a database error. As work may run up to 300 times, it has to
// leave nothing half done when it throws. After a success that followed failed tries, why still
// holds the last failure's text, so callers read it only on false. Exceptions other than
// db::DbError pass straight through.
bool Unattended(const QueueClock& clock, QString& why, const std::function<void()>& work)
{
    for (int attempt = 1;; ++attempt) {
        try {
            work();
            return true;
        } catch (const db::DbError& e) {
            why = e.description();
            if (!core::IsRowLockedError(e.number()) && e.number() != db::err::ClaimedElsewhere && e.number() != db::err::Timeout)
                return false;
            // The last try ends without a pause: 300 tries make 299 pauses of 1000 ms, just under
            // five minutes plus the time the tries take.
            if (attempt >= kUnattendedTries)
                return false;
        }
        clock.pause(kUnattendedPauseMs);
    }
}

QueueRunResult RunQueuedRebuilds(const QueueDisplay& display, const QueueClock& clock, const QueueRunOptions& options)
{
    const core::Session& s = core::session();
    QueueRunResult result;
    logWithTime(clock, " began at ");

    db::Connection main;
    main.Open(s.MainConnectionString);
    db::Recordset queue;
    queue.Open(QStringLiteral("SELECT * FROM Disqualifications_Queue ORDER BY Creation_Date, ID"), main,
               db::CursorType::Keyset, db::LockType::Pessimistic);
    if (queue.Eof()) {
        display.setQueueSize(QStringLiteral("There are no disqualifications in the rebuild queue."));
    } else {
        queue.MoveLast();
        queue.MoveFirst();
        result.queued = int(queue.RecordCount());
        display.setQueueSize(QStringLiteral("There are %1 item(s) in the queue.").arg(result.queued));
        for (; !queue.Eof(); queue.MoveNext()) {
            const int tableId = queue.value(u"Table_ID").toInt();
            std::optional<dq::RuleResult> rebuilt;
            QString agencyName;
            // The match is exact and case-sensitive; any other table name makes Table_ID a client
            // ID.
            const bool isAgency = queue.value(u"Table_Name").toString() == QLatin1String("Agencies");
            if (isAgency) {
                if (auto agency = rebuildAgency(main, tableId, options)) {
                    agencyName = agency->first;
                    rebuilt = agency->second;
                }
            } else {
                rebuilt = rebuildClient(tableId, options);
            }
            // An empty rebuilt, from an agency no longer on file, passes both branches and is
            // counted nowhere. With 5 rows, one such agency and one failure, processed ends at 3
            // and failed at 1.
            if (rebuilt && !rebuilt->ok) {
                ++result.failed;
                display.setQueueSize(rebuilt->description);
            } else if (rebuilt) {
                const db::Value row = queue.value(u"ID");
                QString why;
                if (!Unattended(clock, why, [&main, &row] {
                        main.Execute(QStringLiteral("DELETE FROM Disqualifications_Queue WHERE ID = ?"), {row});
                    }))
                    core::WriteActivityLog(QLatin1String(kProgramTitle)
                                           + QStringLiteral(": queue row %1 stays for the next run (").arg(row.toLong()) + why
                                           + QStringLiteral(")."));
                // Counts the rebuild, not the deletion: a row that could not be deleted still
                // counts as processed, although the next run will meet it again.
                ++result.processed;
                if (isAgency)
                    core::WriteActivityLog(QStringLiteral("Disqualications rebuild for agency ") + agencyName);
                if (rebuilt->held > 0)
                    core::WriteActivityLog(QStringLiteral("%1 automatic disqualification(s) of %2 %3 were open elsewhere and "
                                                          "were left as they are.")
                                               .arg(rebuilt->held)
                                               .arg(isAgency ? QStringLiteral("agency") : QStringLiteral("client"),
                                                    isAgency ? agencyName : QString::number(tableId)));
            }
            display.setProcessCount(QStringLiteral("Total of %1 processed.").arg(result.processed));
            display.letThrough();
        }
    }
    queue.Close();

    // nobody is there to answer: a settings row held elsewhere is waited for quietly
    QString why;
    // Reached also after an empty queue or failed rebuilds, so rows that stay need a new schedule
    // to be tried again. An error thrown in the loop skips this step and the schedule remains.
    if (!Unattended(clock, why, [&main] { clearSchedule(main); }))
        core::WriteActivityLog(QLatin1String(kProgramTitle) + QStringLiteral(": the rebuild schedule could not be cleared (")
                               + why + QStringLiteral(")."));
    main.Close();
    logWithTime(clock, " finished at ");
    return result;
}

} // namespace queueprocessor
