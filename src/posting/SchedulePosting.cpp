/*
 * Posts completed work schedules and adds their hours to the summary row of agency, case type and
 * year. Schedules are read in chunks, and check gives each one that passes the key of its summary
 * row. Writing stamps the schedules first and then updates the summaries, with combined statements
 * for a chunk or singly for one schedule. The figures loaded when the pass is built tell a chunk
 * which summary rows exist already. schedules_ holds the chunk read last, and the write methods
 * address it by index.
 */
#include "posting/SchedulePosting.h"

#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"
#include "posting/CaseColumns.h"
#include "posting/FigurePass.h"
#include "posting/HourTotals.h"
#include "posting/KeyLookups.h"

namespace posting {

namespace {

// One schedule with its agency and case. check sets key only for a schedule that is to be posted,
// so it must not be read for others. hours and minutes are the numbers to add up, while totalHours
// and totalMinutes keep the Null that the notices about blank columns ask for.
struct Schedule {
    db::Value id, clientId, agencyId, starting, ending, totalHours, totalMinutes;
    db::Value agencyRow, agencyName; // the joined agency's (Null when there is none)
    CaseColumns caseColumns;
    AgencyHoursKey key;
    qint64 hours = 0;
    qint64 minutes = 0;
};

// Adds to known summary rows: the raw sums first, then the carry of 60
// minutes (the carry reads the sums), then the decimal hours.
const char* const kAddToSummary =
    "UPDATE [Agency Hours Summary] SET [Hours Assigned] = COALESCE([Hours Assigned], 0) + ?, "
    "Minutes_Assigned = COALESCE(Minutes_Assigned, 0) + ?, [Hours Completed] = COALESCE([Hours Completed], 0) + ?, "
    "Minutes_Completed = COALESCE(Minutes_Completed, 0) + ? WHERE ID = ?";
// Every right side reads the row as it was before this statement, so the hours take their carry
// from the same minutes that are cut down here: 3 hours 135 minutes become 5 hours 15 minutes. The
// text stops after WHERE ID, and the caller adds either "= ?" or a list.
const char* const kCarrySummary =
    "UPDATE [Agency Hours Summary] SET "
    "[Hours Assigned] = [Hours Assigned] + CASE WHEN Minutes_Assigned >= 60 THEN Minutes_Assigned / 60 ELSE 0 END, "
    "Minutes_Assigned = CASE WHEN Minutes_Assigned >= 60 THEN Minutes_Assigned % 60 ELSE Minutes_Assigned END, "
    "[Hours Completed] = [Hours Completed] + CASE WHEN Minutes_Completed >= 60 THEN Minutes_Completed / 60 ELSE 0 END, "
    "Minutes_Completed = CASE WHEN Minutes_Completed >= 60 THEN Minutes_Completed % 60 ELSE Minutes_Completed END "
    "WHERE ID ";
// The division is by 60.0 because whole minutes divided by 60 would lose the fraction: 5 hours 15
// minutes have to give 5.25, not 5.
const char* const kSummaryTimes =
    "UPDATE [Agency Hours Summary] SET Time_Assigned = [Hours Assigned] + Minutes_Assigned / 60.0, "
    "Time_Completed = [Hours Completed] + Minutes_Completed / 60.0 WHERE ID ";
const char* const kInsertSummary =
    "INSERT INTO [Agency Hours Summary] ([Agency ID], Type, [Year], [Hours Assigned], Minutes_Assigned, Time_Assigned, "
    "[Hours Completed], Minutes_Completed, Time_Completed) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)";

// The values are bound by position, so their order has to stay that of the columns in
// kInsertSummary. Both the chunk and the single write insert through it.
db::Params insertParams(const AgencyHoursKey& key, const HourTotals& t)
{
    return {db::Value(key.agencyId),        key.caseType,
            db::Value(key.year),            db::Value(t.hoursAssigned),
            db::Value(t.minutesAssigned),   db::Value(t.timeAssigned()),
            db::Value(t.hoursCompleted),    db::Value(t.minutesCompleted),
            db::Value(t.timeCompleted())};
}

class SchedulePass : public FigurePass {
public:
    // Hands FigurePass the summary table, its key columns and the way to make a folded key from a
    // stored row. That key has to come out the same as the folded key of a schedule; otherwise an
    // existing row would not be found and a second one would be inserted for it.
    explicit SchedulePass(PostingContext& context)
        : FigurePass(QStringLiteral("[Agency Hours Summary]"),
                     {QStringLiteral("Agency ID"), QStringLiteral("Type"), QStringLiteral("Year")},
                     [](const db::NamedRow& row) {
                         return AgencyHoursKey{row[u"Agency ID"].toLong(), row[u"Type"], row[u"Year"].toInt()}.folded();
                     }),
          context_(context)
    {
        loadFigures(context.connection);
    }

protected:
    QString table() const override { return QStringLiteral("[Work Schedules]"); }
    // writeChunk puts this text into its UPDATE, and readChunk spells out the same condition with
    // table names. A change here has to be made there too.
    QString pendingCondition() const override { return QStringLiteral("Completed = TRUE AND [When Posted] IS NULL"); }

