/*
 * Asks the engine how it would read each statement, without running the statement itself, and
 * boils the answer down to a verdict by looking for the plan words of SQLite or PostgreSQL.
 */
#include "support/IndexUse.h"

#include <QStringList>

#include <cstdio>
#include <stdexcept>

namespace benchsupport {

namespace {

bool explainable(const QByteArray& sql)
{
    // Six letters are enough to tell the four kinds apart; a statement opening with WITH is passed
    // over.
    const QByteArray word = sql.trimmed().left(6).toUpper();
    return word == "SELECT" || word == "INSERT" || word == "UPDATE" || word == "DELETE";
}

// The plan's lines: SQLite's detail column, PostgreSQL's one text column.
QStringList planLines(Raw& raw, bool file, const RawStatement& s)
{
    // The copy keeps the values and kinds, so the parameters are bound for the plan as well.
    RawStatement explain = s;
    explain.sql.prepend(file ? "EXPLAIN QUERY PLAN " : "EXPLAIN ");
    QStringList lines;
    for (const auto& row : raw.rows(explain))
        lines << QString::fromUtf8(row.back()).trimmed();
    return lines;
}

} // namespace

void printIndexUse(Raw& raw, bool file, const std::vector<RawStatement>& statements)
{
    for (const RawStatement& s : statements) {
        if (!explainable(s.sql))
            continue;
        QStringList whole;
        bool index = false;
        try {
            // On SQLite a bare "SCAN t" reads the whole table, while "SCAN t USING INDEX i" counts
            // as index use.
            for (const QString& line : planLines(raw, file, s)) {
                if (file ? line.startsWith(QLatin1String("SCAN")) && !line.contains(QLatin1String("USING"))
                         : line.contains(QLatin1String("Seq Scan")))
                    whole << line;
                if (line.contains(QLatin1String("USING")) || line.contains(QLatin1String("Index")))
                    index = true;
            }
        } catch (const std::runtime_error& e) {
            std::fprintf(stderr, "  plan: none (%s)\n    for %s\n", e.what(), s.sql.constData());
            continue;
        }
        // A whole-table line outweighs an index: a join that scans one table and searches another
        // is reported as "whole table".
        const QString verdict = !whole.isEmpty() ? QStringLiteral("whole table: ") + whole.join(QStringLiteral("; "))
                                : index         ? QStringLiteral("index")
                                                : QStringLiteral("no table");
        std::fprintf(stderr, "  plan: %s\n    for %s\n", qPrintable(verdict), s.sql.constData());
    }
}

} // namespace benchsupport
