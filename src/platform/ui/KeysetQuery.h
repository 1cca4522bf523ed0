#pragma once
// How a list's query is read in pages: the keys of its rows first (the ID
// column only, in the query's order), then the rows of one page at a time
// by their keys. Built from the query's text; a query that cannot be read so
// (no ID column, DISTINCT, TOP, GROUP BY, UNION, ORDER BY on an alias or a
// position, "?" outside FROM and WHERE) is read whole instead.
#include <QString>

#include <optional>

namespace ui {

struct KeysetQuery {
    QString key;      // the key expression as the query names it ("[ID]", "Cases.[ID]")
    QString keysSql;  // SELECT <key> FROM ... WHERE ... ORDER BY ...
    QString pageHead; // SELECT <key>, <columns> FROM ... WHERE [(...) AND] <key> IN (
    bool oneTable = false; // the query reads one table: its IDs are unique

    // The page query for `count` keys: the key as first column, then the
    // query's own columns. Its "?" are the query's own, then the keys.
    QString pageSql(int count) const;
};

std::optional<KeysetQuery> planKeysetQuery(const QString& sql);

} // namespace ui
