/*
 * Checks whether a disqualification rebuild can be scheduled, records the request in row 1 of
 * [Parameters], and offers to launch the program that works the queue.
 * ScheduleDisqualificationRebuild takes the time from askRebuildTime, which keeps asking until the
 * answer parses and IsPastSecond does not reject it. Launching is a separate call, so the caller
 * decides whether to offer it after a true result.
 */
#include "mainwindow/RebuildSchedule.h"

#include "core/Connections.h"
#include "core/GeneralDate.h"
#include "core/RowWrites.h"
#include "core/Session.h"
#include "core/SystemInfo.h"
#include "mainwindow/DateTimeText.h"
#include "mainwindow/ErrorMessage.h"
#include "platform/base/Clock.h"
#include "platform/base/Paths.h"
#include "platform/db/Recordset.h"
#include "platform/ui/MsgBox.h"

namespace mainwindow {

namespace {

// Asks until the answer is a date and time not in the past.
QDateTime askRebuildTime()
{
    for (;;) {
        const QDateTime now = platform::clock().now();
        const QString answer = ui::InputBox(QStringLiteral("Enter the date and time you wish the rebuild to begin: "),
                                            QStringLiteral("Rebuild Start Time"), core::GeneralDateText(now));
        const auto when = ParseDateTimeEntry(answer);
        if (!when) {
            ui::MsgBox(QStringLiteral("That is an invalid date and time."), ui::vbInformation);
            continue;
        }
        // The clock is read again because time goes by while the box is open, so an answer that
        // was still ahead when the question appeared may be past by now.
        if (IsPastSecond(*when, platform::clock().now())) {
            ui::MsgBox(QStringLiteral("You must be a date and time in the future."), ui::vbInformation);
            continue;
        }
        return *when;
    }
}

} // namespace

bool IsPastSecond(const QDateTime& when, const QDateTime& now)
{
    // Cuts the milliseconds off now, so that an entry in whole seconds can equal it. With now at
    // 10:15:30.700, an entry of 10:15:30 differs by 0 seconds and passes, while 10:15:29 gives -1
    // and is past.
    QDateTime second = now;
    second.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    return second.secsTo(when) < 0;
}

bool ScheduleDisqualificationRebuild()
{
    const core::Session& s = core::session();
    db::Connection connection;
    if (!core::OpenConnection(connection, core::session().MainConnectionString))
        return false;
    bool scheduled = false;
    try {
        db::Recordset rs;
        rs.Open(QStringLiteral("SELECT * FROM [Parameters] WHERE ID = 1"), connection, db::CursorType::ForwardOnly,
                db::LockType::Pessimistic);
        // The order of the cases matters: the queue is queried only when no request is recorded,
        // and the question is put only when the queue has a row. The same recordset stays open
        // from this check to the write below.
        if (rs.Eof()) {
            ui::MsgBox(QStringLiteral("Failed to retrieve Parameters records. This should never occur."),
                       ui::vbCritical);
        } else if (!rs[u"Next_Rebuild_Requested_By"].isNull()) {
            ui::MsgBox(QStringLiteral("Disqualification rebuild already scheduled for ")
                           + core::GeneralDateText(rs[u"Next_Disqualifications_Rebuild"].toDateTime()),
                       ui::vbInformation);
        } else if (!connection.QueryValue(QStringLiteral("SELECT TOP 1 ID FROM Disqualifications_Queue")).isNull()
                   && ui::MsgBox(QStringLiteral("There are items in the disqualification rebuild queue. Would you "
                                                "like to schedule when the rebuild will begin?"),
                                 ui::vbYesNo | ui::vbQuestion)
                       == ui::vbYes) {
            const QDateTime when = askRebuildTime();
            rs[u"Next_Rebuild_Requested_By"] = db::Value(s.CurrentUserID);
            rs[u"Next_Disqualifications_Rebuild"] = db::Value(when);
            // counts as scheduled only once it is written
            scheduled = core::UpdateRecord(rs, true);
        }
        core::CloseRecordset(rs);
    } catch (const db::DbError& e) {
        // An error before or during the write leaves scheduled false, and the connection is still
        // closed below.
        ShowUnexpectedError(e);
    }
    core::CloseConnection(connection);
    return scheduled;
}

QString QueueProcessorPath()
{
    return platform::programFolder() + QStringLiteral("/CVProcessDisqualificationsQueue");
}

void OfferQueueProcessorStart()
{
    if (ui::MsgBox(QStringLiteral("Do you wish to start the rebuild program now on this workstation?\n"
                                  "It will wait until the date and time you specified to actually rebuild "
                                  "disqualifications."),
                   ui::vbYesNo | ui::vbQuestion)
        == ui::vbYes)
        core::ShellExecuteWithMessage(nullptr, QStringLiteral("open"), QueueProcessorPath(), QString(),
                                      platform::programFolder());
}

} // namespace mainwindow