    std::vector<PassItem> readChunk(db::Connection& c, qint64 from, qint64 to, int limit) override
    {
        // The LEFT JOIN keeps a schedule whose agency is not on file, with Null as its [Agency Row
        // ID]; check makes an error entry from that Null. An inner join would drop such schedules
        // without a word. The alias keeps the agency's ID apart from the schedule's own.
        const db::ResultTable t = c.Query(
            QStringLiteral("SELECT TOP %1 [Work Schedules].ID, [Work Schedules].[Case ID], [Work Schedules].[Client ID], "
                           "[Work Schedules].[Agency ID], [Work Schedules].[Date Starting], [Work Schedules].[Date Ending], "
                           "[Work Schedules].[Total Hours], [Work Schedules].Total_Minutes, Agencies.ID AS [Agency Row ID], "
                           "Agencies.Name AS [Agency Name]")
                    .arg(limit)
                + QLatin1String(kCaseColumns)
                + CaseJoin(QStringLiteral("[Work Schedules] LEFT JOIN Agencies ON [Work Schedules].[Agency ID] = Agencies.ID"),
                           QStringLiteral("[Work Schedules].[Case ID]"))
                + QStringLiteral(" WHERE [Work Schedules].Completed = TRUE AND [Work Schedules].[When Posted] IS NULL "
                                 "AND [Work Schedules].ID >= ? AND [Work Schedules].ID <= ? ORDER BY [Work Schedules].ID"),
            {db::Value(from), db::Value(to)});
        schedules_.clear();
        std::vector<PassItem> items;
        const db::Column id(t, u"ID"), clientId(t, u"Client ID"), agencyId(t, u"Agency ID"), starting(t, u"Date Starting"),
            ending(t, u"Date Ending"), totalHours(t, u"Total Hours"), totalMinutes(t, u"Total_Minutes"),
            agencyRow(t, u"Agency Row ID"), agencyName(t, u"Agency Name");
        const CaseColumns::Reader caseColumns(t);
        for (const auto& row : t.rows) {
            Schedule s{id(row),
                       clientId(row),
                       agencyId(row),
                       starting(row),
                       ending(row),
                       totalHours(row),
                       totalMinutes(row),
                       agencyRow(row),
                       agencyName(row),
                       caseColumns(row),
                       {},
                       totalHours(row).toLong(),
                       totalMinutes(row).toLong()};
            PassItem item;
            item.id = s.id.toLong();
            // Runs before s is moved away, because it may set s.key. The two lists are filled in
            // step, so an index means the same schedule in both.
            check(c, s, item);
            schedules_.push_back(std::move(s));
            items.push_back(std::move(item));
        }
        // The second callback checks the schedule stored in schedules_ and not a copy, so a key
        // set there is the one that the write methods read.
        NameClients(
            c, items,
            [&](size_t i) {
                // a missing agency's entry names the schedule's own client
                return schedules_[i].agencyRow.isNull() ? nullptr : &schedules_[i].caseColumns;
            },
            [&](size_t i, PassItem& item) { check(c, schedules_[i], item); });
        return items;
    }

