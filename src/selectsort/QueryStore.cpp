/*
 * Reads, numbers and removes the stored lines of saved queries. Both kinds of line are handled
 * alike, with LineTableName choosing the table, and readers turn rows into plain structs that
 * outlive the connection. The removal functions delete nothing themselves: they describe the
 * steps, and the window that receives them runs the removal. Database errors are not caught here
 * but pass to the caller.
 */
#include "selectsort/QueryStore.h"

#include "core/RowWrites.h"
#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"

namespace selectsort {

namespace {

QString storedText(const db::Value& v) { return v.isNull() ? QString() : v.toString(); }

const QString kQuestion = QStringLiteral("Are you sure you want to delete this record?");

} // namespace

QString PrimaryTableOf(const QString& tables)
{
    const qsizetype comma = tables.indexOf(u',');
    // Blanks are trimmed before the brackets are tested, so " [Agencies] , [Cities]" is cut to
    // "[Agencies]" and then to "Agencies". Blanks inside the brackets stay.
    QString name = (comma < 0 ? tables : tables.left(comma)).trimmed();
    if (name.startsWith(u'['))
        name.remove(0, 1);
    if (name.endsWith(u']'))
        name.chop(1);
    return name;
}

QString LineTableName(LineKind kind)
{
    return kind == LineKind::Selection ? QStringLiteral("Selection Criteria") : QStringLiteral("Sort Criteria");
}

std::vector<SelectionLine> ReadSelectionLines(db::Connection& query, std::int32_t queryId)
{
    // The order matters beyond display, because the formula is the lines joined in this order. The
    // ID settles ties, so two lines with the same number do not change places between reads.
    const db::ResultTable t = query.Query(
        QStringLiteral("SELECT [ID], [Table Name], [Field Name], [Comparison Operator], [Value], [Get Value at Runtime], "
                       "[Runtime Value Prompt], [Connector], [Open Parentheses], [Close Parentheses] "
                       "FROM [Selection Criteria] WHERE [Query ID] = ? ORDER BY [Line Number], [ID]"),
        {db::Value(queryId)});
    return db::MapRows(t, [](const db::NamedRow& r) {
        SelectionLine l;
        l.id = std::int32_t(r[u"ID"].toLong());
        l.table = storedText(r[u"Table Name"]);
        l.field = storedText(r[u"Field Name"]);
        l.op = storedText(r[u"Comparison Operator"]);
        l.value = storedText(r[u"Value"]);
        // A null flag counts as false, so such a line uses its stored value and asks nothing.
        l.runtime = !r[u"Get Value at Runtime"].isNull() && r[u"Get Value at Runtime"].toBool();
        l.prompt = storedText(r[u"Runtime Value Prompt"]);
        l.connector = storedText(r[u"Connector"]);
        l.open = storedText(r[u"Open Parentheses"]);
        l.close = storedText(r[u"Close Parentheses"]);
        return l;
    });
}

std::vector<SortLine> ReadSortLines(db::Connection& query, std::int32_t queryId)
{
    const db::ResultTable t =
        query.Query(QStringLiteral("SELECT [ID], [Table Name], [Field Name], [Ascending or Descending] FROM [Sort Criteria] "
                                   "WHERE [Query ID] = ? ORDER BY [Line Number], [ID]"),
                    {db::Value(queryId)});
    return db::MapRows(t, [](const db::NamedRow& r) {
        return SortLine{std::int32_t(r[u"ID"].toLong()), storedText(r[u"Table Name"]), storedText(r[u"Field Name"]),
                        storedText(r[u"Ascending or Descending"])};
    });
}

int NextLineNumber(db::Connection& query, LineKind kind, std::int32_t queryId)
{
    const db::Value highest =
        query.QueryValue(QStringLiteral("SELECT MAX([Line Number]) FROM [%1] WHERE [Query ID] = ?").arg(LineTableName(kind)),
                         {db::Value(queryId)});
    return highest.isNull() ? 10 : int(highest.toLong()) + 10;
}

void DeleteQueryLines(db::Connection& query, std::int32_t queryId)
{
    // The selection lines go first, so a sort line held elsewhere can throw after they are
    // deleted. Only a rollback of the caller's transaction brings them back.
    for (const LineKind kind : {LineKind::Selection, LineKind::Sort})
        core::DeleteRowsNotOpenElsewhere(query, LineTableName(kind), QStringLiteral("[Query ID] = ?"), {db::Value(queryId)});
}

core::RemoveSteps QueryRemovalSteps()
{
    core::RemoveSteps steps =
        core::RowRemovalSteps(QStringLiteral("[Select and Sort Queries]"), kQuestion,
                              QStringLiteral("The query was not removed: it or one of its lines is open in a window elsewhere."));
    // The lines are deleted as dependents of the query, in the same removal, so that none stays
    // behind with the ID of a query that is gone.
    steps.deleteDependents.push_back({[](db::Connection& c, std::int32_t id) { DeleteQueryLines(c, id); }, QString()});
    // Queries and their lines both live in the select-and-sort database, so the steps must name
    // it.
    steps.database = core::ControlDatabase::Query;
    return steps;
}

core::RemoveSteps LineRemovalSteps(LineKind kind)
{
    // The name is passed with brackets here but bare to DeleteRowsNotOpenElsewhere, so
    // LineTableName itself must stay without them.
    core::RemoveSteps steps =
        core::RowRemovalSteps(QLatin1Char('[') + LineTableName(kind) + QLatin1Char(']'), kQuestion,
                              QStringLiteral("The line was not removed: it is open in a window elsewhere."));
    steps.database = core::ControlDatabase::Query;
    return steps;
}

} // namespace selectsort
