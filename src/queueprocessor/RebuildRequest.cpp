/*
 * Decides whether the queue is to be run now and, if so, runs it. CheckRebuildRequest reads the
 * schedule, checks the workstation, fills the session with the requester, waits for the launch
 * time and then starts the run. That order matters, as the run takes the creator of its rows from
 * the session. Both connection strings have to be set in the session beforehand.
 */
#include "queueprocessor/RebuildRequest.h"

#include "core/GeneralDate.h"
#include "core/Session.h"
#include "platform/db/Recordset.h"
#include "platform/settings/Settings.h"
#include "queueprocessor/QueuedRebuilds.h"

namespace queueprocessor {

namespace {

constexpr int kRefusalPauseMs = 5000;
constexpr int kWaitLookMs = 10000;

void refuse(const QueueDisplay& display, const QueueClock& clock, const QString& text)
{
    display.setQueueSize(text);
    clock.pause(kRefusalPauseMs);
}

} // namespace

RebuildRequest ReadRebuildRequest()
{
    const core::Session& s = core::session();
    RebuildRequest request;
    db::Connection main;
    main.Open(s.MainConnectionString);
    db::Recordset parameters;
    parameters.Open(QStringLiteral("SELECT * FROM [Parameters] WHERE ID = 1"), main, db::CursorType::ForwardOnly,
                    db::LockType::ReadOnly);
    if (parameters.Eof())
        return request;
    request.rowFound = true;
    const db::Value by = parameters.value(u"Next_Rebuild_Requested_By");
    request.requestedBy = by.isNull() ? 0 : by.toInt();
    request.scheduled = request.requestedBy != 0;
    if (!request.scheduled)
        return request;
    // A Null time leaves launchTime invalid, which the wait treats as due at once.
    const db::Value when = parameters.value(u"Next_Disqualifications_Rebuild");
    if (!when.isNull())
        request.launchTime = when.toDateTime();
    parameters.Close();
    main.Close();

    db::Connection users;
    users.Open(s.UsersConnectionString);
    db::Recordset user;
    user.Open(QStringLiteral("SELECT * FROM [Application User List] WHERE ID = ?"), users, db::CursorType::Keyset,
              db::LockType::ReadOnly, {db::Value(request.requestedBy)});
    if (!user.Eof()) {
        request.requesterFound = true;
        request.requesterName = user.value(u"User Name").toString();
    }
    return request;
}

WorkstationCheck CheckWorkstation(int& id)
{
    // Cleared first so that a refusal does not leave an older ID with the caller.
    id = 0;
    const QString name = settings::GetSetting(QStringLiteral("Vantrel Software"), QStringLiteral("Settings"),
                                              QStringLiteral("Workstation Name"));
    if (name.isEmpty())
        return WorkstationCheck::NotSetUp;
    db::Connection users;
    users.Open(core::session().UsersConnectionString);
    db::Recordset rs;
    rs.Open(QStringLiteral("SELECT * FROM [Application Workstation List] WHERE [Workstation Name] = ? AND Active = TRUE"),
            users, db::CursorType::Keyset, db::LockType::ReadOnly, {db::Value(name)});
    if (rs.Eof())
        return WorkstationCheck::NoAccess;
    id = rs.value(u"ID").toInt();
    return WorkstationCheck::Allowed;
}

RequestOutcome CheckRebuildRequest(const QueueDisplay& display, const QueueClock& clock, const QueueRunOptions& options)
{
    try {
        const RebuildRequest request = ReadRebuildRequest();
        // No return here: the workstation is still checked, so an unscheduled run on a refused
        // workstation shows both texts, 5 seconds each, and answers WorkstationRefused. A missing
        // settings row shows no schedule text at all.
        if (request.rowFound && !request.scheduled)
            refuse(display, clock, QStringLiteral("No rebuild has been scheduled."));

        int workstationId = 0;
        switch (CheckWorkstation(workstationId)) {
        case WorkstationCheck::NotSetUp:
            refuse(display, clock, QStringLiteral("This workstation is not set up for Corvane."));
            return RequestOutcome::WorkstationRefused;
        case WorkstationCheck::NoAccess:
            refuse(display, clock, QStringLiteral("This workstation does not have access to Corvane."));
            return RequestOutcome::WorkstationRefused;
        case WorkstationCheck::Allowed:
            break;
        }
        if (!request.scheduled)
            return RequestOutcome::NothingScheduled;

        core::Session& s = core::session();
        s.CurrentUserName = request.requesterName;
        // A requester missing from the user list does not stop the run; it goes on with ID 0 and
        // an empty name.
        s.CurrentUserID = request.requesterFound ? request.requestedBy : 0;
        s.CurrentWorkstationID = workstationId;
        WaitForRebuildTime(request.launchTime, display, clock);
        RunQueuedRebuilds(display, clock, options);
        // Ran says nothing about single rebuilds: the counts of the run are dropped here, failed
        // ones included.
        return RequestOutcome::Ran;
    } catch (const db::DbError& e) {
        display.setQueueSize(e.description());
        return RequestOutcome::Failed;
    }
}

void WaitForRebuildTime(const QDateTime& launchTime, const QueueDisplay& display, const QueueClock& clock)
{
    for (;;) {
        display.setLaunchTime(QStringLiteral("Waiting for ") + core::GeneralDateText(launchTime));
        // With 12 seconds left the loop pauses twice, 10 seconds each, and starts about 8 seconds
        // late; with half a second left it starts at once. The clock is read only between pauses,
        // so with exactly one second left the start comes about 9 seconds late.
        if (!launchTime.isValid() || clock.now().msecsTo(launchTime) < 1000)
            break;
        clock.pause(kWaitLookMs);
    }
    display.setLaunchTime(QStringLiteral("Rebuild began at ") + core::GeneralDateText(clock.now()));
}

} // namespace queueprocessor