    // Stamps first and adds the hours afterwards. When fewer schedules than asked for are still
    // pending, it answers false with the summaries untouched. When a summary row turns out to be
    // gone, the stamps are already made, so both steps belong in one transaction.
    bool writeChunk(db::Connection& c, const std::vector<size_t>& post) override
    {
        db::Params stamp{db::Value(PostingTime()), db::Value(context_.userName)};
        for (size_t i : post)
            stamp.push_back(schedules_[i].id);
        // the whole pending condition: with [When Posted] alone SQLite walks every unposted
        // schedule of the index (those not completed too) instead of the chunk's IDs
        if (c.Execute(QStringLiteral("UPDATE [Work Schedules] SET [When Posted] = ?, [Posted By] = ?, ") + timesSql()
                          + QStringLiteral(" WHERE ") + pendingCondition() + QStringLiteral(" AND ID ") + InList(post.size()),
                      stamp)
            != qint64(post.size()))
            return false;
        return addToSummaries(c, post);
    }

    bool writeItem(db::Connection& c, size_t index) override
    {
        const Schedule& s = schedules_[index];
        // No changed row means that the schedule was stamped meanwhile or is gone. Going on would
        // add hours that may have been counted already.
        if (c.Execute(QStringLiteral("UPDATE [Work Schedules] SET [When Posted] = ?, [Posted By] = ?, ") + timesSql()
                          + QStringLiteral(" WHERE ID = ? AND [When Posted] IS NULL"),
                      {db::Value(PostingTime()), db::Value(context_.userName), s.id})
            == 0)
            return false;
        // Looks for the summary row through the connection, where writeChunk goes by the loaded
        // figures.
        if (const std::optional<qint64> id = FindAgencyHoursSummary(c, s.key)) {
            // Sum, carry and decimal hours follow one another. A row of 1 hour 50 minutes and a
            // schedule of 2 hours 30 minutes make 3 hours 80 minutes, then 4 hours 20 minutes, and
            // the times become about 4.33.
            c.Execute(QString::fromLatin1(kAddToSummary),
                      {db::Value(s.hours), db::Value(s.minutes), db::Value(s.hours), db::Value(s.minutes), db::Value(*id)});
            c.Execute(QString::fromLatin1(kCarrySummary) + QStringLiteral("= ?"), {db::Value(*id)});
            c.Execute(QString::fromLatin1(kSummaryTimes) + QStringLiteral("= ?"), {db::Value(*id)});
            figures_.addPending(*s.key.folded(), *id);
        } else {
            c.Execute(QString::fromLatin1(kInsertSummary), insertParams(s.key, HourTotals::firstSchedule(s.hours, s.minutes, true)));
            // Has to follow the insert directly, since another insert on this connection would
            // change the ID it gives.
            const qint64 added = c.LastInsertId();
            if (const auto folded = s.key.folded())
                figures_.addPending(*folded, added);
        }
        return true;
    }

    QString failureEntry(size_t index, const QString& reason) override
    {
        ReadClients(context_.connection, {&schedules_[index].caseColumns});
        return entry(schedules_[index], QStringLiteral("Work Schedule could not be posted (") + reason + QStringLiteral(")."));
    }

private:
    // The decimal hours of the schedule itself (its Time_Completed is Null
    // when either column is).
    static QString timesSql()
    {
        // Holds no question marks, so it can stand between the stamp and the WHERE without
        // shifting the parameters. 7 hours 30 minutes give 7.5 in both columns; 7 hours with Null
        // minutes give 7 as Time_Assigned and Null as Time_Completed, because only the first sum
        // uses COALESCE.
        return QStringLiteral("Time_Assigned = COALESCE([Total Hours], 0) + COALESCE(Total_Minutes, 0) / 60.0, "
                              "Time_Completed = [Total Hours] + Total_Minutes / 60.0");
    }

    QString entry(const Schedule& s, const QString& message) const
    {
        return WorkScheduleEntryText(message, s.caseColumns.facts, s.caseColumns.peopleId, s.clientId, s.agencyName,
                                     s.totalHours);
    }

