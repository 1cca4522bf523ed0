// The SQL pieces of SQLite.
#include "platform/db/BoundValues.h"
#include "platform/db/Dialect.h"
#include "platform/db/Error.h"

namespace db::detail {

namespace {

class SqliteDialect final : public Dialect {
public:
    Engine engine() const override { return Engine::Sqlite; }

    QString quote(const QString& name) const override
    {
        if (!name.contains(u']'))
            return u'[' + name + u']';
        QString s = name;
        s.replace(u'"', QLatin1String("\"\""));
        return u'"' + s + u'"';
    }

    QString dateLiteral(const QDateTime& at) const override { return literal(formatDateTime(at)); }

    QString placeholder(int) const override { return QStringLiteral("?"); }

    QString sameValueTest(const QString& col, int paramIndex, ColumnType type) const override
    {
        const QString p = placeholder(paramIndex);
        switch (type) {
        case ColumnType::Currency:
            return QStringLiteral("round(") + col + QStringLiteral(", 4) IS round(") + p + QStringLiteral(", 4)");
        case ColumnType::DateTime:
            // one "?" only: the caller binds one value per test
            return QStringLiteral("coalesce(datetime(") + col + QStringLiteral("), ") + col
                   + QStringLiteral(") IS (SELECT coalesce(datetime(v), v) FROM (SELECT ") + p + QStringLiteral(" AS v))");
        case ColumnType::Text:
        case ColumnType::Memo:
            return col + QStringLiteral(" IS ") + p + QStringLiteral(" COLLATE BINARY");
        default:
            return col + QStringLiteral(" IS ") + p;
        }
    }

    // the write lock on the file is taken at once, so that two writers never
    // both read and then both wait to write
    const char* beginWrite() const override { return "BEGIN IMMEDIATE"; }
    bool writerHoldsDatabase() const override { return true; }
    QString rowLockSuffix() const override { return {}; }
    QStringList holdTables(const QStringList&, int) const override { return {}; }
    QString keyLock() const override { return {}; }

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
        case ColumnType::DateTime:
            return QStringLiteral("DATETIME_TEXT");
        case ColumnType::Binary:
            return QStringLiteral("BLOB");
        }
        return QStringLiteral("TEXT");
    }

    ColumnType typeOfName(const QByteArray& name, bool, int* width) const override
    {
        *width = 0;
        const QByteArray d = name.toUpper();
        if (d.startsWith("VARCHAR")) {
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

    QString columnDefinition(const QString&, const ColumnDef& c) const override
    {
        if (c.type == ColumnType::AutoNumber)
            return quote(c.name) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
        QString s = quote(c.name) + u' ' + columnType(c);
        if (c.type == ColumnType::Text || c.type == ColumnType::Memo)
            s += QStringLiteral(" COLLATE NOCASE");
        if (c.type == ColumnType::YesNo)
            return s + QStringLiteral(" NOT NULL DEFAULT ") + (c.defaultValue && c.defaultValue->toBool() ? u'1' : u'0');
        if (!c.nullable)
            s += QStringLiteral(" NOT NULL");
        if (c.defaultValue && !c.defaultValue->isNull())
            s += QStringLiteral(" DEFAULT ") + defaultValue(*c.defaultValue);
        if (c.type == ColumnType::Text && c.width > 0)
            s += u' ' + widthCheck(c);
        // whole numbers keep to their type's range, as on the server
        qint64 low = 0, high = 0;
        if (integerRange(c.type, low, high))
            s += QStringLiteral(" CONSTRAINT ") + quote(QStringLiteral("r:") + c.name) + QStringLiteral(" CHECK (")
                 + quote(c.name) + QStringLiteral(" BETWEEN ") + QString::number(low) + QStringLiteral(" AND ")
                 + QString::number(high) + u')';
        return s;
    }

    // Money is REAL rounded to four places: a trigger rounds what SQL texts
    // compute (bound values are rounded already, so it rarely has work).
    QStringList columnGuards(const QString& table, const ColumnDef& column) const override
    {
        if (column.type != ColumnType::Currency)
            return {};
        const QString name = QStringLiteral("round:") + table + u':' + column.name;
        const QString t = quote(table), c = quote(column.name);
        const QString body = QStringLiteral(" BEGIN UPDATE ") + t + QStringLiteral(" SET ") + c + QStringLiteral(" = round(NEW.")
                             + c + QStringLiteral(", 4) WHERE rowid = NEW.rowid; END");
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
        return {QStringLiteral("DROP TRIGGER IF EXISTS ") + quote(name + QStringLiteral(":u")),
                QStringLiteral("DROP TRIGGER IF EXISTS ") + quote(name + QStringLiteral(":i"))};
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
        throw DbError(err::Command, QStringLiteral("The primary key of '%1' cannot be removed.").arg(table));
    }

    QString tableColumnsQuery() const override
    {
        // an INTEGER key column is the AutoNumber
        return QStringLiteral("SELECT m.rowid, m.name, p.cid, p.name, p.type, p.\"notnull\", p.pk > 0 "
                              "FROM sqlite_master m, pragma_table_info(m.name) p "
                              "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY m.rowid, p.cid");
    }

    QString indexNamesQuery() const override
    {
        return QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL");
    }

    QString indexColumnsQuery() const override
    {
        return QStringLiteral("SELECT il.name, il.\"unique\", il.origin = 'pk', ii.name, ii.\"desc\" "
                              "FROM pragma_index_list(?) il, pragma_index_xinfo(il.name) ii WHERE ii.key = 1 "
                              "ORDER BY il.name, ii.seqno");
    }

    QString primaryKeyIndexQuery() const override
    {
        return QStringLiteral("SELECT name FROM pragma_index_list(?) WHERE origin = 'pk'");
    }

protected:
    int maxIdentifierBytes() const override { return 0; }
};

} // namespace

const Dialect& sqliteDialect()
{
    static const SqliteDialect d;
    return d;
}

} // namespace db::detail
