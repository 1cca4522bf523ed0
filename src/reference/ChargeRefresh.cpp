/*
 * Compares a charge's four offence flags as loaded and as written and, for each one that differs,
 * reads the clients that name the charge and hands their IDs in batches to a rebuild function. The
 * counts and failed IDs gather in one result that runPass adds to from pass to pass. A failed
 * rebuild is noted there and the work goes on, while a DbError ends the remaining passes. Either
 * way the connection and the progress window are closed before the result is returned.
 */
#include "reference/ChargeRefresh.h"

#include "core/Connections.h"
#include "core/Session.h"
#include "core/WindowClosing.h"
#include "disqualifications/ClientRule.h"
#include "disqualifications/ProgressWindow.h"
#include "platform/db/Connection.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <QCoreApplication>

#include <algorithm>

namespace reference {

namespace {

// Indexed by the same number as the flags in OffenceFlags, so the order here must follow the order
// there.
constexpr const char* kOffenceWords[4] = {"drug", "sex", "theft", "violence"};

struct Pass {
    const char* sql;
    const char* text;
};
// Each query takes the charge's ID as its one parameter and gives the client's ID in the first
// column, where the caller reads it. The text stands between a count and an offence word, hence
// its blanks at both ends: "Updating 12 Client disqualification entries for drug-related
// offenses...".
const Pass kPasses[] = {
    {"SELECT DISTINCT [People ID] FROM Cases WHERE [Court Charge] = ? ORDER BY [People ID]",
     " Client disqualification entries for "},
    {"SELECT DISTINCT [Client ID] FROM [Client Criminal History] WHERE [Court Charge ID] = ? ORDER BY [Client ID]",
     " Client History disqualification entries for "},
};

// Clients of a pass given to the rule at once, in one transaction: a
// client at a time costs a transaction each (on a server its round trips,
// in a file its commit).
constexpr std::size_t kClientsAtOnce = 250;

disqualifications::RuleResult ruleInMessageWindow(const std::vector<int>& clientIds)
{
    disqualifications::ClientRebuildOptions options;
    options.showProgress = true;
    return disqualifications::RebuildClientDisqualifications(clientIds, options, disqualifications::MessageWindowProgress(true));
}

// Runs the rule over the clients of one pass, a batch at a time; a batch
// that fails goes again a client at a time, so that only the clients that
// fail alone are left and told.
void runPass(const std::vector<int>& ids, const ClientRebuild& rule, ChargeRefreshResult& result)
{
    // Takes a client that failed with no other client in its batch, so the description belongs to
    // that client alone.
    const auto failedAlone = [&result](int client, const disqualifications::RuleResult& r) {
        core::SetMessageWindowText(
            QStringLiteral("Could not update the disqualifications of client %1: %2").arg(client).arg(r.description));
        // The same client can fail again in the other pass or for another flag; the message is
        // repeated then, but the ID is kept once.
        if (std::find(result.failed.begin(), result.failed.end(), client) == result.failed.end())
            result.failed.push_back(client);
    };
    // 600 IDs go as 250, 250 and 100: the last round starts at 500, and the minimum keeps its end
    // at 600.
    for (std::size_t at = 0; at < ids.size(); at += kClientsAtOnce) {
        const std::vector<int> batch(ids.begin() + qsizetype(at),
                                     ids.begin() + qsizetype(std::min(ids.size(), at + kClientsAtOnce)));
        const disqualifications::RuleResult r = rule(batch);
        if (r)
            result.held += r.held;
        else if (batch.size() == 1)
            failedAlone(batch.front(), r);
        else
            for (int client : batch) {
                // Held entries are added from these single runs only; the failed batch added none,
                // so nothing is counted twice.
                const disqualifications::RuleResult alone = rule({client});
                if (alone)
                    result.held += alone.held;
                else
                    failedAlone(client, alone);
                QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            }
        result.rebuilds += long(batch.size());
        if (ids.size() > 1)
            core::SetMessageWindowStatus(QStringLiteral("Processed %1 of %2 clients").arg(at + batch.size()).arg(ids.size()));
        // Lets the windows repaint during a long run. User input stays queued, so no click or key
        // can start something else in the middle of a pass.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

// Names at most 20 IDs, though the count is of all failures: 23 failed clients give "23
// client(s)", 20 IDs and "...", while exactly 20 give no dots.
QString failureSummary(const std::vector<int>& failed)
{
    QStringList ids;
    for (std::size_t i = 0; i < failed.size() && i < 20; ++i)
        ids << QString::number(failed[i]);
    if (failed.size() > 20)
        ids << QStringLiteral("...");
    return QStringLiteral("The disqualifications of %1 client(s) could not be updated (client ID %2); "
                          "their automatic entries were left as they were.")
        .arg(failed.size())
        .arg(ids.join(QStringLiteral(", ")));
}

} // namespace

ChargeRefreshResult RefreshChargeDisqualifications(std::int32_t chargeId, const disqualifications::OffenceFlags& loaded,
                                                   const disqualifications::OffenceFlags& written, const ClientRebuild& rebuild)
{
    ChargeRefreshResult result;
    if (loaded == written)
        return result;
    // An empty function tests false, so the default argument leads to the rule in the message
    // window. The reference keeps the temporary alive until this function returns.
    const ClientRebuild& rule = rebuild ? rebuild : ClientRebuild(&ruleInMessageWindow);
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return result;
    ui::WaitCursor hourglass;
    disqualifications::ShowProgressWindow(QStringLiteral("Updating Disqualifications. Please wait..."));
    try {
        for (int flag = 0; flag < 4; ++flag) {
            // A flag that was cleared counts as much as one that was set, since either can change
            // what the rule finds.
            if (loaded.at(flag) == written.at(flag))
                continue;
            for (const Pass& pass : kPasses) {
                const db::ResultTable clients = c.Query(QString::fromLatin1(pass.sql), {db::Value(chargeId)});
                if (clients.rows.empty())
                    continue;
                core::SetMessageWindowText(QStringLiteral("Updating ") + QString::number(clients.rows.size())
                                           + QString::fromLatin1(pass.text) + QString::fromLatin1(kOffenceWords[flag])
                                           + QStringLiteral("-related offenses..."));
                std::vector<int> ids;
                ids.reserve(clients.rows.size());
                for (const auto& row : clients.rows)
                    ids.push_back(row[0].toInt());
                runPass(ids, rule, result);
            }
        }
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral("\r\n") + e.description()
                       + QStringLiteral("\r\n\r\nThe disqualifications of this charge's clients were not all updated."),
                   ui::vbExclamation);
    }
    core::CloseConnection(c);
    if (!result.failed.empty()) {
        const QString summary = failureSummary(result.failed);
        core::SetMessageWindowText(summary);
        ui::MsgBox(summary, ui::vbExclamation);
    }
    disqualifications::ReportEntriesLeftHeld(result.held);
    disqualifications::CloseProgressWindow();
    return result;
}

} // namespace reference
