#include "disqualifications/AgencyRule.h"

#include "core/Session.h"
#include "disqualifications/AddEntry.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"

#include <unordered_set>

namespace disqualifications {

namespace {

const char* const kOffenceWords[4] = {"drug", "sex", "theft", "violent"};
const char* const kNotesWords[4] = {"Drug", "Sex", "Theft", "Violence"};

struct Scan {
    bool history;
    int flag;
};

// A scan's parts: its client column, its row ID, and FROM ... WHERE its flag.
struct ScanSql {
    QString client;
    QString id;
    QString from;
};

ScanSql scanSql(const Scan& scan)
{
    const QString flag = QStringLiteral("[Court Charges].") + QString::fromLatin1(kChargeFlagColumns[scan.flag])
        + QStringLiteral(" = ") + core::session().SQLTrue;
    if (scan.history)
        return {QStringLiteral("[Client Criminal History].[Client ID]"), QStringLiteral("[Client Criminal History].ID"),
                QStringLiteral("FROM [Client Criminal History] LEFT JOIN [Court Charges] ON [Client Criminal "
                               "History].[Court Charge ID] = [Court Charges].[ID] WHERE ")
                    + flag};
    return {QStringLiteral("Cases.[People ID]"), QStringLiteral("Cases.ID"),
            QStringLiteral("FROM Cases LEFT JOIN [Court Charges] ON Cases.[Court Charge] = [Court Charges].[ID] WHERE ") + flag};
}

QString scanQuery(const Scan& scan)
{
    const ScanSql s = scanSql(scan);
    return QStringLiteral("SELECT ") + s.client + u' ' + s.from + QStringLiteral(" ORDER BY ") + s.id;
}

// Whether the scan finds any row (its step is shown only then).
bool scanFindsRows(db::Connection& c, const Scan& scan)
{
    const ScanSql s = scanSql(scan);
    return !c.QueryValue(QStringLiteral("SELECT TOP 1 ") + s.id + u' ' + s.from).isNull();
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

// The eight scans on the server, one statement for the scans that find rows:
// each client goes once, with the Notes of the first scan that finds them,
// the clients in the order the scans find them (a scan's rank is its place
// above the 32 bits of its row IDs); the agency's rows on file leave theirs
// out, read once as a list (a NOT EXISTS is planned as a look per client,
// through the clients' index). Answers the rows written.
long long addOnServer(db::Connection& c, int agencyId, const OffenceFlags& flags, const AgencyRebuildOptions& o,
                      const Progress& p, int createdBy)
{
    constexpr qint64 kRankStep = qint64(1) << 32;
    QString scans;
    QString notes;
    db::Params notesParams;
    for (int at = 0; at < 8; ++at) {
        const Scan scan{at >= 4, at % 4};
        if (!flags.at(scan.flag) || !scanFindsRows(c, scan))
            continue;
        p.setStep(scanStep(scan, o.texts));
        p.letThrough();
        const ScanSql s = scanSql(scan);
        scans += (scans.isEmpty() ? QStringLiteral("SELECT ") : QStringLiteral(" UNION ALL SELECT ")) + s.client
                 + QStringLiteral(" AS Client, ") + s.id + QStringLiteral(" + ") + QString::number(at * kRankStep)
                 + QStringLiteral(" AS Rank ") + s.from;
        notes += QStringLiteral(" WHEN Found.First < ") + QString::number((at + 1) * kRankStep) + QStringLiteral(" THEN ?");
        notesParams.emplace_back(scanNotes(scan));
    }
    if (scans.isEmpty())
        return 0;
    db::Params params{db::Value(agencyId), db::Value(false), db::Value(platform::clock().now())};
    params.insert(params.end(), notesParams.begin(), notesParams.end());
    params.emplace_back(QString::number(createdBy));
    params.emplace_back(agencyId);
    return c.Execute(
        QStringLiteral("INSERT INTO Blacklist (Client_ID, Agency_ID, Manually_Entered, Date_Created, Notes, "
                       "Created_By) SELECT Found.Client, ?, ?, ?, CASE")
            + notes + QStringLiteral(" END, ? FROM (SELECT Flagged.Client AS Client, MIN(Flagged.Rank) AS First FROM (") + scans
            + QStringLiteral(") AS Flagged WHERE Flagged.Client IS NOT NULL GROUP BY Flagged.Client) AS Found "
                             "WHERE Found.Client NOT IN (SELECT Blacklist.Client_ID FROM Blacklist WHERE "
                             "Blacklist.Agency_ID = ? AND Blacklist.Client_ID IS NOT NULL) ORDER BY Found.First"),
        params);
}

// The eight scans read here: the pairs worked out against the agency's rows
// on file, then written many a statement.
long long addInMemory(db::Connection& c, int agencyId, const OffenceFlags& flags, const AgencyRebuildOptions& o,
                      const Progress& p, int createdBy)
{
    std::unordered_set<int> clients;
    for (const auto& row :
         c.Query(QStringLiteral("SELECT Client_ID FROM Blacklist WHERE Agency_ID = ?"), {db::Value(agencyId)}).rows)
        clients.insert(row[0].toInt());
    std::vector<detail::NewEntry> added;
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
            for (const auto& row : t.rows) {
                if (!row[0].isNull() && clients.insert(row[0].toInt()).second)
                    added.push_back({row[0].toInt(), agencyId, notes});
                if (++counter % 25 == 0) {
                    p.setCount(QStringLiteral("Processed %1 entries").arg(counter));
                    p.letThrough();
                }
            }
        }
    }
    detail::insertEntries(c, added, createdBy);
    return static_cast<long long>(added.size());
}

} // namespace

RuleResult RebuildAgencyDisqualifications(int agencyId, const OffenceFlags& flags, const OffenceFlags& oldFlags,
                                          bool force, const AgencyRebuildOptions& o, const Progress& p)
{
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
        if (o.fault)
            o.fault(agencyId);
        result.added = core::session().IsAccess ? addInMemory(c, agencyId, flags, o, p, createdBy)
                                                : addOnServer(c, agencyId, flags, o, p, createdBy);
    });
    c.Close();
    return r;
}

} // namespace disqualifications
