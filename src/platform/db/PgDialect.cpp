// The SQL pieces of PostgreSQL.
#include "platform/db/Dialect.h"

namespace db::detail {

namespace {

// The catalog's queries of PostgreSQL.
Dialect::CatalogQueries catalogQueries()
{
    // The readers take these columns by position, so the SELECT lists must keep their order, and
    // the ORDER BY clauses are what lets rows be grouped into tables and indexes. Names like
    // w50:... mark the width checks, told from other check constraints by the pattern ^w[0-9]+:.
    // In ownTypes AND binds tighter than OR, so citext is found in any schema but the other types
    // just in the current one. In indexColumns the lowest bit of indoption means descending.
    return {
        .tableColumns = QStringLiteral(
            "SELECT c.oid, c.relname, a.attnum, a.attname, t.typname, a.attnotnull, a.attidentity <> '' "
            "FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
            "JOIN pg_type t ON t.oid = a.atttypid "
            "WHERE c.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema()) AND c.relkind IN ('r','p') "
            "ORDER BY c.oid, a.attnum"),
        .tableColumnsOf = QStringLiteral(
            "SELECT c.oid, c.relname, a.attnum, a.attname, t.typname, a.attnotnull, a.attidentity <> '' "
            "FROM pg_class c JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
            "JOIN pg_type t ON t.oid = a.atttypid "
            "WHERE c.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema()) AND c.relkind IN ('r','p') "
            "AND lower(c.relname) = lower($1) ORDER BY c.oid, a.attnum"),
        .indexNames = QStringLiteral("SELECT indexname FROM pg_indexes WHERE schemaname = current_schema() AND tablename = $1"),
        .primaryKeyIndex =
            QStringLiteral("SELECT ic.relname FROM pg_index x JOIN pg_class ic ON ic.oid = x.indexrelid "
                           "JOIN pg_class tc ON tc.oid = x.indrelid "
                           "WHERE x.indisprimary AND tc.relname = $1 AND tc.relnamespace = current_schema()::regnamespace"),
        .indexColumns =
            QStringLiteral("SELECT ic.relname, x.indisunique, x.indisprimary, a.attname, (x.indoption[k.i - 1] & 1) = 1 "
                           "FROM pg_index x JOIN pg_class ic ON ic.oid = x.indexrelid "
                           "JOIN pg_class tc ON tc.oid = x.indrelid "
                           "CROSS JOIN LATERAL unnest(x.indkey) WITH ORDINALITY AS k(attnum, i) "
                           "JOIN pg_attribute a ON a.attrelid = tc.oid AND a.attnum = k.attnum "
                           "WHERE tc.relname = $1 AND tc.relnamespace = current_schema()::regnamespace "
                           "ORDER BY ic.relname, k.i"),
        // every key is an index
        .rowidKey = {},
        .alterColumn =
            QStringLiteral("SELECT conname FROM pg_constraint WHERE conrelid = quote_ident($1)::regclass AND contype = 'c' "
                           "AND conname ~ '^w[0-9]+:'"),
        // an index goes with its column
        .columnIndexes = {},
        .ownTypes = QStringLiteral(
            "SELECT oid, typname FROM pg_type WHERE typname IN ('citext','memo','yesno','currency','byte') "
            "AND typnamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema()) OR typname = 'citext'"),
        .widthChecks = QStringLiteral("SELECT c.conrelid, c.conname FROM pg_constraint c JOIN pg_class r ON r.oid = c.conrelid "
                                      "WHERE c.contype = 'c' AND c.conname ~ '^w[0-9]+:' "
                                      "AND r.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema())"),
        .widthChecksOf = QStringLiteral("SELECT c.conrelid, c.conname FROM pg_constraint c JOIN pg_class r ON r.oid = c.conrelid "
                                        "WHERE c.contype = 'c' AND c.conname ~ '^w[0-9]+:' AND lower(r.relname) = lower($1) "
                                        "AND r.relnamespace = (SELECT oid FROM pg_namespace WHERE nspname = current_schema())"),
        .sessions = QStringLiteral("SELECT application_name FROM pg_stat_activity WHERE datname = current_database() "
                                   "AND starts_with(application_name, $1) ORDER BY backend_start"),
    };
}

// Holds no data of its own: it passes the catalog queries to the base class and otherwise turns
// its arguments into SQL text, leaving the sending to the caller.
class PgDialect final : public Dialect {
public:
    PgDialect() : Dialect(catalogQueries()) { }

