/*
 * Rebuilds one agency's automatic rows by scanning charges once per excluded offence flag, first
 * through the cases and then through the criminal histories. The removal, the scans and the insert
 * share one transaction, so the work may run more than once when the database is busy. A set of
 * client IDs, filled from the rows that survive the removal, decides whether a scanned client
 * still needs a row. New rows are collected in memory and written together at the end.
 */
#include "disqualifications/AgencyRule.h"

#include "disqualifications/AddEntry.h"
#include "core/Session.h"
#include "platform/db/Connection.h"

#include <unordered_set>

namespace disqualifications {

namespace {

// Both word lists are indexed by the flag number that also picks the column in kChargeFlagColumns,
// so all of them must keep the same order.
const char* const kOffenceWords[4] = {"drug", "sex", "theft", "violent"};
const char* const kNotesWords[4] = {"Drug", "Sex", "Theft", "Violence"};

struct Scan {
    bool history;
    int flag;
};

// The flag test in WHERE drops rows without a matching charge, so the LEFT JOIN yields no client
// for them.
QString scanQuery(const Scan& scan)
{
    const QString flag = QStringLiteral("[Court Charges].") + QString::fromLatin1(kChargeFlagColumns[scan.flag])
        + QStringLiteral(" = ") + core::session().SQLTrue;
    if (scan.history)
        return QStringLiteral("SELECT [Client Criminal History].[Client ID] FROM [Client Criminal History] LEFT JOIN "
                              "[Court Charges] ON [Client Criminal History].[Court Charge ID] = [Court Charges].[ID] "
                              "WHERE ")
            + flag + QStringLiteral(" ORDER BY [Client Criminal History].ID");
    return QStringLiteral("SELECT Cases.[People ID] FROM Cases LEFT JOIN [Court Charges] ON Cases.[Court Charge] = "
                          "[Court Charges].[ID] WHERE ")
        + flag + QStringLiteral(" ORDER BY Cases.ID");
}

QString scanStep(const Scan& scan, const RuleTexts& texts)
{
    return QStringLiteral("Updating %1 based on %2 %3 offenses...")
        .arg(texts.scanSubject, scan.history ? QStringLiteral("Criminal History") : QStringLiteral("Case"),
             QString::fromLatin1(kOffenceWords[scan.flag]));
}

QString scanNotes(const Scan& scan)
{
    return QStringLiteral("%1 Related - %2 (Automatic)")
        .arg(QString::fromLatin1(kNotesWords[scan.flag]),
             scan.history ? QStringLiteral("Criminal History") : QStringLiteral("Case On File"));
}

} // namespace

RuleResult RebuildAgencyDisqualifications(int agencyId, const OffenceFlags& flags, const OffenceFlags& oldFlags,
                                          bool force, const AgencyRebuildOptions& o, const Progress& p)
{
    // Returns before a connection is opened or a caption is set.
    if (flags == oldFlags && !force)
        return {};
    p.setCaption(o.texts.agencyCaption);
    db::Connection c;
    if (RuleResult opened = detail::openMainDatabase(c); !opened)
        return opened;
    const int createdBy = detail::createdByOrSession(o.createdBy);
    RuleResult r = detail::inTransaction(c, o.limits, [&](RuleResult& result) {
        detail::takeTurn(c);
        p.setStep(QStringLiteral("Removing disqualifications..."));
        result.removed = detail::removeAutomaticRows(c, QStringLiteral("Agency_ID = ?"), {db::Value(agencyId)},
                                                     o.limits.agencyRemovalBatch, result.held, [&](long long removed) {
                                                         p.setCount(QStringLiteral(" %1 entries").arg(removed));
                                                         p.letThrough();
                                                     });
        // Runs between the removal and the additions, so a db::DbError thrown here rolls the
        // removal back too.
        if (o.fault)
            o.fault(agencyId);
        // Manual rows and held rows are still on file at this point. Their clients go into the set
        // first, so the scans do not add a second row for them.
        std::unordered_set<int> clients;
        for (const auto& row : c.Query(QStringLiteral("SELECT Client_ID FROM Blacklist WHERE Agency_ID = ?"),
                                       {db::Value(agencyId)})
                                   .rows)
            clients.insert(row[0].toInt());
        std::vector<detail::NewEntry> added;
        // The order decides the Notes. If the agency excludes both, a client with a drug charge in
        // the history and a theft charge in a case gets "Theft Related - Case On File
        // (Automatic)", since all case scans come first.
        for (bool history : {false, true}) {
            for (int flag = 0; flag < 4; ++flag) {
                if (!flags.at(flag))
                    continue;
                const Scan scan{history, flag};
                const db::ResultTable t = c.Query(scanQuery(scan));
                if (t.rows.empty())
                    continue;
                p.setStep(scanStep(scan, o.texts));
                const QString notes = scanNotes(scan);
                long counter = 0;
                // The insert into the set both tests and claims the client, so repeated charges
                // add one row.
                for (const auto& row : t.rows) {
                    if (!row[0].isNull() && clients.insert(row[0].toInt()).second)
                        added.push_back({row[0].toInt(), agencyId, notes});
                    // Counts the rows read in this scan, not those added: 60 rows report 25 and
                    // 50.
                    if (++counter % 25 == 0) {
                        p.setCount(QStringLiteral("Processed %1 entries").arg(counter));
                        p.letThrough();
                    }
                }
            }
        }
        detail::insertEntries(c, added, createdBy);
        result.added = static_cast<long long>(added.size());
    });
    c.Close();
    return r;
}

} // namespace disqualifications