    // Tests the agency, then case and client, then the dates; the first test that fails ends it
    // with at most one notice. Blank totals do not stop a schedule, so their notices go to
    // postedNotices. s can be changed because a schedule that passes gets its key here.
    void check(db::Connection& c, Schedule& s, PassItem& item) const
    {
        if (s.agencyId.isNull())
            return;
        // Comes before the test of the case, so a schedule that lacks both is reported for its
        // agency. The entry is built from the schedule's own client ID, which needs no case.
        if (s.agencyRow.isNull()) {
            item.notices.push_back(
                {Notice::Kind::Entry, ClientEntryText(QStringLiteral("Unable to find Agency ") + s.agencyId.toString()
                                                          + QStringLiteral(" for Work Schedule ID ") + s.id.toString()
                                                          + QStringLiteral(" for Client ") + s.clientId.toString(),
                                                      scheduleClient(c, s.clientId))});
            return;
        }
        const CaseColumns& k = s.caseColumns;
        // Agency 0 gets this far only when an agency with ID 0 is on file; otherwise the join gave
        // Null and the entry above was made.
        if (!k.found || s.agencyId.toLong() == 0 || (!k.peopleId.isNull() && k.peopleId.toLong() == 0))
            return;
        auto reject = [&](const QString& message) { item.notices.push_back({Notice::Kind::Entry, entry(s, message)}); };
        const db::Value& starting = s.starting;
        const db::Value& ending = s.ending;
        // Without any date there is no year to post under. Only the hours decide whether an entry
        // is made: 0 hours and 45 minutes go without one.
        if (starting.isNull() && ending.isNull()) {
            if (s.hours > 0)
                reject(QStringLiteral("Work Schedule has hours worked but is missing starting and ending dates."));
            return;
        }
        // Needs both dates, so a single date cannot fail here, and a schedule that starts and ends
        // on the same day passes.
        if (!starting.isNull() && !ending.isNull() && ending.toDate() < starting.toDate())
            return reject(QStringLiteral("Ending Date preceeds Starting Date for Work Schedule."));
        // The ending date counts first: a schedule from 28 December 2024 to 3 January 2025 belongs
        // to 2025. At least one date is set by now, so the one chosen is not Null.
        const int year = (ending.isNull() ? starting : ending).toDate().year();
        // Two separate tests because the message names the side that was missed; a year equal to
        // either bound passes.
        if (year < context_.years.start)
            return reject(QStringLiteral("Date for Work Schedule has year (") + QString::number(year)
                          + QStringLiteral(") that is too early."));
        if (year > context_.years.end)
            return reject(QStringLiteral("Date for Work Schedule has year (") + QString::number(year)
                          + QStringLiteral(") that is too late."));
        item.post = true;
        // Has to be set whenever item.post is, because the write methods use the key without
        // asking whether there is one.
        s.key = AgencyHoursKey{s.agencyId.toLong(), k.caseType, year};
        if (s.totalHours.isNull())
            item.postedNotices.push_back({Notice::Kind::Entry, entry(s, QStringLiteral("Total Hours blank for Work Schedule."))});
        if (s.totalMinutes.isNull())
            item.postedNotices.push_back(
                {Notice::Kind::Entry, entry(s, QStringLiteral("Total Minutes blank for Work Schedule."))});
    }

    // The client of a schedule whose agency is missing (rare: looked up on its own).
    static ClientName scheduleClient(db::Connection& c, const db::Value& clientId)
    {
        const db::ResultTable t =
            c.Query(QStringLiteral("SELECT [First Name], [Last Name] FROM Clients WHERE ID = ?"), {db::Value(clientId.toLong())});
        const auto row = db::FirstNamedRow(t);
        // An unknown client still leaves the caller a ClientName for its entry, a default one
        // without names.
        if (!row)
            return {};
        return {true, (*row)[u"First Name"], (*row)[u"Last Name"]};
    }