    Engine engine() const override { return Engine::Postgres; }

    // Quoting keeps the name's case and doubles inner quotes, so a"b becomes "a""b".
    QString quote(const QString& name) const override
    {
        QString s = name;
        s.replace(u'"', QLatin1String("\"\""));
        return u'"' + s + u'"';
    }

    QString dateLiteral(const QDateTime& at) const override { return QStringLiteral("TIMESTAMP ") + literal(formatDateTime(at)); }

    // PostgreSQL counts parameters from 1, so the first is $1.
    QString placeholder(int index) const override { return u'$' + QString::number(index); }

    // citext compares without regard to case; the check compares exactly
    QString sameValueTest(const QString& col, int paramIndex, ColumnType type) const override
    {
        // IS NOT DISTINCT FROM treats two nulls as the same, where = would give null. With the
        // cast to text 'Abc' and 'abc' differ, though citext holds them equal.
        const QString p = placeholder(paramIndex);
        if (type == ColumnType::Text || type == ColumnType::Memo)
            return col + QStringLiteral("::text IS NOT DISTINCT FROM ") + p + QStringLiteral("::text");
        return col + QStringLiteral(" IS NOT DISTINCT FROM ") + p;
    }

    QStringList sessionSetup() const override { return {}; }

    const char* beginWrite() const override { return "BEGIN"; }
    // Writers run side by side here, so a row read in order to be changed needs its own lock,
    // which rowLockSuffix adds to the SELECT.
    bool writerHoldsDatabase() const override { return false; }
    QString rowLockSuffix() const override { return QStringLiteral(" FOR UPDATE"); }

    // The statements must run in this order inside one transaction, as SET LOCAL and LOCK TABLE
    // have no lasting effect outside it. SHARE mode lets others read but holds off their writes
    // until the transaction ends. The last statement puts the timeout back, so it does not govern
    // later locks. The list needs at least one table, with the names already quoted.
    QStringList holdTables(const QStringList& quotedTables, int waitMs) const override
    {
        return {QStringLiteral("SET LOCAL lock_timeout = %1").arg(waitMs),
                QStringLiteral("LOCK TABLE ") + quotedTables.join(QStringLiteral(", ")) + QStringLiteral(" IN SHARE MODE"),
                QStringLiteral("SET LOCAL lock_timeout TO DEFAULT")};
    }

    // Held until the transaction ends, with no unlock to send. Its single bigint key lies in
    // another key space than the two-int4 locks of the row claims, so the two cannot collide.
    QString keyLock() const override { return QStringLiteral("SELECT pg_advisory_xact_lock($1::bigint)"); }
    // Unlike holdTables this does not put the timeout back: it holds for the rest of the
    // transaction. The number is in milliseconds, and 0 means waiting without limit.
    QString lockWait(int waitMs) const override { return QStringLiteral("SET LOCAL lock_timeout = %1").arg(waitMs); }

