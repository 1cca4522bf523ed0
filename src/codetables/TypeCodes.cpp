/*
 * Answers questions about type codes and builds the queries of the windows that use them. Two
 * functions read the database themselves, each on a connection that it opens and closes; the
 * others only return SQL text, one of them with its values. Much of the branching exists because
 * SQL's "=" never matches Null, so a type without a code needs another WHERE clause and often
 * other parameters.
 */
#include "codetables/TypeCodes.h"

#include "core/Connections.h"
#include "core/Session.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Application.h"
#include "platform/ui/MousePointer.h"
#include "platform/ui/MsgBox.h"

namespace codetables {

// A free code and a failed read both give an empty result, so the caller can't tell them apart
// from the return value alone.
std::optional<QString> CodeTakenBy(const QString& table, const QString& code, int id)
{
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return std::nullopt;
    // Declared outside the try so that the connection is closed and the result returned on both
    // paths, with or without an error.
    std::optional<QString> owner;
    try {
        db::Recordset rs;
        // A table name can't be a bound value, so it is put into the text in brackets and must
        // come from the program, not from typing. Excluding the type's own ID lets an unchanged
        // letter pass.
        rs.Open(QStringLiteral("SELECT Description FROM [%1] WHERE [Code] = ? AND [ID] <> ?").arg(table), c,
                db::CursorType::ForwardOnly, db::LockType::ReadOnly, {db::Value(code), db::Value(id)});
        if (!rs.Eof())
            owner = rs.Fields(u"Description").toString();
    } catch (const db::DbError& e) {
        ui::ShowUnexpectedError(e);
    }
    core::CloseConnection(c);
    return owner;
}

void ShowCodeTaken(const QString& description)
{
    ui::MsgBox(QStringLiteral("That Letter code is already defined as a '") + description
                   + QStringLiteral("' and cannot be used again."),
               ui::vbInformation);
}

std::optional<int> HighestFileNumber(const QString& code)
{
    ui::WaitCursor hourglass;
    db::Connection c;
    if (!core::OpenConnection(c, core::session().MainConnectionString))
        return std::nullopt;
    std::optional<int> highest;
    try {
        const db::Value v =
            c.QueryValue(QStringLiteral("SELECT MAX([File Number]) FROM Cases WHERE [Case Type] = ?"), {db::Value(code)});
        // MAX without GROUP BY returns one row even when no case matches, and its value is then
        // Null. That counts as 0, while an empty result is left to mean a failed read.
        highest = v.isNull() ? 0 : v.toInt();
    } catch (const db::DbError& e) {
        ui::ShowUnexpectedError(e);
    }
    core::CloseConnection(c);
    return highest;
}

// Both forms take the case type's ID as their single value. The second finds cases only if the
// type's own code is Null too, so a type that has a code never matches the untyped cases.
QString CaseTypeInUseSql(bool withCode)
{
    return withCode ? QStringLiteral("SELECT ID FROM [Cases] WHERE [Case Type] = (SELECT [Code] FROM [Case Types] WHERE [ID] = ?)")
                    : QStringLiteral("SELECT ID FROM [Cases] WHERE [Case Type] IS NULL "
                                     "AND (SELECT [Code] FROM [Case Types] WHERE [ID] = ?) IS NULL");
}

// The number of values always fits the query: none for an empty code, one otherwise.
std::pair<QString, db::Params> ClientsOfClientType(const QString& code)
{
    if (code.isEmpty())
        return {QStringLiteral("SELECT ID FROM [Clients] WHERE [Type] IS NULL OR LEN([Type]) = 0"), {}};
    return {QStringLiteral("SELECT ID FROM [Clients] WHERE [Type] = ?"), {db::Value(code)}};
}

namespace {

// The left joins keep cases that have no client or no officer. Trim removes the outer blanks left
// when the title or last name is empty. The text must end in a blank because the WHERE clause is
// appended directly.
const QString kCaseGridColumns = QStringLiteral(
    "SELECT Cases.ID, Cases.[People ID], Clients.[Last Name], Clients.[First Name], Cases.[Docket Number], "
    "Cases.[File Number], Cases.[Hours Assigned], Cases.[Referred By], Cases.[Date Referred], Cases.[Date Completed], "
    "Cases.[Assigned Completion], Cases.[Continuance Date], Cases.[Registration Date], Cases.[Completion Code], "
    "Cases.Availability, Cases.[Total Fee], Cases.[Total Restitution], Cases.[Fee Balance Due], "
    "Cases.[Restitution Balance Due], Cases.Interviewer, Cases.[Jail Time], "
    "Trim(Probation_Officers.Title & ' ' & Probation_Officers.First_Name & ' ' & Probation_Officers.Last_Name) "
    "AS [Probation Officer], Cases.Notes, Cases.[Date Created], Cases.[Created By], Cases.[Last Updated], "
    "Cases.[Updated By], Cases.[Next Scheduled Visit], Cases.[Sentencing Type ID], Cases.Alert_Message, "
    "Cases.Probation_Officer_ID "
    "FROM ([Cases] LEFT JOIN [Clients] ON [Cases].[People ID] = [Clients].[ID]) "
    "LEFT JOIN Probation_Officers ON Cases.Probation_Officer_ID = Probation_Officers.ID ");

} // namespace

// Meant to give the grid its columns without rows, which relies on no case having the ID -1.
QString CaseGridEmptySql() { return kCaseGridColumns + QStringLiteral("WHERE [Cases].[ID] = -1"); }

// Only the form with a code has a placeholder, so the code must be bound exactly when hasCode is
// true. With activeOnly a case whose completion code is Null is left out, since Null is not equal
// to 0.
QString CaseGridSql(bool hasCode, bool activeOnly)
{
    return kCaseGridColumns + (hasCode ? QStringLiteral("WHERE [Case Type] = ?") : QStringLiteral("WHERE [Case Type] IS NULL"))
           + (activeOnly ? QStringLiteral(" AND [Completion Code] = 0") : QString())
           + QStringLiteral(" ORDER BY Clients.[Last Name] NULLS FIRST, Clients.[First Name] NULLS FIRST");
}

// The 1000 is written into the text and has to be changed together with kClientGridLimit. The OR
// needs no parentheses while it is the whole condition; a further AND would need them around it.
QString ClientGridSql(bool hasCode)
{
    return QStringLiteral("SELECT TOP 1000 * FROM Clients WHERE ")
           + (hasCode ? QStringLiteral("[Type] = ?") : QStringLiteral("[Type] IS NULL OR LEN([Type]) = 0"))
           + QStringLiteral(" ORDER BY [Last Name] NULLS FIRST, [First Name] NULLS FIRST");
}

} // namespace codetables
