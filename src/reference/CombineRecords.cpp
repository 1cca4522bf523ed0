/*
 * Turns two typed IDs into one transaction that moves the cases, deletes the source and adds a
 * line to the destination's notes. CombineRecords refuses unusable or equal IDs before a
 * connection is opened; a Combination then holds the connection, both record locks and the claims
 * for a single run. Both kinds of record share this path, with a Kind supplying the table, column
 * and message words. RecordDisplayLines is separate: it only reads, on a connection of its own,
 * and takes no lock.
 */
#include "reference/CombineRecords.h"

#include "core/Connections.h"
#include "core/GeneralDate.h"
#include "core/HeldRows.h"
#include "core/RecordLocks.h"
#include "core/Session.h"
#include "platform/base/Clock.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

#include <limits>

namespace reference {

namespace {

using db::Value;

// Table and column names are put into the SQL text itself, so they must stay fixed words from this
// file; typed values go as parameters. The line count must leave room for the name, every optional
// line and the city line: a jurisdiction needs at most 1 + 2 + 1 = 4 of its 6, an officer 1 + 3 +
// 1 = 5 of 7.
struct Kind {
    const char* table; // also the record lock's table name
    const char* caseColumn; // the column of [Cases] that names a record
    const char* entity; // in the refusals
    int lines;
    const char* firstName; // the first display line: one column, or two joined by a blank
    const char* secondName;
    std::vector<const char*> optional; // lines shown when not empty
    const char* postalCode;
    const char* notCombined; // said when a case could not be moved ("" for none)
    const char* sourceEntity; // the entity at the start of a sentence
};

// The two descriptions are static, so the references handed out, such as the one a Combination
// keeps, stay valid.
const Kind& kindOf(CombineKind k)
{
    static const Kind jurisdictions{"Jurisdictions",
                                    "Referred By",
                                    "jurisdiction",
                                    6,
                                    "Office Name",
                                    nullptr,
                                    {"Address Line 1", "Address Line 2"},
                                    "Postal Code",
                                    "Not all records for the jurisdiction could be combined. Try again later.",
                                    "Jurisdiction"};
    static const Kind officers{"Probation_Officers",
                               "Probation_Officer_ID",
                               "probation officer",
                               7,
                               "First_Name",
                               "Last_Name",
                               {"Organization", "Address_Line_1", "Address_Line_2"},
                               "Postal_Code",
                               "",
                               "Probation officer"};
    return k == CombineKind::Jurisdictions ? jurisdictions : officers;
}

// The brackets let a column name contain a blank, as in [Referred By].
QString name(const char* column) { return QStringLiteral("[%1]").arg(QString::fromLatin1(column)); }

const QString kBusy = QStringLiteral("This record is apparently being updated elsewhere. You will not be able to change "
                                     "any information at this time.");
const QString kNotSuccessful = QStringLiteral("Combine was not successful. Try again later.");

void say(const QString& text, int icon = ui::vbInformation) { ui::MsgBox(text, icon); }

// One object serves one run. It keeps a reference to the caller's step function, which must
// therefore outlive it; CombineRecords uses the object as a temporary within one statement.
class Combination {
public:
    Combination(CombineKind kind, std::int32_t source, std::int32_t destination, const QString& sourceText,
                const QString& destinationText, const std::function<void(const char*)>& afterStep)
        : k_(kindOf(kind)),
          s_(source),
          d_(destination),
          sourceText_(sourceText),
          destinationText_(destinationText),
          afterStep_(afterStep)
    {
    }

