/*
 * Merges one agency into another from two typed IDs. CombineAgencyRecords checks the IDs, locks
 * both agency rows, opens a transaction, looks for moved rows open elsewhere and then lets
 * Combination do the work step by step. A failure in any step rolls everything back, so the steps
 * may pass through states that would be wrong on their own. The free functions for IDs, times and
 * notes touch no database, and AgencyDisplayLines reads on a connection of its own.
 */
#include "agencies/CombineAgencies.h"

#include "core/Connections.h"
#include "core/GeneralDate.h"
#include "core/HeldRows.h"
#include "core/RecordLocks.h"
#include "core/Session.h"
#include "core/SettingsReaders.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/db/NamedRow.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

namespace agencies {

namespace {

using db::Value;

// Tables whose rows follow the agency as they are.
constexpr const char* kRepointed[] = {"Agency/Skills Cross Reference", "Project Skills", "Special Projects"};
constexpr const char* kRepointedAfterSummaries[] = {"Work Schedules", "Work Schedule Line Items"};

// Accepts 0 to 2147483647 with blanks around it: " 12 " gives 12, while "", "-1", "1.5" and
// "3000000000" give nothing. The range is checked on 64 bits before narrowing, so a large number
// cannot wrap round to another agency's ID.
std::optional<std::int32_t> wholeNumber(const QString& text)
{
    bool ok = false;
    const qlonglong v = text.trimmed().toLongLong(&ok);
    if (!ok || v < 0 || v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(v);
}

void refusal(const QString& text) { ui::MsgBox(text, ui::vbInformation); }

// The data steps of one combine, run once on the caller's connection. It neither begins nor
// commits: the caller must have a transaction open and roll it back when run() throws.
class Combination {
public:
    // The callback is kept by reference, so it has to outlive the object; CombineAgencyRecords
    // uses the object within a single statement.
    Combination(db::Connection& c, CombineIds ids, const std::function<void(const char*)>& afterStep)
        : c_(c), s_(ids.source), d_(ids.destination), afterStep_(afterStep)
    {
    }

    // The source agency is deleted only after its rows have been moved or merged, so none of them
    // is left pointing to a missing agency. The note comes last and can still undo everything by
    // throwing.
    void run()
    {
        for (const char* table : kRepointed)
            repoint(table);
        step("repointed");
        mergeSummaries();
        step("summaries");
        for (const char* table : kRepointedAfterSummaries)
            repoint(table);
        step("schedules");
        mergeDisqualifications();
        step("disqualifications");
        c_.Execute(QStringLiteral("DELETE FROM Agencies WHERE ID = ?"), {Value(s_)});
        step("source deleted");
        noteTransfer();
        step("note");
    }

private:
    void step(const char* name)
    {
        if (afterStep_)
            afterStep_(name);
    }

    // A table name cannot be bound as a value, so it is put into the text, in brackets because of
    // the blanks and the slash. It must come from the constant lists above, never from input.
    void repoint(const char* table)
    {
        c_.Execute(QStringLiteral("UPDATE [%1] SET [Agency ID] = ? WHERE [Agency ID] = ?").arg(QString::fromLatin1(table)),
                   {Value(d_), Value(s_)});
    }

    static SummaryTime assignedOf(const db::NamedRow& row)
    {
        return {row[u"Hours Assigned"].toLong(), row[u"Minutes_Assigned"].toLong()};
    }
    static SummaryTime completedOf(const db::NamedRow& row)
    {
        return {row[u"Hours Completed"].toLong(), row[u"Minutes_Completed"].toLong()};
    }

    // Moves each source summary for which the destination has no row of that type and year, and
    // otherwise adds it to the destination's row and deletes it.
    void mergeSummaries()
    {
        const db::ResultTable source = c_.Query(
            QStringLiteral("SELECT ID, [Type], [Year], [Hours Assigned], Minutes_Assigned, [Hours Completed], Minutes_Completed "
                           "FROM [Agency Hours Summary] WHERE [Agency ID] = ? ORDER BY [Type], [Year]"),
            {Value(s_)});
        // The source rows were read in full beforehand, so moving and deleting them does not
        // disturb the loop. The destination is queried again for each row, so a row moved earlier
        // in the loop can be the one a later row is added to.
        for (size_t i = 0; i < source.rows.size(); ++i) {
            const db::NamedRow row(source, i);
            // a Null type is looked for as the empty text
            const Value type = row[u"Type"].isNull() ? Value(QString()) : row[u"Type"];
            const db::ResultTable dest =
                c_.Query(QStringLiteral("SELECT ID, [Hours Assigned], Minutes_Assigned, [Hours Completed], Minutes_Completed "
                                        "FROM [Agency Hours Summary] WHERE [Agency ID] = ? AND [Type] = ? AND [Year] = ?"),
                         {Value(d_), type, row[u"Year"]});
            const auto there = db::FirstNamedRow(dest);
            if (!there) {
                c_.Execute(QStringLiteral("UPDATE [Agency Hours Summary] SET [Agency ID] = ? WHERE ID = ?"),
                           {Value(d_), row[u"ID"]});
                continue;
            }
            const SummaryTime assigned = AddSummaryTimes(assignedOf(*there), assignedOf(row));
            const SummaryTime completed = AddSummaryTimes(completedOf(*there), completedOf(row));
            // The decimal times are worked out from the new hours and minutes instead of adding
            // the stored ones, so the three columns agree: 2 h 40 and 1 h 35 give 4 h 15 and a
            // time of 4.25.
            c_.Execute(QStringLiteral("UPDATE [Agency Hours Summary] SET [Hours Assigned] = ?, Minutes_Assigned = ?, "
                                      "Time_Assigned = ?, [Hours Completed] = ?, Minutes_Completed = ?, Time_Completed = ? "
                                      "WHERE ID = ?"),
                       {Value(assigned.hours), Value(assigned.minutes), Value(assigned.time()), Value(completed.hours),
                        Value(completed.minutes), Value(completed.time()), (*there)[u"ID"]});
            // Its hours are now in the destination's row; left in place it would still carry the
            // ID of the agency about to be deleted.
            c_.Execute(QStringLiteral("DELETE FROM [Agency Hours Summary] WHERE ID = ?"), {row[u"ID"]});
        }
    }

    // Leaves one entry per client. Say the source has entries 1 for client 10 and 2 and 3 for
    // client 20, and the destination bars client 10: the first delete takes entry 1, the second
    // entry 3, and the update moves entry 2.
    void mergeDisqualifications()
    {
        // a client the destination already bars keeps the destination's entry
        c_.Execute(QStringLiteral("DELETE FROM Blacklist WHERE Agency_ID = ? AND Client_ID IN "
                                  "(SELECT Client_ID FROM Blacklist WHERE Agency_ID = ?)"),
                   {Value(s_), Value(d_)});
        // of a client twice in the source, the first entry moves
        c_.Execute(QStringLiteral("DELETE FROM Blacklist WHERE Agency_ID = ? AND ID NOT IN "
                                  "(SELECT MIN(ID) FROM Blacklist WHERE Agency_ID = ? GROUP BY Client_ID)"),
                   {Value(s_), Value(s_)});
        c_.Execute(QStringLiteral("UPDATE Blacklist SET Agency_ID = ? WHERE Agency_ID = ?"), {Value(d_), Value(s_)});
    }

    void noteTransfer()
    {
        // Read inside the transaction, just before the write, so the line is added to the notes as
        // they now stand. A missing destination throws, which brings the source back through the
        // rollback.
        const db::ResultTable t = c_.Query(QStringLiteral("SELECT Notes FROM Agencies WHERE ID = ?"), {Value(d_)});
        if (t.rows.empty())
            throw db::DbError(db::err::RowChanged, QStringLiteral("Could not retrieve destination agency."));
        // The four values are filled in by one arg call, so a "%1" inside the user name is not
        // taken for a placeholder.
        const QString line = QStringLiteral("Transferred %1 to %2 on %3 by %4")
                                 .arg(QString::number(s_), QString::number(d_),
                                      core::ShortDateText(platform::clock().now().date()), core::session().CurrentUserName);
        const Value notes = t.rows[0][0];
        c_.Execute(QStringLiteral("UPDATE Agencies SET Notes = ? WHERE ID = ?"),
                   {Value(NotesWithTransfer(notes.isNull() ? std::nullopt : std::optional<QString>(notes.toString()), line)),
                    Value(d_)});
    }

    db::Connection& c_;
    // The agency that disappears; d_ is the one that stays.
    const std::int32_t s_;
    const std::int32_t d_;
    const std::function<void(const char*)>& afterStep_;
};

// Inside the combine's transaction: whether a row it moves is open in a
// window elsewhere (a schedule, a skill or a disqualification entry: claimed
// or record-locked), one look per table however many rows it has.
bool movedRowsOpenElsewhere(db::Connection& c, std::int32_t source)
{
    // This must be the same lock name that AgencyRemovalSteps uses. It contains the configurable
    // agency term, so the plain table name would not find the entries held by the skill window.
    const QString skills = core::GetAgencyTerm() + QStringLiteral("/Skills Cross Reference");
    const core::RowSet tables[] = {
        {QStringLiteral("Work Schedules"), QStringLiteral("[Agency ID] = ?"), {Value(source)}, {}},
        {QStringLiteral("Agency/Skills Cross Reference"), QStringLiteral("[Agency ID] = ?"), {Value(source)}, skills},
        {QStringLiteral("Blacklist"), QStringLiteral("Agency_ID = ?"), {Value(source)}, {}},
    };
    for (const core::RowSet& t : tables)
        if (core::FindHeldRows(c, t).any())
            return true;
    return false;
}

bool agencyExists(db::Connection& c, std::int32_t id)
{
    return !c.QueryValue(QStringLiteral("SELECT ID FROM Agencies WHERE ID = ?"), {Value(id)}).isNull();
}

} // namespace

std::optional<CombineIds> ParseCombineIds(const QString& sourceText, const QString& destinationText)
{
    const auto source = wholeNumber(sourceText);
    const auto destination = wholeNumber(destinationText);
    if (!source || !destination)
        return std::nullopt;
    return CombineIds{*source, *destination};
}

// Adds hours and minutes apart, then carries: 5 h 50 and 2 h 45 make 7 h 95, which becomes 8 h 35.
// Minutes below 60, negative ones included, are left as they are.
SummaryTime AddSummaryTimes(const SummaryTime& a, const SummaryTime& b)
{
    SummaryTime sum{a.hours + b.hours, a.minutes + b.minutes};
    while (sum.minutes >= 60) {
        sum.minutes -= 60;
        ++sum.hours;
    }
    return sum;
}

// Null and empty notes are told apart: Null gives the bare line, empty text gives the line after a
// blank. Existing text is kept whole, so repeated combines add up line by line.
QString NotesWithTransfer(const std::optional<QString>& notes, const QString& line)
{
    if (!notes)
        return line;
    if (notes->isEmpty())
        return u' ' + line;
    return *notes + QStringLiteral("\r\n") + line;
}

QStringList AgencyDisplayLines(const QString& idText)
{
    const QStringList notOnFile{QStringLiteral("ID not on File")};
    bool ok = false;
    const int id = idText.toInt(&ok);
    db::Connection c;
    // Text that is no number and a connection that does not open get the same answer as an unknown
    // ID.
    if (!ok || !core::OpenConnection(c, core::session().MainConnectionString))
        return notOnFile;
    QStringList lines;
    try {
        const db::ResultTable t = c.Query(QStringLiteral("SELECT * FROM [Agencies] WHERE [ID] = ?"), {Value(id)});
        if (t.rows.empty()) {
            lines = notOnFile;
        } else {
            auto text = [&t](const char* column) {
                const int at = t.columnIndex(QString::fromLatin1(column));
                return t.rows[0][size_t(at)].toString();
            };
            lines << text("Name");
            for (const char* line : {"Address Line 1", "Address Line 2"})
                if (!text(line).isEmpty())
                    lines << text(line);
            // State and postal code appear only together with a city; without one the whole line
            // is left out.
            if (!text("City").isEmpty())
                lines << text("City") + u' ' + text("State") + u' ' + text("Postal Code");
        }
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + u'\n' + e.description(), ui::vbCritical);
    }
    core::CloseConnection(c);
    return lines;
}

CombineOutcome CombineAgencyRecords(const QString& sourceText, const QString& destinationText,
                                    const std::function<void(const char* step)>& afterStep)
{
    const std::optional<CombineIds> ids = ParseCombineIds(sourceText, destinationText);
    if (!ids) {
        refusal(QStringLiteral("The agency IDs must be whole numbers."));
        return CombineOutcome::Refused;
    }
    if (ids->source == ids->destination) {
        refusal(QStringLiteral("The agency to move and the destination agency must be two different agencies."));
        return CombineOutcome::Refused;
    }
    ui::WaitCursor hourglass;
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return CombineOutcome::Failed;
    // Stays Failed until the commit has returned, so an error, a lock not obtained or a row open
    // elsewhere needs no assignment of its own.
    CombineOutcome outcome = CombineOutcome::Failed;
    core::RecordLock sourceLock, destinationLock;
    try {
        if (!agencyExists(c, ids->source)) {
            refusal(QStringLiteral("Agency ID %1 to move is not on file.").arg(ids->source));
            outcome = CombineOutcome::Refused;
        } else if (!agencyExists(c, ids->destination)) {
            refusal(QStringLiteral("Destination agency ID %1 is not on file.").arg(ids->destination));
            // The destination's lock is tried only once the source's is held. Both are kept until
            // after the commit or rollback, so neither agency is freed halfway through the move.
            outcome = CombineOutcome::Refused;
        } else if (sourceLock.lock(QStringLiteral("Agencies"), ids->source)
                   && destinationLock.lock(QStringLiteral("Agencies"), ids->destination)) {
            c.SetBatchMode(true);
            c.BeginTransaction();
            try {
                if (movedRowsOpenElsewhere(c, ids->source)) {
                    // Rolled back before the message, so the transaction does not stay open while
                    // the box waits for an answer.
                    c.RollbackTransaction();
                    ui::MsgBox(QStringLiteral("This record is apparently being updated elsewhere. "
                                              "You will not be able to change any information at this time."),
                               ui::vbInformation);
                } else {
                    Combination(c, *ids, afterStep).run();
                    c.CommitTransaction();
                    outcome = CombineOutcome::Complete;
                }
            } catch (...) {
                // The transaction may already have ended when the error arrives, hence the test. A
                // DbError goes on to the message box below; any other exception, such as one
                // thrown by afterStep, reaches the caller.
                if (c.InTransaction())
                    c.RollbackTransaction();
                throw;
            }
        }
    } catch (const db::DbError& e) {
        ui::MsgBox(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral("\r\n") + e.description(),
                   ui::vbCritical);
    }
    sourceLock.release();
    destinationLock.release();
    core::CloseConnection(c);
    return outcome;
}

} // namespace agencies
