#pragma once
// The bound of a read-only statement on PostgreSQL (a notice type's rule):
// it may read the tables of the database's own schema and call the
// functions that read nothing else and change nothing. The server itself
// parses the statement, as the body of a temporary SQL function that is
// never called, and keeps the parsed body: the tables, the functions and the
// functions behind its operators are read from it by their OIDs and checked
// against the catalogue, so no spelling, quoting or alias of a name escapes
// the check.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace db::detail {

// The statement as the body of the temporary function, with the types of
// its parameters ("integer", "timestamp without time zone") as the
// function's arguments. The body is parsed where the statement would be,
// so its $n are the same values of the same types.
QByteArray ReadOnlyBoundFunction(const QStringList& parameterTypes, const QByteArray& statement);

// The types of the parameters by their OIDs, each as format_type names it
// (one parameter: "{23,1114}", one row per type, in order).
extern const char* const kReadOnlyBoundTypeNames;

// What the function's body uses: kind ("relation" or "function"), its
// schema, its name, its detail (relkind or provolatile), a function's
// proparallel and the session's own schema; the function goes with the
// transaction.
extern const char* const kReadOnlyBoundReferences;

struct ReadOnlyReference {
    QString kind; // "relation", "function"
    QString schema;
    QString name;
    QString detail; // relkind; provolatile ("i", "s", "v")
    QString parallel; // a function's proparallel ("s" safe, "r" restricted, "u" unsafe)
};

// Why the statement goes beyond the bound (the SQLite guard's wording, so
// both engines say the same), empty when it keeps within it: a relation
// other than a table of `tables` in `ownSchema`; a function outside
// pg_catalog and `ownSchema`, or one the catalogue marks volatile (it may
// act outside the statement: end sessions, take locks, read files, run a
// query given as text); of the server's own functions also one it does not
// mark parallel safe (it reads tables, cursors or the session's state of its
// own: table_to_xml, the statistics) and its administration and information
// functions (pg_*).
QString ReadOnlyBoundRefusal(const std::vector<ReadOnlyReference>& used, const QString& ownSchema, const QStringList& tables);

} // namespace db::detail
