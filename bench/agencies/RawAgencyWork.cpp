/*
 * Replays the statements of a combine, a removal and a refused removal on the raw engine. Nearly
 * all SQL passes through rows(), which rewrites a text the first time it is seen and keeps the
 * result for later calls. Many checks are read and their rows dropped, because their cost is what
 * counts here and not their answer. combine() writes its lock rows in short transactions of their
 * own, does the moves in one larger transaction and then deletes the lock rows; remove() does its
 * deletes in a single transaction.
 */
#include "RawAgencyWork.h"

#include "agencies/CombineAgencies.h"
#include "core/Session.h"
#include "platform/db/Connection.h"

#include <QDate>

namespace benchagencies {

namespace {

using db::Value;

const QString kAgencyTerm = QStringLiteral("SELECT Agency_Name FROM [Parameters] WHERE [ID] = 1");
const QString kHolders =
    QStringLiteral("SELECT User_Name, Workstation_Name FROM CV_Lock_Queue WHERE Table_Name = ? AND Table_ID = ?");
// remove() runs this twice, before its transaction and again inside it.
const QString kInUse = QStringLiteral("SELECT COUNT(*) FROM (SELECT ID FROM [Work Schedules] WHERE [Agency ID] = ?) AS InUse");

// A cell that is empty or not a whole number gives 0, as toLongLong does.
qint64 number(const QByteArray& cell) { return cell.toLongLong(); }

} // namespace

RawAgencyWork::RawAgencyWork(benchsupport::Raw& raw, db::Connection& c) : raw_(raw), c_(c) { }

// The cache key is the SQL before rewriting, and it is rewritten without values, so one entry
// serves every set of parameters. The values are bound afresh on each call, as UTF-8 text in the
// order of the question marks.
benchsupport::RawRows RawAgencyWork::rows(const QString& sql, const db::Params& params)
{
    auto at = rewritten_.find(sql);
    if (at == rewritten_.end())
        at = rewritten_.insert(sql, benchsupport::rawStatement(c_, sql, {}).sql);
    benchsupport::RawStatement s{*at, {}};
    for (const Value& v : params)
        s.values.push_back(v.toString().toUtf8());
    return raw_.rows(s);
}

void RawAgencyWork::run(const QString& sql, const db::Params& params) { rows(sql, params); }

void RawAgencyWork::begin() { raw_.run({"BEGIN", {}}); }

void RawAgencyWork::commit() { raw_.run({"COMMIT", {}}); }

// Reads the rows already held on the record, adds one for the session's user and workstation and
// returns its ID for unlock(). The rows read first are dropped, so an existing holder does not
// stop the insert.
qint64 RawAgencyWork::lock(const QString& table, int id)
{
    const core::Session& s = core::session();
    begin();
    rows(QStringLiteral("SELECT * FROM CV_Lock_Queue WHERE Table_Name = ? AND Table_ID = ? ORDER BY ID"),
         {Value(table), Value(id)});
    run(QStringLiteral("INSERT INTO CV_Lock_Queue (Table_Name, Table_ID, User_Name, Workstation_Name, Date_Locked) "
                       "VALUES (?, ?, ?, ?, CURRENT_TIMESTAMP)"),
        {Value(table), Value(id), Value(s.CurrentUserName), Value(s.CurrentWorkstationName)});
    // Read before the commit, while the new row is still part of this transaction. MAX without
    // GROUP BY gives one row in any case, so the first cell exists.
    const qint64 row = number(
        rows(QStringLiteral("SELECT MAX(ID) FROM CV_Lock_Queue WHERE Table_Name = ? AND Table_ID = ?"), {Value(table), Value(id)})
            .at(0)
            .at(0));
    commit();
    return row;
}

void RawAgencyWork::unlock(const QString& table, int id, qint64 lockRow)
{
    rows(QStringLiteral("SELECT * FROM CV_Lock_Queue WHERE Table_Name = ? AND Table_ID = ? AND ID = ?"),
         {Value(table), Value(id), Value(lockRow)});
    run(QStringLiteral("DELETE FROM CV_Lock_Queue WHERE ID = ?"), {Value(lockRow)});
}

// Goes through the source's rows one by one and looks for the destination's row of the same type
// and year. The rows PrepareAgencyOffice adds give both agencies the same types and years, so
// those take the path that adds the times and deletes the source's row. It opens no transaction
// and relies on the one combine() has begun.
void RawAgencyWork::mergeSummaries(int source, int destination)
{
    const benchsupport::RawRows from =
        rows(QStringLiteral("SELECT ID, [Type], [Year], [Hours Assigned], Minutes_Assigned, [Hours Completed], Minutes_Completed "
                            "FROM [Agency Hours Summary] WHERE [Agency ID] = ? ORDER BY [Type], [Year]"),
             {Value(source)});
    for (const auto& row : from) {
        const benchsupport::RawRows to =
            rows(QStringLiteral("SELECT ID, [Hours Assigned], Minutes_Assigned, [Hours Completed], Minutes_Completed "
                                "FROM [Agency Hours Summary] WHERE [Agency ID] = ? AND [Type] = ? AND [Year] = ?"),
                 {Value(destination), Value(QString::fromUtf8(row[1])), Value(number(row[2]))});
        // With no counterpart the row just changes its agency and keeps its hours. The continue
        // matters, since the code below reads the first row of the empty result.
        if (to.empty()) {
            run(QStringLiteral("UPDATE [Agency Hours Summary] SET [Agency ID] = ? WHERE ID = ?"),
                {Value(destination), Value(number(row[0]))});
            continue;
        }
        const agencies::SummaryTime assigned =
            agencies::AddSummaryTimes({number(to[0][1]), number(to[0][2])}, {number(row[3]), number(row[4])});
        const agencies::SummaryTime completed =
            agencies::AddSummaryTimes({number(to[0][3]), number(to[0][4])}, {number(row[5]), number(row[6])});
        run(QStringLiteral("UPDATE [Agency Hours Summary] SET [Hours Assigned] = ?, Minutes_Assigned = ?, Time_Assigned = ?, "
                           "[Hours Completed] = ?, Minutes_Completed = ?, Time_Completed = ? WHERE ID = ?"),
            {Value(assigned.hours), Value(assigned.minutes), Value(assigned.time()), Value(completed.hours),
             Value(completed.minutes), Value(completed.time()), Value(number(to[0][0]))});
        // The hours now stand in the destination's row; left behind, this row would still name the
        // agency that combine() deletes.
        run(QStringLiteral("DELETE FROM [Agency Hours Summary] WHERE ID = ?"), {Value(number(row[0]))});
    }
}

void RawAgencyWork::combine(int source, int destination)
{
    const Value s(source), d(destination);
    rows(QStringLiteral("SELECT ID FROM Agencies WHERE ID = ?"), {s});
    rows(QStringLiteral("SELECT ID FROM Agencies WHERE ID = ?"), {d});
    const QString agencies = QStringLiteral("Agencies");
    const qint64 sourceLock = lock(agencies, source);
    const qint64 destinationLock = lock(agencies, destination);
    // The lock name of the skills table begins with the term stored in Parameters, so it has to be
    // read before the checks below; the row with ID 1 must exist.
    const QString skillsLock = QString::fromUtf8(rows(kAgencyTerm).at(0).at(0)) + QStringLiteral("/Skills Cross Reference");
    const std::pair<QString, const char*> moved[] = {
        {QStringLiteral("Work Schedules"), "SELECT ID FROM [Work Schedules] WHERE [Agency ID] = ?"},
        {skillsLock, "SELECT ID FROM [Agency/Skills Cross Reference] WHERE [Agency ID] = ?"},
        {QStringLiteral("Blacklist"), "SELECT ID FROM Blacklist WHERE Agency_ID = ?"},
    };
    // The ID query becomes a subquery of the lock check, so its question mark comes second: the
    // lock name is bound first and the source agency after it.
    for (const auto& [lockName, ids] : moved)
        rows(QStringLiteral("SELECT Table_ID FROM CV_Lock_Queue WHERE Table_Name = ? AND Table_ID IN (")
                 + QString::fromLatin1(ids) + u')',
             {Value(lockName), s});

    begin();
    for (const char* table : {"Agency/Skills Cross Reference", "Project Skills", "Special Projects"})
        run(QStringLiteral("UPDATE [%1] SET [Agency ID] = ? WHERE [Agency ID] = ?").arg(QString::fromLatin1(table)), {d, s});
    mergeSummaries(source, destination);
    for (const char* table : {"Work Schedules", "Work Schedule Line Items"})
        run(QStringLiteral("UPDATE [%1] SET [Agency ID] = ? WHERE [Agency ID] = ?").arg(QString::fromLatin1(table)), {d, s});
    // Must come before the UPDATE of Blacklist, or a client on both lists would end up twice with
    // the destination. With 10000 source entries and the destination holding the first 5000 of the
    // same clients, 5000 are deleted here and 5000 move, which leaves the destination with 10000.
    run(QStringLiteral(
            "DELETE FROM Blacklist WHERE Agency_ID = ? AND Client_ID IN (SELECT Client_ID FROM Blacklist WHERE Agency_ID = ?)"),
        {s, d});
    // Removes repeats within the source's own list, keeping the entry with the lowest ID for each
    // client.
    run(QStringLiteral("DELETE FROM Blacklist WHERE Agency_ID = ? AND ID NOT IN "
                       "(SELECT MIN(ID) FROM Blacklist WHERE Agency_ID = ? GROUP BY Client_ID)"),
        {s, s});
    run(QStringLiteral("UPDATE Blacklist SET Agency_ID = ? WHERE Agency_ID = ?"), {d, s});
    // Deleted once its schedules, skills, projects, summaries and entries have moved or gone.
    run(QStringLiteral("DELETE FROM Agencies WHERE ID = ?"), {s});
    const benchsupport::RawRows notes = rows(QStringLiteral("SELECT Notes FROM Agencies WHERE ID = ?"), {d});
    const QString line = QStringLiteral("Transferred %1 to %2 on %3 by %4")
                             .arg(source)
                             .arg(destination)
                             .arg(QDate::currentDate().toString(QStringLiteral("M/d/yyyy")), core::session().CurrentUserName);
    // Empty text is passed on as no value, so a note that is missing and one that is blank are
    // treated alike.
    const QByteArray& text = notes.at(0).at(0);
    run(QStringLiteral("UPDATE Agencies SET Notes = ? WHERE ID = ?"),
        {Value(
             agencies::NotesWithTransfer(text.isEmpty() ? std::nullopt : std::optional<QString>(QString::fromUtf8(text)), line)),
         d});
    commit();
    // The lock rows outlast the transaction, so the two agencies stay marked as held until the
    // moves are committed.
    unlock(agencies, source, sourceLock);
    unlock(agencies, destination, destinationLock);
}

void RawAgencyWork::remove(int agency)
{
    const Value id(agency);
    const QString skillsLock = QString::fromUtf8(rows(kAgencyTerm).at(0).at(0)) + QStringLiteral("/Skills Cross Reference");
    rows(kInUse, {id});
    rows(QStringLiteral("SELECT * FROM Agencies WHERE [ID] = ?"), {id});
    begin();
    // SHARE mode keeps other sessions from writing schedules until the commit, so the count
    // repeated below stays true while the agency is deleted. NOWAIT makes the statement fail at
    // once when the lock is taken. It goes to the raw engine without rewriting, hence the quoted
    // name in PostgreSQL's own form.
    if (c_.engine() == db::Engine::Postgres)
        raw_.run({"LOCK TABLE \"Work Schedules\" IN SHARE MODE NOWAIT", {}});
    rows(kInUse, {id});
    rows(kHolders, {Value(QStringLiteral("Agencies")), id});
    for (const auto& skill : rows(QStringLiteral("SELECT ID FROM [Agency/Skills Cross Reference] WHERE [Agency ID] = ?"), {id})) {
        rows(kHolders, {Value(skillsLock), Value(number(skill[0]))});
        run(QStringLiteral("DELETE FROM [Agency/Skills Cross Reference] WHERE ID = ?"), {Value(number(skill[0]))});
    }
    run(QStringLiteral("DELETE FROM Blacklist WHERE Agency_ID = ?"), {id});
    run(QStringLiteral("DELETE FROM Agencies WHERE ID = ?"), {id});
    commit();
}

// Stops after the reads: no transaction is opened and the count is not looked at, so the agency
// stays as it was and can be used for every run.
void RawAgencyWork::refusedRemoval(int agency)
{
    rows(kAgencyTerm);
    rows(kInUse, {Value(agency)});
}

} // namespace benchagencies
