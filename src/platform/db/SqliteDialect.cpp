// The SQL pieces of SQLite.
#include "platform/db/BoundValues.h"
#include "platform/db/Dialect.h"
#include "platform/db/Error.h"

namespace db::detail {

namespace {

// The catalog's queries of SQLite.
Dialect::CatalogQueries sqliteCatalogQueries()
{
    return {
        // an INTEGER key column is the AutoNumber
        .tableColumns =
            QStringLiteral("SELECT m.rowid AS table_key, m.name AS table_name, p.cid, p.name AS column_name, "
                           "p.type AS declared_type, p.\"notnull\" AS not_null, p.pk > 0 AS is_key "
                           "FROM sqlite_master m, pragma_table_info(m.name) p "
                           "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY m.rowid, p.cid"),
        .tableColumnsOf =
            QStringLiteral("SELECT m.rowid AS table_key, m.name AS table_name, p.cid, p.name AS column_name, "
                           "p.type AS declared_type, p.\"notnull\" AS not_null, p.pk > 0 AS is_key "
                           "FROM sqlite_master m, pragma_table_info(m.name) p "
                           "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' AND m.name = ? COLLATE NOCASE "
                           "ORDER BY m.rowid, p.cid"),
        .indexNames = QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"),
        .primaryKeyIndex = QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE origin = 'pk'"),
        .indexColumns = QStringLiteral("SELECT il.name AS index_name, il.\"unique\" AS is_unique, il.origin = 'pk' AS "
                                       "is_primary, ii.name AS column_name, ii.\"desc\" AS is_descending "
                                       "FROM pragma_index_list(?) il, pragma_index_xinfo(il.name) ii WHERE ii.key = 1 "
                                       "ORDER BY il.name, ii.seqno"),
        // a single INTEGER key column is the rowid itself
        .rowidKey = QStringLiteral("SELECT name, upper(type) AS declared_type FROM pragma_table_info(?) WHERE pk > 0"),
        .alterColumn = QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"),
        .columnIndexes = QStringLiteral(
            "SELECT DISTINCT il.name FROM sqlite_master m, pragma_index_list(m.name) il, "
            "pragma_index_info(il.name) ii WHERE m.type = 'table' AND m.name = ? AND ii.name = ? AND il.origin = 'c'"),
        // a column's declared type names its type and width
        .ownTypes = {},
        .widthChecks = {},
        .widthChecksOf = {},
        // the roster file says who is connected
        .sessions = {},
    };
}

// Writes SQLite's form of each statement or fragment and runs none itself. It has no fields, so
// one object serves every caller.
class SqliteDialect final : public Dialect {
public:
    SqliteDialect() : Dialect(sqliteCatalogQueries()) { }

    Engine engine() const override { return Engine::Sqlite; }

    QString quote(const QString& name) const override
    {
        // Brackets have no way to escape a closing bracket, so such a name goes in double quotes
        // with its own quotes doubled: a]"b becomes "a]""b".
        if (!name.contains(u']'))
            return u'[' + name + u']';
        QString s = name;
        s.replace(u'"', QLatin1String("\"\""));
        return u'"' + s + u'"';
    }

    QString dateLiteral(const QDateTime& at) const override { return literal(formatDateTime(at)); }

    // The index is not used: plain question marks take their values in the order they stand in the
    // text.
    QString placeholder(int) const override { return QStringLiteral("?"); }

    // The tests use IS, not =, so that a null matches a null; with = the result would be null and
    // the row would not be found.
    QString sameValueTest(const QString& col, int paramIndex, ColumnType type) const override
    {
        const QString p = placeholder(paramIndex);
        switch (type) {
        // Both sides are rounded to the four places money keeps, so a tiny difference in the
        // binary fraction does not make equal amounts differ.
        case ColumnType::Currency:
            return QStringLiteral("round(") + col + QStringLiteral(", 4) IS round(") + p + QStringLiteral(", 4)");
        // datetime() brings different spellings of a moment to one form: a date alone equals the
        // same date at midnight. Text it cannot read gives null, and coalesce then compares the
        // text as it is. The inner SELECT names the parameter v, so it can be used twice though
        // bound once.
        case ColumnType::DateTime:
            // one "?" only: the caller binds one value per test
            return QStringLiteral("coalesce(datetime(") + col + QStringLiteral("), ") + col
                   + QStringLiteral(") IS (SELECT coalesce(datetime(v), v) FROM (SELECT ") + p + QStringLiteral(" AS v))");
        // Text columns are declared NOCASE; the explicit collation overrides that, so "Ann" and
        // "ANN" count as different values.
        case ColumnType::Text:
        case ColumnType::Memo:
            return col + QStringLiteral(" IS ") + p + QStringLiteral(" COLLATE BINARY");
        default:
            return col + QStringLiteral(" IS ") + p;
        }
    }

