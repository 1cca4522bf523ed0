/*
 * Builds the text of CREATE INDEX and DROP INDEX, with names quoted for the engine; nothing is run
 * here.
 */
#include "platform/db/IndexSql.h"

namespace db {

QStringList createIndexStatements(const QString& table, const IndexDef& i, Engine engine)
{
    if (i.primary)
        return {};
    const auto q = [engine](const QString& name) { return quoteIdentifier(name, engine); };
    QStringList cols;
    // A descending list shorter than the columns leaves the rest ascending: columns a, b with
    // descending {true} give a DESC, b.
    for (int k = 0; k < i.columns.size(); ++k)
        cols << q(i.columns[k]) + ((k < i.descending.size() && i.descending[k]) ? QStringLiteral(" DESC") : QString());
    return {QStringLiteral("CREATE ") + (i.unique ? QStringLiteral("UNIQUE ") : QString()) + QStringLiteral("INDEX ")
            + q(physicalIndexName(table, i.name)) + QStringLiteral(" ON ") + q(table) + QStringLiteral(" (")
            + cols.join(QStringLiteral(", ")) + u')'};
}

QString dropIndexStatement(const QString& physicalName, Engine engine)
{
    return QStringLiteral("DROP INDEX ") + quoteIdentifier(physicalName, engine);
}

} // namespace db
