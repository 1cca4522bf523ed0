/*
 * Rebuilds the automatic rows of one client or of a list of clients inside one transaction. After
 * the removal, rebuildClients takes one of two paths. Several clients on the server get their
 * pairs from a single INSERT in insertPairs; otherwise the charges, exclusions and existing pairs
 * are read into memory and addPairs merges them client by client. Both paths leave out pairs
 * already on file, so the removal has to come first. The list must be in ascending ID order,
 * because its first and last entries bound the queries and the merge only moves forward.
 */
#include "disqualifications/ClientRule.h"

#include "core/Session.h"
#include "disqualifications/AddEntry.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace disqualifications {

namespace {

using PairSet = std::unordered_set<quint64>;

// Packs the client into the upper 32 bits and the agency into the lower: client 2 with agency 5
// gives 8589934597. The cast to quint32 keeps a negative agency ID from spreading its sign into
// the client's half.
quint64 pairKey(int clientId, int agencyId) { return (quint64(quint32(clientId)) << 32) | quint32(agencyId); }

// The single arg call fills every %1. The outer parentheses let callers join the condition with
// AND without the ORs breaking out of it.
QString anyFlagCondition()
{
    const QString t = core::session().SQLTrue;
    return QStringLiteral("([Court Charges].Sex_Crime = %1 OR [Court Charges].Drug_Related = %1 OR "
                          "[Court Charges].Violent_Crime = %1 OR [Court Charges].Theft_Related = %1)")
        .arg(t);
}

// One charge of a client, with its flags in the order drug, sex, theft, violent that also indexes
// the exclusion lists.
struct ChargeRow {
    int clientId = 0;
    OffenceFlags flags;
};

// The flagged charges of the clients from lo to hi, by client, in row order.
std::vector<ChargeRow> readCharges(db::Connection& c, bool history, int lo, int hi)
{
    // Both sources name the client column Client_Key, so the code below reads either result the
    // same way.
    const QString source =
        history ? QStringLiteral(
            "[Client Criminal History].[Client ID] AS Client_Key FROM [Client Criminal History] LEFT JOIN [Court Charges] "
            "ON [Client Criminal History].[Court Charge ID] = [Court Charges].ID WHERE "
            "[Client Criminal History].[Client ID] >= ? AND [Client Criminal History].[Client ID] <= ?")
                : QStringLiteral("Cases.[People ID] AS Client_Key FROM Cases LEFT JOIN [Court Charges] ON Cases.[Court Charge] = "
                                 "[Court Charges].ID WHERE Cases.[People ID] >= ? AND Cases.[People ID] <= ?");
    // addPairs relies on the client order, because it walks the rows once from front to back.
    const QString order = history ? QStringLiteral(" ORDER BY [Client Criminal History].[Client ID], "
                                                   "[Client Criminal History].ID")
                                  : QStringLiteral(" ORDER BY Cases.[People ID], Cases.ID");
    // The range can also bring in clients between lo and hi that are not being rebuilt; addPairs
    // passes over them. Charge rows missing from the LEFT JOIN fail the flag condition and drop
    // out.
    const db::ResultTable t = c.Query(QStringLiteral("SELECT [Court Charges].Drug_Related, [Court Charges].Sex_Crime, "
                                                     "[Court Charges].Theft_Related, [Court Charges].Violent_Crime, ")
                                          + source + QStringLiteral(" AND ") + anyFlagCondition() + order,
                                      {db::Value(lo), db::Value(hi)});
    std::vector<ChargeRow> rows;
    rows.reserve(t.rows.size());
    const db::Column client(t, u"Client_Key"), drug(t, u"Drug_Related"), sex(t, u"Sex_Crime"), theft(t, u"Theft_Related"),
        violent(t, u"Violent_Crime");
    // The four flags are filled by position and must follow the OffenceFlags order, whatever order
    // the SELECT uses.
    for (const auto& r : t.rows)
        rows.push_back({client(r).toInt(), {drug(r).toBool(), sex(r).toBool(), theft(r).toBool(), violent(r).toBool()}});
    return rows;
}

// The active agencies of each exclusion, by ID.
std::array<std::vector<int>, 4> readExclusions(db::Connection& c)
{
    const core::Session& s = core::session();
    const db::ResultTable t = c.Query(
        QStringLiteral("SELECT ID, No_Drug_Offenders, No_Sex_Offenders, No_Theft_Offenders, No_Violent_Offenders "
                       "FROM Agencies WHERE Inactive = %1 AND (No_Drug_Offenders = %2 OR No_Sex_Offenders = %2 OR "
                       "No_Theft_Offenders = %2 OR No_Violent_Offenders = %2) ORDER BY ID")
            .arg(s.SQLFalse, s.SQLTrue));
    // in the order of the offence flags
    const db::Column id(t, u"ID");
    const std::array<db::Column, 4> excludes{db::Column(t, u"No_Drug_Offenders"), db::Column(t, u"No_Sex_Offenders"),
                                             db::Column(t, u"No_Theft_Offenders"), db::Column(t, u"No_Violent_Offenders")};
    // An agency that excludes two offences appears in two lists. A client carrying both flags then
    // meets it twice, and the pair set in addPairs lets it through once.
    std::array<std::vector<int>, 4> agencies;
    for (const auto& r : t.rows)
        for (size_t i = 0; i < excludes.size(); ++i)
            if (excludes[i](r).toBool())
                agencies[i].push_back(id(r).toInt());
    return agencies;
}

// The pairs that rows of the clients from lo to hi hold now.
PairSet readPairs(db::Connection& c, int lo, int hi)
{
    // Manually_Entered is not tested, so a manual row blocks its pair just as an automatic one
    // does.
    const db::ResultTable t = c.Query(
        QStringLiteral("SELECT Client_ID, Agency_ID FROM Blacklist WHERE Client_ID >= ? AND Client_ID <= ?"),
        {db::Value(lo), db::Value(hi)});
    PairSet pairs;
    pairs.reserve(t.rows.size() * 2);
    const db::Column client(t, u"Client_ID"), agency(t, u"Agency_ID");
    for (const auto& r : t.rows)
        pairs.insert(pairKey(client(r).toInt(), agency(r).toInt()));
    return pairs;
}

// Needs at least one ID in ascending order, since the first and last become the bounds of the
// range.
void removeClients(db::Connection& c, const std::vector<int>& ids, const ClientRebuildOptions& o, const Progress& p,
                   RuleResult& result)
{
    // the clients come in ID order: their range lets the server plan the
    // look on the client index, the list leaves out those between them
    db::Params params{db::Value(ids.front()), db::Value(ids.back())};
    QString marks;
    for (int id : ids) {
        params.emplace_back(id);
        marks += marks.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
    }
    // For clients 3, 7 and 8 the values are 3, 8, 3, 7, 8: the two bounds, then the list.
    const QString where = QStringLiteral("Client_ID >= ? AND Client_ID <= ? AND Client_ID IN (%1)").arg(marks);
    // a batch of clients on the server: their rows go in one statement
    // through the client index, whose pages the look has just read; by
    // their IDs each would cost a page of the key's index, where rows that
    // set-wise writes left all over the table lie far apart
    const bool inOneStatement = ids.size() > 1 && !core::session().IsAccess;
    result.removed = detail::removeAutomaticRows(
        c, where, params, o.limits.clientRemovalBatch, result.held,
        [&](long long removed) {
            if (!o.showProgress)
                return;
            // With batches of 50 and running counts of 50, 100 and 120, the step text is set at 50
            // alone, while the count is updated each time.
            if (removed <= o.limits.clientRemovalBatch)
                p.setStep(QStringLiteral("Removing disqualifications..."));
            p.setCount(QStringLiteral(" %1 entries").arg(removed));
            p.letThrough();
        },
        inOneStatement, o.afterLook);
}

// Writes, in one statement, every pair that the flagged charges of the
// clients (in ID order) give with the active agencies that exclude the flag,
// less the pairs that rows on file hold; answers the rows written.
long long insertPairs(db::Connection& c, const std::vector<int>& ids, int createdBy)
{
    const core::Session& s = core::session();
    QString marks;
    for (std::size_t i = 0; i < ids.size(); ++i)
        marks += i ? QStringLiteral(", ?") : QStringLiteral("?");
    // The values must follow the placeholders through the finished statement. These three belong
    // to the outer SELECT, which comes first; Notes is a literal NULL and takes none.
    db::Params params{db::Value(false), db::Value(platform::clock().now()), db::Value(QString::number(createdBy))};
    // the range lets the server read the clients' rows from the key's index
    const auto ofClients = [&](const QString& column) -> QString {
        // Every call appends its own bounds and IDs as a side effect. The calls for cases, history
        // and the rows on file must therefore run in the order in which their texts are joined
        // below. For 100 clients each adds 102 values, which makes 309 with the first three.
        params.emplace_back(ids.front());
        params.emplace_back(ids.back());
        for (int id : ids)
            params.emplace_back(id);
        return column + QStringLiteral(" >= ? AND ") + column + QStringLiteral(" <= ? AND ") + column + QStringLiteral(" IN (")
               + marks + u')';
    };
    // The short aliases D, S, T and V are what the agency condition tests as Flagged.D and so on;
    // both charge queries must supply them alike for the UNION ALL.
    const QString flags = QStringLiteral("[Court Charges].Drug_Related AS D, [Court Charges].Sex_Crime AS S, "
                                         "[Court Charges].Theft_Related AS T, [Court Charges].Violent_Crime AS V");
    const QString cases = QStringLiteral("SELECT Cases.[People ID] AS Client, ") + flags
                          + QStringLiteral(" FROM Cases INNER JOIN [Court Charges] ON Cases.[Court Charge] = [Court Charges].ID "
                                           "WHERE ")
                          + ofClients(QStringLiteral("Cases.[People ID]")) + QStringLiteral(" AND ") + anyFlagCondition();
    const QString history = QStringLiteral("SELECT [Client Criminal History].[Client ID] AS Client, ") + flags
                            + QStringLiteral(" FROM [Client Criminal History] INNER JOIN [Court Charges] ON "
                                             "[Client Criminal History].[Court Charge ID] = [Court Charges].ID WHERE ")
                            + ofClients(QStringLiteral("[Client Criminal History].[Client ID]")) + QStringLiteral(" AND ")
                            + anyFlagCondition();
    // the agencies' own condition (active, excluding something) leaves the
    // few that can pair before the charges are tried against them
    const QString excluded =
        QStringLiteral("Agencies.Inactive = %1 AND (Agencies.No_Drug_Offenders = %2 OR Agencies.No_Sex_Offenders = %2 OR "
                       "Agencies.No_Theft_Offenders = %2 OR Agencies.No_Violent_Offenders = %2) AND ((Flagged.D = %2 AND "
                       "Agencies.No_Drug_Offenders = %2) OR (Flagged.S = %2 AND Agencies.No_Sex_Offenders = %2) OR (Flagged.T "
                       "= %2 AND Agencies.No_Theft_Offenders = %2) OR (Flagged.V = %2 AND Agencies.No_Violent_Offenders = %2))")
            .arg(s.SQLFalse, s.SQLTrue);
    // Built last because its part closes the inner query. The removal has already run in this
    // transaction, so it sees the rows that stayed, manual and held ones among them.
    const QString onFile =
        QStringLiteral("SELECT Client_ID, Agency_ID FROM Blacklist WHERE ") + ofClients(QStringLiteral("Client_ID"));
    // EXCEPT takes away the pairs on file and also yields distinct rows. A client with two drug
    // charges, or with one in a case and one in the history, therefore gets a single row per
    // agency although UNION ALL passes both charges on.
    return c.Execute(QStringLiteral("INSERT INTO Blacklist (Client_ID, Agency_ID, Manually_Entered, Date_Created, Notes, "
                                    "Created_By) SELECT Pairs.Client, Pairs.Agency, ?, ?, NULL, ? FROM (SELECT Flagged.Client AS "
                                    "Client, Agencies.ID AS Agency FROM (")
                         + cases + QStringLiteral(" UNION ALL ") + history
                         + QStringLiteral(") AS Flagged INNER JOIN Agencies ON ") + excluded + QStringLiteral(" EXCEPT ") + onFile
                         + QStringLiteral(") AS Pairs ORDER BY Pairs.Client, Pairs.Agency"),
                     params);
}

// Adds the pairs that the charges of one client give, in the rule's order.
void addPairs(int clientId, std::vector<ChargeRow>::const_iterator& row, std::vector<ChargeRow>::const_iterator end,
              const std::array<std::vector<int>, 4>& agencies, PairSet& pairs, std::vector<detail::NewEntry>& added,
              const ClientRebuildOptions& o, const Progress& p, const QString& step)
{
    // The row position is shared by successive calls and moves only forward, which needs ascending
    // clients on both sides. With rows for clients 3, 5 and 8 but only 3 and 8 in the list, the
    // call for 8 steps over the row of 5.
    while (row != end && row->clientId < clientId)
        ++row;
    // A client without flagged charges returns here, before the step text is set, and leaves the
    // position on the next client's row.
    if (row == end || row->clientId != clientId)
        return;
    if (o.showProgress)
        p.setStep(step);
    long counter = 0;
    for (; row != end && row->clientId == clientId; ++row) {
        for (int i = 0; i < 4; ++i) {
            if (!row->flags.at(i))
                continue;
            // The set holds the pairs on file and those added so far, so a failed insert into it
            // means that the pair needs no row.
            for (int agency : agencies[i])
                if (pairs.insert(pairKey(clientId, agency)).second)
                    added.push_back({clientId, agency, QString()});
        }
        // Counts the client's charges, not the pairs they gave.
        ++counter;
        if (o.showProgress)
            p.setCount(QStringLiteral("Processed %1 entries").arg(counter));
    }
}

} // namespace