    CombineOutcome run()
    {
        ui::WaitCursor hourglass;
        if (!core::OpenConnection(c_, core::session().MainConnectionString))
            return CombineOutcome::NotDone;
        // Stays NotDone if combine() throws, because the assignment below is then never reached.
        CombineOutcome outcome = CombineOutcome::NotDone;
        try {
            outcome = combine();
        } catch (const db::DbError& e) {
            // An error can also come from the look-ups before the transaction begins, when there
            // is nothing to roll back.
            if (c_.InTransaction())
                c_.RollbackTransaction();
            say(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral("\r\n") + e.description(),
                ui::vbCritical);
            say(kNotSuccessful);
        }
        // Reached after success, refusal and database error alike, so combine() can return from
        // any stage without releasing anything itself.
        sourceLock_.release();
        destinationLock_.release();
        core::CloseConnection(c_); // lets the claims go
        // Said only after the locks and the connection are gone, so nobody else is kept waiting
        // while the box is open.
        if (outcome == CombineOutcome::Complete)
            say(QStringLiteral("Combine complete."));
        return outcome;
    }

private:
    QString table() const { return QString::fromLatin1(k_.table); }
    QString caseColumn() const { return name(k_.caseColumn); }
    bool exists(std::int32_t id)
    {
        return !c_.QueryValue(QStringLiteral("SELECT ID FROM [%1] WHERE ID = ?").arg(table()), {Value(id)}).isNull();
    }
    void step(const char* name)
    {
        if (afterStep_)
            afterStep_(name);
    }
    // The sentence about cases is added only when a case was the obstacle and the kind has one:
    // for officers it is empty and is skipped.
    CombineOutcome busy(bool aCase)
    {
        say(kBusy);
        if (aCase && *k_.notCombined)
            say(QString::fromLatin1(k_.notCombined));
        say(kNotSuccessful);
        return CombineOutcome::NotDone;
    }

    CombineOutcome sourceNotOnFile()
    {
        say(QStringLiteral("%1 ID %2 to move is not on file.").arg(QString::fromLatin1(k_.sourceEntity)).arg(s_));
        return CombineOutcome::Refused;
    }

    // Goes from cheap to binding: a look at both rows, the record locks, the claims, then the
    // transaction. A stage that fails returns before any write. Once writing has begun, a failure
    // is thrown instead, so that run() rolls everything back.
    CombineOutcome combine()
    {
        // The destination is looked at first, so when both IDs are unknown the message is about
        // the destination.
        if (!exists(d_)) {
            say(QStringLiteral("Destination %1 ID %2 is not on file.").arg(QString::fromLatin1(k_.entity)).arg(d_));
            return CombineOutcome::Refused;
        }
        // a source combined already (a second start on the same two) is not noted again
        if (!exists(s_))
            return sourceNotOnFile();
        // the two records: nobody else has them open, and nobody changes them meanwhile
        if (!sourceLock_.lock(table(), s_) || !destinationLock_.lock(table(), d_)) {
            say(kNotSuccessful);
            return CombineOutcome::NotDone;
        }
        // If the first claim succeeds and the second does not, the first goes when run() closes
        // the connection.
        if (!c_.TryClaim(table(), s_) || !c_.TryClaim(table(), d_))
            return busy(false);

        c_.SetBatchMode(true);
        c_.BeginTransaction();
        // held still from here; another workstation may have combined it since the look above
        if (core::FindHeldRows(c_, {table(), QStringLiteral("ID = ?"), {Value(s_)}, {}}).ids.empty()) {
            c_.RollbackTransaction();
            return sourceNotOnFile();
        }
        // the cases: held still, and none open in a window elsewhere (one
        // look for all of them, however many)
        const QString cases = QStringLiteral("%1 = ?").arg(caseColumn());
        if (core::FindHeldRows(c_, {QStringLiteral("Cases"), cases, {Value(s_)}, {}}).any()) {
            c_.RollbackTransaction();
            return busy(true);
        }
        // The same "column = ?" text serves as assignment and as condition, so the order of the
        // parameters matters: moving 12 into 7 passes 7 first, then 12.
        c_.Execute(QStringLiteral("UPDATE Cases SET ") + cases + QStringLiteral(" WHERE ") + cases, {Value(d_), Value(s_)});
        step("cases");
        // Comes after the cases have moved, so that none still names the row when it goes. Any
        // count but one throws, which undoes the move as well.
        if (c_.Execute(QStringLiteral("DELETE FROM [%1] WHERE ID = ?").arg(table()), {Value(s_)}) != 1)
            throw db::DbError(db::err::RowChanged, QStringLiteral("The source is no longer on file."));
        step("source");
        // Read inside the transaction, just before the write, so the line is added to the notes as
        // they are now and not to a copy from an earlier look.
        const Value notes = c_.QueryValue(QStringLiteral("SELECT Notes FROM [%1] WHERE ID = ?").arg(table()), {Value(d_)});
        // The IDs appear as they were typed, so "007" stays "007" in the notes. All four values go
        // in with one call, so a percent sign in a user name is not taken for a place marker.
        const QString line = QStringLiteral("Transferred %1 to %2 on %3 by %4")
                                 .arg(sourceText_, destinationText_, core::ShortDateText(platform::clock().now().date()),
                                      core::session().CurrentUserName);
        if (c_.Execute(QStringLiteral("UPDATE [%1] SET Notes = ? WHERE ID = ?").arg(table()),
                       {Value(NotesWithTransferLine(notes.isNull() ? QString() : notes.toString(), line)), Value(d_)})
            != 1)
            throw db::DbError(db::err::RowChanged, QStringLiteral("The destination is no longer on file."));
        step("notes");
        c_.CommitTransaction();
        return CombineOutcome::Complete;
    }