    // With foreign keys on, the DROP TABLE in alterColumn would first delete the table's rows and
    // so could act on tables that refer to it. With recursive triggers off, a rounding trigger
    // that updates its own column does not fire itself again. SQLite ignores the foreign_keys
    // setting inside a transaction, so these must run before one begins.
    QStringList sessionSetup() const override
    {
        // statement journals (an INSERT ... RETURNING writes one per row)
        // and temporary tables in memory, not in files
        return {QStringLiteral("PRAGMA foreign_keys = OFF"), QStringLiteral("PRAGMA recursive_triggers = OFF"),
                QStringLiteral("PRAGMA temp_store = MEMORY")};
    }

    // the write lock on the file is taken at once, so that two writers never
    // both read and then both wait to write
    const char* beginWrite() const override { return "BEGIN IMMEDIATE"; }
    // BEGIN IMMEDIATE keeps other writers off the whole file, so the row, table and key locks
    // below have nothing to add and are empty.
    bool writerHoldsDatabase() const override { return true; }
    QString rowLockSuffix() const override { return {}; }
    QStringList holdTables(const QStringList&, int) const override { return {}; }
    QString keyLock() const override { return {}; }
    QString lockWait(int) const override { return {}; }

    // The names written here must be ones typeOfName reads back, as the declaration is where a
    // column's type is kept. AutoNumber and Long share INTEGER, which reads back as Long.
    QString columnType(const ColumnDef& c) const override
    {
        switch (c.type) {
        case ColumnType::AutoNumber:
            return QStringLiteral("INTEGER");
        case ColumnType::Long:
            return QStringLiteral("INTEGER");
        case ColumnType::Integer:
            return QStringLiteral("SMALLINT");
        case ColumnType::Byte:
            return QStringLiteral("TINYINT");
        case ColumnType::Single:
            return QStringLiteral("FLOAT");
        case ColumnType::Double:
            return QStringLiteral("DOUBLE");
        case ColumnType::Currency:
            return QStringLiteral("CURRENCY");
        case ColumnType::Text:
            return c.width > 0 ? QStringLiteral("VARCHAR(%1)").arg(c.width) : QStringLiteral("TEXT");
        case ColumnType::Memo:
            return QStringLiteral("LONGTEXT");
        case ColumnType::YesNo:
            return QStringLiteral("BOOLEAN");
        // SQLite derives a column's affinity from its declared name: the TEXT in this one keeps
        // dates stored as text, where plain DATETIME would have numeric affinity.
        case ColumnType::DateTime:
            return QStringLiteral("DATETIME_TEXT");
        case ColumnType::Binary:
            return QStringLiteral("BLOB");
        }
        return QStringLiteral("TEXT");
    }

    // Takes the names columnType writes and some other spellings, in any letter case. Apart from
    // VARCHAR the whole name must match; an unknown or empty one becomes Text.
    ColumnType typeOfName(const QByteArray& name, bool, int* width) const override
    {
        *width = 0;
        const QByteArray d = name.toUpper();
        if (d.startsWith("VARCHAR")) {
            // For "VARCHAR(50)" the bracket is at 7 and its close at 10, so two characters from 8
            // are read: 50. Without a bracket the width stays 0.
            const int open = d.indexOf('(');
            if (open > 0)
                *width = d.mid(open + 1, d.indexOf(')') - open - 1).toInt();
            return ColumnType::Text;
        }
        if (d == "INTEGER" || d == "INT" || d == "LONG" || d == "COUNTER")
            return ColumnType::Long;
        if (d == "SMALLINT")
            return ColumnType::Integer;
        if (d == "TINYINT")
            return ColumnType::Byte;
        if (d == "FLOAT" || d == "REAL" || d == "SINGLE")
            return ColumnType::Single;
        if (d == "DOUBLE")
            return ColumnType::Double;
        if (d == "CURRENCY" || d == "MONEY")
            return ColumnType::Currency;
        if (d == "LONGTEXT" || d == "MEMO")
            return ColumnType::Memo;
        if (d == "BOOLEAN" || d == "BIT" || d == "YESNO")
            return ColumnType::YesNo;
        if (d == "DATETIME_TEXT" || d == "DATETIME" || d == "DATE")
            return ColumnType::DateTime;
        if (d == "BLOB" || d == "LONGBINARY")
            return ColumnType::Binary;
        return ColumnType::Text;
    }

