/*
 * Builds a TableSpec through chained calls, each adding to the table and returning the builder.
 * Two pieces of state make the order of calls matter. The current version, set by the constructor
 * and by since(), is stamped on every column and index added after it. The other records whether
 * an index or a column came last, so that dropped() knows which one it ends.
 */
#include "schema/TableBuilder.h"

namespace schema::detail {

using db::ColumnType;

TableBuilder::TableBuilder(Database db, const QString& name, Version added)
    : current_(added)
{
    t_.name = name;
    t_.database = db;
    t_.added = added;
}

TableBuilder& TableBuilder::since(Version v)
{
    current_ = v;
    return *this;
}

// The other column methods all come through here, so the rules on width, null and default hold for
// each of them. A width counts for Text only and is stored as 0 otherwise. Yes/No and AutoNumber
// columns are not nullable, and Yes/No starts with false as its default.
TableBuilder& TableBuilder::column(const QString& name, ColumnType type, int width)
{
    static const std::optional<db::Value> falseDefault(std::in_place, false);
    ColumnSpec& c = t_.columns.emplace_back();
    c.def.name = name;
    c.def.type = type;
    c.def.width = type == ColumnType::Text ? width : 0;
    c.def.nullable = type != ColumnType::YesNo && type != ColumnType::AutoNumber;
    if (type == ColumnType::YesNo)
        c.def.defaultValue = falseDefault;
    c.added = current_;
    lastWasIndex_ = false;
    return *this;
}

TableBuilder& TableBuilder::id()
{
    column(QStringLiteral("ID"), ColumnType::AutoNumber);
    db::IndexDef pk;
    pk.name = QStringLiteral("PrimaryKey");
    pk.columns = QStringList{QStringLiteral("ID")};
    pk.primary = true;
    pk.unique = true;
    t_.indexes.append(IndexSpec{pk, current_, std::nullopt});
    // Stays false although an index was just added: dropped() straight after id() would mark the
    // ID column, not PrimaryKey.
    lastWasIndex_ = false;
    return *this;
}

TableBuilder& TableBuilder::text(const QString& n, int width) { return column(n, ColumnType::Text, width); }
TableBuilder& TableBuilder::memo(const QString& n) { return column(n, ColumnType::Memo); }
TableBuilder& TableBuilder::longInt(const QString& n) { return column(n, ColumnType::Long); }
TableBuilder& TableBuilder::integer(const QString& n) { return column(n, ColumnType::Integer); }
TableBuilder& TableBuilder::single(const QString& n) { return column(n, ColumnType::Single); }
TableBuilder& TableBuilder::currency(const QString& n) { return column(n, ColumnType::Currency); }
TableBuilder& TableBuilder::yesNo(const QString& n) { return column(n, ColumnType::YesNo); }
TableBuilder& TableBuilder::dateTime(const QString& n) { return column(n, ColumnType::DateTime); }
TableBuilder& TableBuilder::binary(const QString& n) { return column(n, ColumnType::Binary); }

TableBuilder& TableBuilder::audit(int textWidth)
{
    dateTime(QStringLiteral("Date Created"));
    text(QStringLiteral("Created By"), textWidth);
    dateTime(QStringLiteral("Last Updated"));
    return text(QStringLiteral("Updated By"), textWidth);
}

TableBuilder& TableBuilder::address()
{
    for (const char* line : {"Address Line 1", "Address Line 2", "City", "State", "Postal Code"})
        text(QString::fromLatin1(line));
    return longInt(QStringLiteral("Country ID"));
}

// The two Hours columns take the version in force at the call and the other four are dated 2.17.
// The builder stays at 2.17 afterwards, so later columns need their own since() if they belong to
// another version.
TableBuilder& TableBuilder::hourTotals()
{
    longInt(QStringLiteral("Hours Assigned")).longInt(QStringLiteral("Hours Completed")).since({2, 17});
    integer(QStringLiteral("Minutes_Assigned")).integer(QStringLiteral("Minutes_Completed"));
    return single(QStringLiteral("Time_Assigned")).single(QStringLiteral("Time_Completed"));
}

// Acts on the last column, even if an index was added since, and needs at least one column to be
// there.
TableBuilder& TableBuilder::withDefault(const db::Value& v)
{
    t_.columns.last().def.defaultValue = v;
    return *this;
}

// Several widenings of one column must be given oldest first, because shapeAt() stops at the first
// change that is later than the version asked for.
TableBuilder& TableBuilder::widened(Version v, int width)
{
    ColumnSpec& c = t_.columns.last();
    c.changes.append(ColumnChange{v, ColumnType::Text, width});
    return *this;
}

TableBuilder& TableBuilder::index(const QString& name, const QStringList& columns, const QList<bool>& descending)
{
    db::IndexDef ix;
    ix.name = name;
    ix.columns = columns;
    ix.descending = descending;
    t_.indexes.append(IndexSpec{ix, current_, std::nullopt});
    lastWasIndex_ = true;
    return *this;
}

TableBuilder& TableBuilder::uniqueIndex(const QString& name, const QStringList& columns)
{
    // index() has just appended the entry, so last() is that very index.
    index(name, columns);
    t_.indexes.last().def.unique = true;
    return *this;
}

TableBuilder& TableBuilder::ownIndex(const QString& name, const QStringList& columns)
{
    db::IndexDef ix;
    ix.name = name;
    ix.columns = columns;
    // The final true sets the own flag, by which ownIndexes() picks the index out.
    t_.indexes.append(IndexSpec{ix, current_, std::nullopt, true});
    lastWasIndex_ = true;
    return *this;
}

TableBuilder& TableBuilder::dropped(Version v)
{
    if (lastWasIndex_)
        t_.indexes.last().dropped = v;
    else
        t_.columns.last().dropped = v;
    return *this;
}

} // namespace schema::detail