    // Adds the chunk's schedules to their summary rows, in item order: the
    // rows of new keys are made whole here; false when a known row is gone.
    bool addToSummaries(db::Connection& c, const std::vector<size_t>& post)
    {
        // One summary row that the chunk touches. key points into schedules_, which must not
        // change while the sums are in use.
        struct Sum {
            const AgencyHoursKey* key;
            qint64 id;           // -1: a new row
            HourTotals totals;   // new row: its figures; known row: what is added
        };
        std::vector<Sum> sums;
        // Leads from a folded key to its place in sums, so that schedules of the same agency, type
        // and year share one Sum. Without it a new key would be inserted once for each of its
        // schedules.
        QHash<QString, size_t> byKey;
        for (size_t i : post) {
            const Schedule& s = schedules_[i];
            const std::optional<QString> folded = s.key.folded();
            // A key without a folded form is neither looked up nor remembered, so each such
            // schedule becomes a new row of its own.
            const auto it = folded ? byKey.constFind(*folded) : byKey.constEnd();
            if (it == byKey.constEnd()) {
                const qint64 id = folded ? figures_.find(*folded) : -1;
                // For a known row the figures stay raw, since kCarrySummary runs afterwards: two
                // schedules of 1 hour 40 minutes add 2 hours 80 minutes. A new row gets no later
                // statement, so what firstSchedule and addSchedule make of it is inserted as it
                // is.
                HourTotals first = id >= 0 ? HourTotals{s.hours, s.minutes, s.hours, s.minutes}
                                           : HourTotals::firstSchedule(s.hours, s.minutes, true);
                // The size before push_back is the index that the new Sum is about to get, so
                // these two steps must keep their order.
                if (folded)
                    byKey.insert(*folded, sums.size());
                sums.push_back({&s.key, id, first});
                continue;
            }
            Sum& sum = sums[*it];
            if (sum.id >= 0) {
                sum.totals.hoursAssigned += s.hours;
                sum.totals.minutesAssigned += s.minutes;
                sum.totals.hoursCompleted += s.hours;
                sum.totals.minutesCompleted += s.minutes;
            } else {
                sum.totals.addSchedule(s.hours, s.minutes, true);
            }
        }
        std::vector<db::Params> inserts;
        // Holds pointers into sums, which stay good because nothing is added to sums any more.
        std::vector<const Sum*> known;
        for (const Sum& s : sums) {
            if (s.id >= 0)
                known.push_back(&s);
            else
                inserts.push_back(insertParams(*s.key, s.totals));
        }
        if (!known.empty()) {
            // one statement adds to every known row; its count tells a row gone meanwhile
            const struct {
                const char* column;
                qint64 HourTotals::*figure;
            } columns[] = {{"[Hours Assigned]", &HourTotals::hoursAssigned},
                           {"Minutes_Assigned", &HourTotals::minutesAssigned},
                           {"[Hours Completed]", &HourTotals::hoursCompleted},
                           {"Minutes_Completed", &HourTotals::minutesCompleted}};
            QString sql = QStringLiteral("UPDATE [Agency Hours Summary] SET ");
            db::Params params, knownIds;
            // Each round adds one column to the SET list and its values to params, so the
            // parameters come in the order of the question marks. Each known row gets its own
            // amount, picked by its ID.
            for (const auto& col : columns) {
                std::vector<std::pair<qint64, db::Value>> added;
                for (const Sum* s : known)
                    added.emplace_back(s->id, db::Value(s->totals.*col.figure));
                const QString column = QLatin1String(col.column);
                sql += (&col == columns ? QString() : QStringLiteral(", ")) + column + QStringLiteral(" = COALESCE(") + column
                       + QStringLiteral(", 0) + ") + ValueByIds(added, params);
            }
            for (const Sum* s : known)
                knownIds.emplace_back(s->id);
            // The IDs go in last, because the WHERE stands behind the four columns in the text.
            params.insert(params.end(), knownIds.begin(), knownIds.end());
            const QString in = InList(known.size());
            // With 3 known rows and 2 updated, the count does not tell which one is gone, so
            // figures_ forgets all three keys. Each of them has a folded form, since only a folded
            // key can have led to an ID here.
            if (c.Execute(sql + QStringLiteral(" WHERE ID ") + in, params) != qint64(known.size())) {
                for (const Sum* s : known)
                    figures_.forget(*s->key->folded());
                return false;
            }
            // nothing reads their counts: they go with the commit
            c.ExecuteWithNext(QString::fromLatin1(kCarrySummary) + in, knownIds);
            c.ExecuteWithNext(QString::fromLatin1(kSummaryTimes) + in, knownIds);
        }
        // Comes after the check of the known rows, so a false answer is given before any new
        // summary row is inserted.
        insertFigures(c, QString::fromLatin1(kInsertSummary), inserts);
        return true;
    }

    PostingContext& context_;
    std::vector<Schedule> schedules_;
};

} // namespace

PassCounts ProcessWorkSchedules(PostingContext& context)
{
    // Building the pass already loads the summary figures, so a database failure can come from
    // here, before run starts.
    SchedulePass pass(context);
    return pass.run(context);
}

} // namespace posting