    // Money is REAL rounded to four places: a trigger rounds what SQL texts
    // compute (bound values are rounded already, so it rarely has work).
    QStringList columnGuards(const QString& table, const ColumnDef& column) const override
    {
        if (column.type != ColumnType::Currency)
            return {};
        // dropColumnGuards finds the triggers by name alone, so both methods must build it the
        // same way, as in "round:Orders:Price:u".
        const QString name = QStringLiteral("round:") + table + u':' + column.name;
        const QString t = quote(table), c = quote(column.name);
        // The rowid test limits the update to the row just written.
        const QString body = QStringLiteral(" BEGIN UPDATE ") + t + QStringLiteral(" SET ") + c + QStringLiteral(" = round(NEW.")
                             + c + QStringLiteral(", 4) WHERE rowid = NEW.rowid; END");
        // Nulls and whole numbers are passed over, and so is a real already rounded. 2.34567 is
        // set to 2.3457, which equals its own rounding, so the trigger's own update gives no
        // further work.
        const QString when = QStringLiteral(" WHEN typeof(NEW.") + c + QStringLiteral(") = 'real' AND NEW.") + c
                             + QStringLiteral(" <> round(NEW.") + c + QStringLiteral(", 4)");
        return {QStringLiteral("CREATE TRIGGER ") + quote(name + QStringLiteral(":u")) + QStringLiteral(" AFTER UPDATE OF ") + c
                    + QStringLiteral(" ON ") + t + when + body,
                QStringLiteral("CREATE TRIGGER ") + quote(name + QStringLiteral(":i")) + QStringLiteral(" AFTER INSERT ON ") + t
                    + when + body};
    }

    QStringList dropColumnGuards(const QString& table, const QString& column) const override
    {
        const QString name = QStringLiteral("round:") + table + u':' + column;
        // IF EXISTS lets this run for a column that has no guards.
        return {QStringLiteral("DROP TRIGGER IF EXISTS ") + quote(name + QStringLiteral(":u")),
                QStringLiteral("DROP TRIGGER IF EXISTS ") + quote(name + QStringLiteral(":i"))};
    }

    // SQLite cannot change a column in place: the table is rebuilt with the
    // new declaration, keeping column order, rows, IDs and indexes.
    QStringList alterColumn(const CatalogTable& t, const ColumnDef& c, const QStringList& indexes) const override
    {
        const QString tmp = t.name + QStringLiteral("~rebuild");
        // The column being altered, matched without regard to case, takes the new definition; the
        // others are declared again from what the catalog knows of them.
        auto declared = [&](const CatalogColumn& col) {
            if (col.name.compare(c.name, Qt::CaseInsensitive) == 0)
                return c;
            ColumnDef d;
            d.name = col.name;
            d.type = col.type;
            d.width = col.width;
            d.nullable = col.nullable;
            return d;
        };
        QStringList defs, names;
        for (const auto& col : t.columns) {
            defs << columnDefinition(tmp, declared(col));
            // The catalog's names serve both sides of the copy, so each value lands in the column
            // it came from.
            names << quote(col.name);
        }
        // The statements depend on their order and belong in one transaction: a stop between the
        // drop and the rename would leave the rows only under the temporary name.
        QStringList out;
        for (const auto& col : t.columns)
            if (col.type == ColumnType::Currency)
                out << dropColumnGuards(t.name, col.name);
        out << QStringLiteral("CREATE TABLE ") + quote(tmp) + QStringLiteral(" (") + defs.join(QStringLiteral(", ")) + u')';
        // The new table has no guards yet, so the copy fires no triggers.
        out << QStringLiteral("INSERT INTO ") + quote(tmp) + QStringLiteral(" (") + names.join(QStringLiteral(", "))
                   + QStringLiteral(") SELECT ") + names.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + quote(t.name);
        // Only after the copy may the old table go; dropping it frees its name for the rename.
        out << QStringLiteral("DROP TABLE ") + quote(t.name);
        out << QStringLiteral("ALTER TABLE ") + quote(tmp) + QStringLiteral(" RENAME TO ") + quote(t.name);
        // Dropping the table took its indexes along. Their CREATE texts must have been read
        // beforehand, and as they name the table itself they can run only after the rename.
        out << indexes;
        for (const auto& col : t.columns) {
            // Guards follow the new definition: a column turned into money gains them, and one
            // turned from money into something else gets none.
            ColumnDef d = declared(col);
            // The new definition may spell the name in another case; the guards take the catalog's
            // spelling, as the drops above do.
            d.name = col.name;
            out << columnGuards(t.name, d);
        }
        return out;
    }