namespace detail {

RuleResult rebuildClients(db::Connection& c, const std::vector<int>& ids, const ClientRebuildOptions& o,
                          const Progress& p, const std::function<void(std::size_t)>& onClient)
{
    // Returns before a transaction starts; the code below takes the first and last ID without a
    // further test.
    if (ids.empty())
        return {};
    const int createdBy = createdByOrSession(o.createdBy);
    return inTransaction(c, o.limits, [&](RuleResult& result) {
        takeTurn(c);
        // When the removal is skipped, the automatic rows on file stay and block their pairs, so
        // the rebuild only adds missing pairs and drops no outdated ones.
        if (!o.skipRemoval)
            removeClients(c, ids, o, p, result);
        if (o.fault)
            o.fault(ids.front());
        // A single client takes the path in memory even on the server.
        if (ids.size() > 1 && !core::session().IsAccess) {
            // the full rebuild's clients on the server: it works out the
            // pairs itself, where a row at a time would cross the network
            for (std::size_t i = 0; onClient && i < ids.size(); ++i)
                onClient(i);
            result.added = insertPairs(c, ids, createdBy);
            return;
        }
        const int lo = ids.front();
        const int hi = ids.back();
        const auto agencies = readExclusions(c);
        const auto cases = readCharges(c, false, lo, hi);
        const auto history = readCharges(c, true, lo, hi);
        // Read after the removal: pairs read earlier would include the rows just deleted, and
        // those would not be added again.
        PairSet pairs = readPairs(c, lo, hi);
        std::vector<NewEntry> added;
        // Cases and histories each keep their own position, as both are walked side by side
        // through the same client list.
        auto caseRow = cases.cbegin();
        auto historyRow = history.cbegin();
        for (std::size_t i = 0; i < ids.size(); ++i) {
            if (onClient)
                onClient(i);
            // Cases go before the history for each client, and both share the pair set, so a pair
            // that both give is added once.
            addPairs(ids[i], caseRow, cases.cend(), agencies, pairs, added, o, p,
                     QStringLiteral("Updating Case entries..."));
            addPairs(ids[i], historyRow, history.cend(), agencies, pairs, added, o, p,
                     QStringLiteral("Updating Criminal History entries..."));
        }
        // One insert for all clients, still inside the transaction, so a failure here brings back
        // the removed rows as well.
        insertEntries(c, added, createdBy);
        result.added = static_cast<long long>(added.size());
    });
}

} // namespace detail

// Wraps the ID in a list of one, which is in order by itself.
RuleResult RebuildClientDisqualifications(int clientId, const ClientRebuildOptions& options, const Progress& progress)
{
    return RebuildClientDisqualifications(std::vector<int>{clientId}, options, progress);
}

// The list must be ascending, as rebuildClients takes its ends as bounds and nothing here sorts
// it. An empty list still opens the connection, then succeeds without a change.
RuleResult RebuildClientDisqualifications(const std::vector<int>& clientIds, const ClientRebuildOptions& options,
                                          const Progress& progress)
{
    db::Connection c;
    if (RuleResult opened = detail::openMainDatabase(c); !opened)
        return opened;
    // Errors of the transaction come back in the result rather than as db::DbError, so the
    // connection is closed after a failed rebuild too.
    RuleResult r = detail::rebuildClients(c, clientIds, options, progress);
    c.Close();
    progress.letThrough();
    return r;
}

} // namespace disqualifications