    // Text is citext (compared without regard to case, as the system's texts
    // expect); memo, yesno, currency and byte are the database's own domains.
    QString columnType(const ColumnDef& c) const override
    {
        // AutoNumber and Long share one type; the identity clause that sets them apart comes from
        // autoNumberDefinition. A text's width is left out, since it lives in a check constraint.
        // timestamp(0) rounds to whole seconds, so 12:00:00.6 is stored as 12:00:01.
        switch (c.type) {
        case ColumnType::AutoNumber:
            return QStringLiteral("integer");
        case ColumnType::Long:
            return QStringLiteral("integer");
        case ColumnType::Integer:
            return QStringLiteral("smallint");
        case ColumnType::Byte:
            return QStringLiteral("byte");
        case ColumnType::Single:
            return QStringLiteral("real");
        case ColumnType::Double:
            return QStringLiteral("double precision");
        case ColumnType::Currency:
            return QStringLiteral("currency");
        case ColumnType::Text:
            return QStringLiteral("citext");
        case ColumnType::Memo:
            return QStringLiteral("memo");
        case ColumnType::YesNo:
            return QStringLiteral("yesno");
        case ColumnType::DateTime:
            return QStringLiteral("timestamp(0)");
        case ColumnType::Binary:
            return QStringLiteral("bytea");
        }
        // Reached just for a value outside the enumeration, as each case above returns.
        return QStringLiteral("citext");
    }

    // a text's width is not in its type but in its width check
    ColumnType typeOfName(const QByteArray& typ, bool identity, int* width) const override
    {
        *width = 0;
        // The names compared are those of pg_type, not the SQL spellings columnType writes:
        // integer is int4 there, and double precision is float8. Only the identity flag tells an
        // AutoNumber from a Long.
        if (typ == "int4")
            return identity ? ColumnType::AutoNumber : ColumnType::Long;
        // Types that columnType does not produce, such as int8, numeric or date, are mapped to the
        // nearest kind, so that tables made elsewhere can be read too.
        if (typ == "int8")
            return ColumnType::Long;
        if (typ == "int2")
            return ColumnType::Integer;
        if (typ == "byte")
            return ColumnType::Byte;
        if (typ == "yesno" || typ == "bool")
            return ColumnType::YesNo;
        if (typ == "float4")
            return ColumnType::Single;
        if (typ == "float8")
            return ColumnType::Double;
        if (typ == "currency" || typ == "numeric")
            return ColumnType::Currency;
        if (typ == "memo" || typ == "text")
            return ColumnType::Memo;
        if (typ == "timestamp" || typ == "timestamptz" || typ == "date")
            return ColumnType::DateTime;
        if (typ == "bytea")
            return ColumnType::Binary;
        // citext ends here, and so does any type not named above, such as varchar or uuid.
        return ColumnType::Text;
    }

    // drop the old width check, change the type, add the new check
    QStringList alterColumn(const CatalogTable& table, const ColumnDef& c, const QStringList& checks) const override
    {
        const QString t = quote(table.name);
        QStringList out;
        // The list covers the whole table, so checks of other columns are passed over. The old
        // check goes first, because the type change would otherwise have to carry it over to the
        // new type.
        for (const QString& check : checks)
            if (widthCheckColumn(check) == c.name)
                out << QStringLiteral("ALTER TABLE ") + t + QStringLiteral(" DROP CONSTRAINT ") + quote(check);
        // The explicit cast allows changes PostgreSQL does not make by itself, such as text to
        // integer: ... TYPE integer USING "A"::integer. A value that cannot be cast makes the
        // statement fail.
        out << QStringLiteral("ALTER TABLE ") + t + QStringLiteral(" ALTER COLUMN ") + quote(c.name) + QStringLiteral(" TYPE ")
                   + columnType(c) + QStringLiteral(" USING ") + quote(c.name) + QStringLiteral("::") + columnType(c);
        // Only a Text column with a positive width gets a check; a width of 0 means unlimited.
        if (c.type == ColumnType::Text && c.width > 0)
            out << QStringLiteral("ALTER TABLE ") + t + QStringLiteral(" ADD ") + widthCheck(c);
        return out;
    }

    // the domains keep the values in shape
    QStringList columnGuards(const QString&, const ColumnDef&) const override { return {}; }
    // Nothing to drop, since columnGuards creates nothing.
    QStringList dropColumnGuards(const QString&, const QString&) const override { return {}; }