    // SQLite fixes a table's primary key when the table is made: the nearest
    // is a unique index of the key's name, which its catalog does not flag as
    // the primary key.
    QStringList addPrimaryKey(const QString& table, const IndexDef& i) const override
    {
        IndexDef unique = i;
        unique.primary = false;
        unique.unique = true;
        return createIndex(table, unique);
    }

    QString dropPrimaryKey(const QString& table, const QString&) const override
    {
        // SQLite has no statement that takes a primary key off a table, so the request is refused
        // and no SQL is returned.
        throw DbError(err::Command, QStringLiteral("The primary key of '%1' cannot be removed.").arg(table));
    }

    // AUTOINCREMENT moves past explicit IDs
    QStringList counterPastExplicitIds(const QString&) const override { return {}; }

    // a counter of 0 hands out 1 next, as no counter does
    QStringList resetCounter(const QString& table) const override
    {
        // ?1 is the table's name and ?2 the wanted counter; numbered parameters let both
        // statements repeat them. The counter never goes below the highest ID: asked for 0 with
        // IDs up to 7, it becomes 7 and the next row gets 8. On an empty table max(ID) is null,
        // and without coalesce the outer max would be null too. The key column must be called ID.
        const QString next = QStringLiteral("max(?2, (SELECT coalesce(max(ID), 0) FROM %1))").arg(quote(table));
        // SQLite adds a table's row to sqlite_sequence only at its first insert. Before that the
        // UPDATE finds nothing and the INSERT makes the row; afterwards the INSERT's condition
        // keeps it from adding a second one.
        return {QStringLiteral("UPDATE sqlite_sequence SET seq = ") + next + QStringLiteral(" WHERE name = ?1"),
                QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?1, ") + next
                    + QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?1)")};
    }

protected:
    int maxIdentifierBytes() const override { return 0; }

    QString autoNumberDefinition(const QString&, const ColumnDef& c) const override
    {
        // Only the exact type INTEGER with PRIMARY KEY makes the column the rowid, and SQLite
        // accepts AUTOINCREMENT nowhere else. AUTOINCREMENT keeps the IDs of deleted rows from
        // being used again, through the sqlite_sequence row that resetCounter sets.
        return quote(c.name) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    }

    QString collation(const ColumnDef& c) const override
    {
        // NOCASE in the declaration makes comparisons, sorting and indexes of the column use the
        // collation that registerCaseFolding puts in place of SQLite's own.
        return c.type == ColumnType::Text || c.type == ColumnType::Memo ? QStringLiteral(" COLLATE NOCASE") : QString();
    }

    // whole numbers keep to their type's range, as on the server
    QString rangeCheck(const ColumnDef& c) const override
    {
        // SQLite does not enforce a declared integer size: a SMALLINT column would take any 64-bit
        // number. The check sets the limits, both ends included; a null passes it, and types
        // without an integer range get no check.
        qint64 low = 0, high = 0;
        if (!integerRange(c.type, low, high))
            return {};
        return QStringLiteral(" CONSTRAINT ") + quote(QStringLiteral("r:") + c.name) + QStringLiteral(" CHECK (") + quote(c.name)
               + QStringLiteral(" BETWEEN ") + QString::number(low) + QStringLiteral(" AND ") + QString::number(high) + u')';
    }
};

} // namespace

const Dialect& sqliteDialect()
{
    // Made at the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const SqliteDialect d;
    return d;
}

} // namespace db::detail