    const Kind& k_;
    const std::int32_t s_;
    const std::int32_t d_;
    const QString sourceText_;
    const QString destinationText_;
    const std::function<void(const char*)>& afterStep_;
    db::Connection c_;
    core::RecordLock sourceLock_, destinationLock_;
};

} // namespace

// At most 18 digits always fit in 64 bits, so the conversion cannot overflow before the range is
// tested. "0042" gives 42; "2147483648" is one too large and gives nothing; "-5" and " 5" fail on
// their first character.
std::optional<std::int32_t> ParseRecordId(const QString& text)
{
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    for (const QChar ch : text)
        if (ch < u'0' || ch > u'9')
            return std::nullopt;
    const qlonglong v = text.toLongLong();
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return std::int32_t(v);
}

QStringList RecordDisplayLines(CombineKind kind, const QString& idText)
{
    const Kind& k = kindOf(kind);
    QStringList lines(k.lines);
    const std::optional<std::int32_t> id = ParseRecordId(idText);
    db::Connection c;
    // Text that is no ID ends here without a connection being opened.
    if (!id || !core::OpenConnection(c, core::session().MainConnectionString)) {
        lines[0] = QStringLiteral("ID not on File");
        return lines;
    }
    try {
        const db::ResultTable t =
            c.Query(QStringLiteral("SELECT * FROM [%1] WHERE [ID] = ?").arg(QString::fromLatin1(k.table)), {Value(*id)});
        if (t.rows.empty()) {
            lines[0] = QStringLiteral("ID not on File");
        } else {
            // A column that the table lacks and a Null both read as empty text.
            auto text = [&t](const char* column) {
                const int i = t.columnIndex(QString::fromLatin1(column));
                return i < 0 || t.rows[0][size_t(i)].isNull() ? QString() : t.rows[0][size_t(i)].toString();
            };
            lines[0] = k.secondName ? text(k.firstName) + u' ' + text(k.secondName) : text(k.firstName);
            int next = 1;
            for (const char* column : k.optional)
                if (!text(column).isEmpty())
                    lines[next++] = text(column);
            // State and postal code depend on the city: without one, neither is shown.
            if (!text("City").isEmpty())
                lines[next] = text("City") + u' ' + text("State") + u' ' + text(k.postalCode);
        }
    } catch (const db::DbError& e) {
        lines[0] = QStringLiteral("ID not on File");
        say(QStringLiteral("Error #") + QString::number(e.number()) + QStringLiteral("\r\n") + e.description(),
            ui::vbExclamation);
    }
    core::CloseConnection(c);
    return lines;
}

QString NotesWithTransferLine(const QString& notes, const QString& line)
{
    return notes.isEmpty() ? line : notes + QStringLiteral("\r\n\n") + line;
}

CombineOutcome CombineRecords(CombineKind kind, const QString& sourceText, const QString& destinationText,
                              const std::function<void(const char* step)>& afterStep)
{
    const Kind& k = kindOf(kind);
    const std::optional<std::int32_t> source = ParseRecordId(sourceText);
    const std::optional<std::int32_t> destination = ParseRecordId(destinationText);
    if (!source || !destination) {
        say(QStringLiteral("The IDs to combine must be whole numbers made of digits only."));
        return CombineOutcome::Refused;
    }
    // Compared as numbers, so "7" and "007" count as the same record. Combining a record with
    // itself would delete the very row its cases name.
    if (*source == *destination) {
        const QString e = QString::fromLatin1(k.entity);
        say(QStringLiteral("The %1 to move and the destination %1 must be two different %1s.").arg(e));
        return CombineOutcome::Refused;
    }
    return Combination(kind, *source, *destination, sourceText, destinationText, afterStep).run();
}

} // namespace reference
