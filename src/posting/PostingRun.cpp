/*
 * Drives one posting run from the opening of the log to the closing boxes. The log and the error
 * count belong to the caller's PostingState, so a refused attempt can be continued by the next.
 * Stages report through the shared PostingContext, and what they throw is caught in RunPosting,
 * whose tail then closes the log and the connection. The two early returns skip that tail and
 * therefore restore the mouse pointer themselves.
 */
#include "posting/PostingRun.h"

#include "posting/CaseDateCheck.h"
#include "posting/CleanUp.h"
#include "posting/Clearing.h"
#include "posting/PaymentPosting.h"
#include "posting/RestitutionPosting.h"
#include "posting/SchedulePosting.h"
#include "core/Connections.h"
#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/ParallelPlans.h"
#include "platform/ui/Desktop.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

namespace posting {

namespace {

// The claim that keeps a second run off a server database.
const QString kRunClaim = QStringLiteral("Transaction Posting");

void showInformation(const QString& text) { ui::MsgBox(text, ui::vbOKOnly | ui::vbInformation); }

// What the count box and the closing message add for items left because
// windows elsewhere held them.
QString leftForNextRun(long held)
{
    return QString::number(held) + QStringLiteral(" open in a window elsewhere were left for the next run.");
}

bool openLog(const PostingOptions& o, PostingState& state)
{
    state.errorCount = 0;
    if (state.log.isOpen())
        return true; // a retry after a refusal continues the same file
    const QDateTime started = platform::clock().now();
    const QString path = PostingLogPath(core::session().DataFolder, started);
    if (state.log.open(path, started, o))
        return true;
    ui::MsgBox(QStringLiteral("Could not create the posting log ") + path + QStringLiteral(".\r\n\r\n") + state.log.failure()
                   + QStringLiteral("\r\n\r\nNothing was posted."),
               ui::vbOKOnly | ui::vbCritical);
    return false;
}

// Lets one loop handle all three kinds: the function pointers name a kind's clearing and posting,
// and the member pointer names the RunResult field that receives its counts.
struct KindStage {
    bool chosen;
    const char* status;
    const char* noun;                       // " fee payments posted."
    bool (*clear)(PostingContext&);
    PassCounts (*process)(PostingContext&);
    PassCounts RunResult::*counts;
};

} // namespace

bool OpenPostingConnection(db::Connection& c)
{
    core::Session& s = core::session();
    if (!core::OpenConnection(c, s.MainConnectionString, s.IsAccess))
        return false;
    try {
        // Only the server needs the claim, because the file data source is already opened for this
        // run alone.
        if (!s.IsAccess && !c.TryClaim(kRunClaim, 0)) {
            core::CloseConnection(c);
            return false;
        }
        c.SetBatchMode(true);
        // the pending counts' conditions are estimated as independent (a
        // hundred thousand rows for a day's few hundred): without this the
        // server may start workers that take longer than the whole day
        db::SetParallelPlans(c, false);
    } catch (const db::DbError&) {
        // An error during the claim or the settings is answered like a refused claim: the
        // connection is closed and the caller gets false.
        core::CloseConnection(c);
        return false;
    }
    return true;
}

RunResult RunPosting(const PostingOptions& o, PostingState& state, const PostingFeedback& feedback)
{
    RunResult result;
    const int savedPointer = ui::mousePointer();
    ui::setMousePointer(ui::vbHourglass);
    // Comes before any other work, so a run that cannot keep its log changes nothing.
    if (o.destination == LogDestination::File && !openLog(o, state)) {
        ui::setMousePointer(savedPointer);
        result.outcome = RunOutcome::LogNotCreated;
        return result;
    }
    // Holds a reference to the count in state, so entries reported by any stage are seen by the
    // closing code below.
    PostingErrors errors(o.destination, state.errorCount, &state.log);
    const PostingYears years = PostingYears::fromTexts(o.startYearText, o.endYearText);
    db::Connection c;
    long held = 0; // rows left because windows elsewhere hold them
    try {
        // Runs before the posting connection is opened, so its entries may already be out when the
        // run is refused; the next attempt checks again.
        if (o.checkDates)
            CheckCaseDates(years, errors, feedback);
        if (!OpenPostingConnection(c)) {
            showInformation(QString::fromLatin1(kInUseMessage));
            ui::setMousePointer(savedPointer);
            // Returns without closing the log, so that openLog finds it open on the next attempt
            // and goes on in the same file.
            result.outcome = RunOutcome::Refused;
            return result;
        }
        PostingContext context{c, core::session().CurrentUserName, years, errors, feedback};
        held += CleanUpBeforePosting(c, feedback).held;

        // The order matters: the posting loop below takes position 0 to be the payments, and the
        // bounds of both loops rely on three entries.
        const KindStage stages[] = {
            {o.payments, "Posting Payments. Please stand by...", " fee payments posted.", &ClearPaymentPosting,
             &ProcessPayments, &RunResult::payments},
            {o.restitution, "Posting Restitution. Please stand by...", " restitution payments posted.",
             &ClearRestitutionPosting, &ProcessRestitution, &RunResult::restitution},
            {o.schedules, "Posting Work Schedule. Please stand by...", " work schedules posted.", &ClearWorkSchedulePosting,
             &ProcessWorkSchedules, &RunResult::schedules},
        };
        // True unless a clearing fails, so posting without clearing is not held up. If payments
        // and schedules are chosen and clearing the payments returns false, only the schedules are
        // posted.
        bool cleared[3] = {true, true, true};
        if (o.clear)
            for (int k = 0; k < 3; ++k)
                if (stages[k].chosen)
                    cleared[k] = stages[k].clear(context);
        // Starts after all chosen kinds have been cleared, so no clearing runs once the first new
        // figures are written.
        for (int k = 0; k < 3; ++k) {
            const KindStage& s = stages[k];
            if (!s.chosen || !cleared[k])
                continue;
            feedback.setStatus(QString::fromLatin1(s.status));
            const PassCounts counts = s.process(context);
            // Stored as soon as the pass ends, so the counts of finished kinds remain in the
            // result when a later kind throws.
            result.*s.counts = counts;
            held += counts.held;
            if (k == 0)
                ui::MsgBox(QStringLiteral("Done with ProcessPayments"), ui::vbOKOnly);
            if (o.destination != LogDestination::File)
                showInformation(QString::number(counts.posted) + QStringLiteral(" out of ") + QString::number(counts.processed)
                                + QLatin1String(s.noun)
                                + (counts.held > 0 ? QStringLiteral("\r\n\r\n") + leftForNextRun(counts.held) : QString()));
        }
    } catch (const RunStopped& e) {
        // the log itself failed: said in a box only
        result.outcome = RunOutcome::Stopped;
        ui::setMousePointer(savedPointer);
        ui::MsgBox(e.text(), ui::vbOKOnly | ui::vbCritical);
    } catch (const db::DbError& e) {
        result.outcome = RunOutcome::Stopped;
        ui::setMousePointer(savedPointer);
        const QString text = QStringLiteral("Posting stopped before it was complete.\r\n\r\nError ") + QString::number(e.number())
                             + QStringLiteral(": ") + e.description();
        // The log may fail as well while this error is reported. That second failure is dropped
        // because, with the file as destination, the box below shows the text anyway; on screen,
        // report has already shown it.
        try {
            errors.report(text);
        } catch (const RunStopped&) {
        }
        if (o.destination == LogDestination::File)
            ui::MsgBox(text, ui::vbOKOnly | ui::vbCritical);
    }
    // Reached after a caught failure too, so a stopped run also gets its footer and its connection
    // closed.
    ui::setMousePointer(savedPointer);
    feedback.setStatus(QString());
    result.held = held;
    if (o.destination == LogDestination::File)
        ClosePostingLog(state, held);
    // The complete message needs a finished run without errors. With one error and two rows held,
    // only the text about the two rows appears.
    const QString left = held > 0 ? leftForNextRun(held) : QString();
    if (result.outcome == RunOutcome::Completed && state.errorCount == 0)
        showInformation(QString::fromLatin1(kCompleteMessage) + (left.isEmpty() ? QString() : QStringLiteral("\r\n\r\n") + left));
    else if (!left.isEmpty())
        showInformation(left);
    core::CloseConnection(c);
    return result;
}

// Does nothing when the log is not open, so a call after the log has been closed is harmless.
void ClosePostingLog(PostingState& state, long held)
{
    if (!state.log.isOpen())
        return;
    if (!state.log.close(platform::clock().now(), state.errorCount, held))
        ui::MsgBox(QStringLiteral("Unable to write to the posting log ") + state.log.path() + QStringLiteral(".\r\n\r\n")
                       + state.log.failure(),
                   ui::vbOKOnly | ui::vbCritical);
    // Also reached when the footer could not be written: the entries made before it can still be
    // viewed.
    if (state.errorCount < 1)
        return;
    if (ui::MsgBox(QStringLiteral("Errors were detected during posting. Do you want to view them now?"), ui::vbYesNo) != ui::vbYes)
        return;
    ui::ShowInTextEditor(state.log.path());
}

} // namespace posting
