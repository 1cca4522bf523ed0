// The statements whose text is the same on both engines but for the pieces
// each dialect answers.
#include "platform/db/Dialect.h"
#include "platform/db/OpenReads.h"

#include "platform/db/Value.h"

#include <QRegularExpression>

namespace db::detail {

// Doubling the quote keeps it inside the literal: it's becomes 'it''s'.
QString Dialect::literal(const QString& text) const
{
    QString t = text;
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

// Writes a column's default as SQL text. Money goes through its exact decimal text, not through a
// double; other numbers get 17 significant digits, enough for a double to read back unchanged.
// columnDefinition leaves null defaults out before it calls this.
QString Dialect::defaultValue(const Value& v) const
{
    switch (v.kind()) {
    case Value::Kind::Text:
        return literal(v.toString());
    case Value::Kind::Date:
        return dateLiteral(v.toDateTime());
    case Value::Kind::Currency:
        return v.toCurrency().toString();
    case Value::Kind::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default:
        return QString::number(v.toDouble(), 'g', 17);
    }
}

// A Text column City of width 50 gets a check named "w50:City", which widthCheckColumn takes apart
// again, so the two formats must change together. Where the engine limits identifiers, the name is
// shortened from its end, measured in UTF-8 bytes: the width survives, but the column name read
// back may be cut.
QString Dialect::widthCheck(const ColumnDef& c) const
{
    QString name = QStringLiteral("w%1:%2").arg(c.width).arg(c.name);
    while (maxIdentifierBytes() > 0 && name.toUtf8().size() > maxIdentifierBytes())
        name.chop(1);
    return QStringLiteral("CONSTRAINT ") + quote(name) + QStringLiteral(" CHECK (length(") + quote(c.name)
           + QStringLiteral(") <= ") + QString::number(c.width) + u')';
}

// The clauses depend on the type. An AutoNumber column is left wholly to the engine, and a YesNo
// column is NOT NULL with a default of 0 or 1 whatever its nullable flag says. Only a Text column
// with a positive width gets a width check.
QString Dialect::columnDefinition(const QString& table, const ColumnDef& c) const
{
    if (c.type == ColumnType::AutoNumber)
        return autoNumberDefinition(table, c);
    QString s = quote(c.name) + u' ' + columnType(c) + collation(c);
    if (c.type == ColumnType::YesNo)
        return s + QStringLiteral(" NOT NULL DEFAULT ") + (c.defaultValue && c.defaultValue->toBool() ? u'1' : u'0');
    if (!c.nullable)
        s += QStringLiteral(" NOT NULL");
    if (c.defaultValue && !c.defaultValue->isNull())
        s += QStringLiteral(" DEFAULT ") + defaultValue(*c.defaultValue);
    if (c.type == ColumnType::Text && c.width > 0)
        s += u' ' + widthCheck(c);
    return s + rangeCheck(c);
}

// Digits are taken up to the first colon, so a column name may itself contain colons. For any
// other name the width is set to 0.
QString Dialect::widthCheckColumn(const QString& checkName, int* width)
{
    static const QRegularExpression re(QStringLiteral("^w(\\d+):(.*)$"));
    const auto m = re.match(checkName);
    if (width)
        *width = m.hasMatch() ? m.captured(1).toInt() : 0;
    return m.hasMatch() ? m.captured(2) : QString();
}

// The statements must run in the order given: guards and indexes refer to the table that the first
// one creates.
QStringList Dialect::createTable(const TableDef& t) const
{
    QStringList cols;
    for (const auto& c : t.columns)
        cols << columnDefinition(t.name, c);
    QStringList out{QStringLiteral("CREATE TABLE ") + quote(t.name) + QStringLiteral(" (") + cols.join(QStringLiteral(", "))
                    + u')'};
    for (const auto& c : t.columns)
        out << columnGuards(t.name, c);
    for (const auto& i : t.indexes)
        out << createIndex(t.name, i);
    return out;
}

QStringList Dialect::addColumn(const QString& table, const ColumnDef& c) const
{
    return QStringList{QStringLiteral("ALTER TABLE ") + quote(table) + QStringLiteral(" ADD COLUMN ")
                       + columnDefinition(table, c)}
           + columnGuards(table, c);
}

QString Dialect::dropColumn(const QString& table, const QString& column) const
{
    return QStringLiteral("ALTER TABLE ") + quote(table) + QStringLiteral(" DROP COLUMN ") + quote(column);
}

QStringList Dialect::createIndex(const QString& table, const IndexDef& i) const
{
    // The key comes from the AutoNumber definition or from addPrimaryKey instead, so a primary
    // entry in the table's indexes adds no statement.
    if (i.primary)
        return {};
    QStringList cols;
    // The descending list may be shorter than the column list; columns without a flag are
    // ascending.
    for (int k = 0; k < i.columns.size(); ++k)
        cols << quote(i.columns[k]) + ((k < i.descending.size() && i.descending[k]) ? QStringLiteral(" DESC") : QString());
    return {QStringLiteral("CREATE ") + (i.unique ? QStringLiteral("UNIQUE ") : QString()) + QStringLiteral("INDEX ")
            + quote(physicalIndexName(table, i.name)) + QStringLiteral(" ON ") + quote(table) + QStringLiteral(" (")
            + cols.join(QStringLiteral(", ")) + u')'};
}

// Expects the name that physicalIndexName gave the index in createIndex, not the plain name in
// IndexDef.
QString Dialect::dropIndex(const QString& physicalName) const { return QStringLiteral("DROP INDEX ") + quote(physicalName); }

const Dialect& sqliteDialect();
const Dialect& postgresDialect();

const Dialect& dialect(Engine engine) { return engine == Engine::Sqlite ? sqliteDialect() : postgresDialect(); }

} // namespace db::detail

namespace db {

QString quoteIdentifier(QStringView name, Engine engine) { return detail::dialect(engine).quote(name.toString()); }

} // namespace db

namespace db {

// Takes an engine whose single writer holds the whole database to be one where open reads keep
// writers out.
bool ReadsHoldWriters(Engine engine) { return detail::dialect(engine).writerHoldsDatabase(); }

} // namespace db