    // The column order of the definition is kept, as it decides which lookups the key's index can
    // serve.
    QStringList addPrimaryKey(const QString& table, const IndexDef& i) const override
    {
        QStringList cols;
        for (const QString& c : i.columns)
            cols << quote(c);
        return {QStringLiteral("ALTER TABLE ") + quote(table) + QStringLiteral(" ADD CONSTRAINT ")
                + quote(physicalIndexName(table, i.name)) + QStringLiteral(" PRIMARY KEY (") + cols.join(QStringLiteral(", "))
                + u')'};
    }

    // PostgreSQL names a primary key's index after its constraint, so an index name from the
    // primaryKeyIndex query can be passed here as it is. Dropping the constraint removes the index
    // too.
    QString dropPrimaryKey(const QString& table, const QString& physicalName) const override
    {
        return QStringLiteral("ALTER TABLE ") + quote(table) + QStringLiteral(" DROP CONSTRAINT ") + quote(physicalName);
    }

    // the next ID follows the highest ever handed out or inserted
    QStringList counterPastExplicitIds(const QString& table) const override
    {
        // setval with two arguments marks the value as used, so the next ID is one higher: with a
        // highest ID of 40 and a counter at 57 the result is 57, and the next ID is 58. A sequence
        // never used has a null last value, taken as 0, and the floor of 1 is there because setval
        // refuses 0. The caller binds the plain table name as $1, while %1 is the quoted name. A
        // table whose ID has no sequence gives no row and changes nothing.
        return {QStringLiteral("SELECT setval(s, GREATEST((SELECT COALESCE(max(\"ID\"), 0) FROM %1), "
                               "COALESCE(pg_sequence_last_value(s::regclass), 0), 1)) "
                               "FROM pg_get_serial_sequence(quote_ident($1), 'ID') AS s WHERE s IS NOT NULL")
                    .arg(quote(table))};
    }

    QStringList resetCounter(const QString& table) const override
    {
        // Unlike counterPastExplicitIds this can move the counter back, as its present value is
        // not consulted. $2 is the lowest value to count on from: with $2 = 0 and a highest ID of
        // 25 the next ID is 26, even if the counter stood at 57. For an empty table and $2 = 0,
        // setval(s, 1, false) leaves 1 unused, so the next ID is 1.
        return {QStringLiteral("SELECT CASE WHEN v >= 1 THEN setval(s, v, true) ELSE setval(s, 1, false) END FROM "
                               "(SELECT pg_get_serial_sequence(quote_ident($1), 'ID') AS s, "
                               "GREATEST($2::bigint, (SELECT COALESCE(max(\"ID\"), 0) FROM %1)) AS v) x WHERE s IS NOT NULL")
                    .arg(quote(table))};
    }

protected:
    // PostgreSQL cuts longer names at 63 bytes, so two long names could become one. The limit is
    // in bytes, not characters: a letter such as ä takes two in UTF-8.
    int maxIdentifierBytes() const override { return 63; }

    // BY DEFAULT lets an INSERT bring its own ID, but that does not advance the sequence, which is
    // why counterPastExplicitIds exists. The primary key is part of the column's definition, so
    // the table needs no separate addPrimaryKey for it.
    QString autoNumberDefinition(const QString& table, const ColumnDef& c) const override
    {
        return quote(c.name) + QStringLiteral(" integer GENERATED BY DEFAULT AS IDENTITY CONSTRAINT ")
               + quote(physicalIndexName(table, QStringLiteral("PrimaryKey"))) + QStringLiteral(" PRIMARY KEY");
    }
};

} // namespace

const Dialect& postgresDialect()
{
    // Built on the first call, which C++ makes thread-safe, and kept until the program ends, so
    // callers may hold on to the reference.
    static const PgDialect d;
    return d;
}

} // namespace db::detail
