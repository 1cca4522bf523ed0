#include "platform/db/PgReadOnlyBound.h"

#include <QSet>

namespace db::detail {

QByteArray ReadOnlyBoundFunction(const QStringList& parameterTypes, const QByteArray& statement)
{
    return "CREATE FUNCTION pg_temp.corvane_read_only(" + parameterTypes.join(QStringLiteral(", ")).toUtf8()
           + ") RETURNS boolean LANGUAGE sql STABLE RETURN EXISTS (" + statement + "\n)";
}

const char* const kReadOnlyBoundTypeNames =
    "SELECT pg_catalog.format_type(t, NULL) FROM pg_catalog.unnest($1::pg_catalog.oid[]) WITH ORDINALITY AS p(t, n) "
    "ORDER BY n";

// The server records no dependency on its own (pinned) objects, so the
// functions, operators and relations are read from the parsed body itself
// (its node tree: :funcid, :opno, :relid ... with their OIDs), and the
// recorded dependencies are added. A name in the tree that looks like one
// of these can only add a reference, never hide one.
const char* const kReadOnlyBoundReferences =
    "WITH body AS (SELECT oid, prosqlbody::text AS tree FROM pg_catalog.pg_proc "
    "WHERE pronamespace = pg_catalog.pg_my_temp_schema() AND proname = 'corvane_read_only'), "
    "found AS (SELECT m[1] AS key, m[2] AS val FROM body, pg_catalog.regexp_matches(body.tree, "
    "':(funcid|opfuncid|aggfnoid|winfnoid|hashfuncid|negfuncid|opno|opnos|eqop|sortop|relid) (\\(o[0-9 ]*\\)|[0-9]+)', "
    "'g') AS m), "
    "ids AS (SELECT CASE WHEN key = 'relid' THEN 'r' WHEN key IN ('opno', 'opnos', 'eqop', 'sortop') THEN 'o' ELSE 'f' END "
    "AS kind, pg_catalog.unnest(pg_catalog.regexp_split_to_array(pg_catalog.btrim(val, '(o )'), ' +'))::pg_catalog.oid "
    "AS id FROM found), "
    "refs AS (SELECT kind, id FROM ids WHERE id <> 0 "
    "UNION SELECT CASE refclassid WHEN 'pg_catalog.pg_class'::pg_catalog.regclass THEN 'r' "
    "WHEN 'pg_catalog.pg_proc'::pg_catalog.regclass THEN 'f' ELSE 'o' END, refobjid FROM pg_catalog.pg_depend "
    "WHERE classid = 'pg_catalog.pg_proc'::pg_catalog.regclass AND objid IN (SELECT oid FROM body) "
    "AND refclassid IN ('pg_catalog.pg_class'::pg_catalog.regclass, 'pg_catalog.pg_proc'::pg_catalog.regclass, "
    "'pg_catalog.pg_operator'::pg_catalog.regclass)), "
    "used AS (SELECT 'relation' AS kind, c.relnamespace AS ns, c.relname::text AS name, c.relkind::text AS detail, "
    "'' AS parallel FROM refs JOIN pg_catalog.pg_class c ON refs.kind = 'r' AND c.oid = refs.id "
    "UNION ALL SELECT 'function', p.pronamespace, p.proname::text, p.provolatile::text, p.proparallel::text "
    "FROM refs JOIN pg_catalog.pg_proc p ON refs.kind = 'f' AND p.oid = refs.id "
    "UNION ALL SELECT 'function', p.pronamespace, p.proname::text, p.provolatile::text, p.proparallel::text "
    "FROM refs JOIN pg_catalog.pg_operator o ON refs.kind = 'o' AND o.oid = refs.id "
    "JOIN pg_catalog.pg_proc p ON p.oid = o.oprcode) "
    "SELECT DISTINCT used.kind, n.nspname::text, used.name, used.detail, used.parallel, "
    "pg_catalog.current_schema()::text FROM used JOIN pg_catalog.pg_namespace n ON n.oid = used.ns ORDER BY 1, 2, 3";

QString ReadOnlyBoundRefusal(const std::vector<ReadOnlyReference>& used, const QString& ownSchema, const QStringList& tables)
{
    QSet<QString> own;
    for (const QString& t : tables)
        own.insert(t.toLower());
    for (const ReadOnlyReference& u : used) {
        if (u.kind == QLatin1String("relation")) {
            const bool table = u.detail == QLatin1String("r") || u.detail == QLatin1String("p");
            if (!table || u.schema != ownSchema || !own.contains(u.name.toLower()))
                return QStringLiteral("it reads %1, which is not a table of the database.").arg(u.name);
            continue;
        }
        // the installation's own functions (citext's, ucase and lcase) are
        // bound by their volatility; the server's by its marks as well
        const bool server = u.schema == QLatin1String("pg_catalog");
        const bool allowed = (server || u.schema == ownSchema) && u.detail != QLatin1String("v")
                             && (!server || (u.parallel == QLatin1String("s") && !u.name.startsWith(QLatin1String("pg_"))));
        if (!allowed)
            return QStringLiteral("the function %1 is not allowed.").arg(u.name);
    }
    return {};
}

} // namespace db::detail
