/*
 * Answers whether tables, fields and indexes exist, and turns DAO or ADOX type numbers into column
 * definitions. There are two ways to add a column: the adders taking a TableDef only extend a
 * shape in memory, while those taking a Connection alter an existing table. The DAO adders get
 * their columns from DaoColumn, so its rules on width and nulls hold for both ways.
 */
#include "updater/SchemaToolkit.h"

#include "core/DatabaseStructure.h"
#include "platform/db/Connection.h"
#include "platform/db/Error.h"

namespace updater {

namespace {

db::ColumnType typeOfDao(int daoType)
{
    switch (daoType) {
    case dbBoolean:
        return db::ColumnType::YesNo;
    case dbByte:
        return db::ColumnType::Byte;
    case dbInteger:
        return db::ColumnType::Integer;
    case dbLong:
        return db::ColumnType::Long;
    case dbCurrency:
        return db::ColumnType::Currency;
    case dbSingle:
        return db::ColumnType::Single;
    case dbDouble:
        return db::ColumnType::Double;
    case dbDate:
        return db::ColumnType::DateTime;
    case dbText:
        return db::ColumnType::Text;
    case dbLongBinary:
        return db::ColumnType::Binary;
    case dbMemo:
        return db::ColumnType::Memo;
    default:
        // A number outside the list, such as 9, is thrown as a database error, so no column of a
        // guessed type is made.
        throw db::DbError(db::err::Command, QStringLiteral("Invalid field data type (%1).").arg(daoType));
    }
}

} // namespace

bool DAOTableExists(db::Connection& database, const QString& table) { return database.TableExists(table); }

bool DAOFieldExists(db::Connection& database, const QString& table, const QString& field)
{
    return database.FieldExists(table, field);
}

bool DAOIndexExists(db::Connection& database, const QString& table, const QString& index)
{
    // The table is tested first, so index names are asked for only when it exists. The match on
    // the index name is case-sensitive.
    return database.TableExists(table) && database.IndexNames(table).contains(index);
}

bool TablePresent(db::Connection& database, const QString& table) { return database.catalog().table(table) != nullptr; }

bool FieldPresent(db::Connection& database, const QString& table, const QString& field)
{
    return database.catalog().column(table, field) != nullptr;
}

bool IndexPresent(db::Connection& database, const QString& table, const QString& index)
{
    // The index names are looked up under the catalog's own spelling of the table, which may
    // differ in letter case from the name passed in.
    const db::CatalogTable* t = database.catalog().table(table);
    if (!t)
        return false;
    for (const QString& name : database.IndexNames(t->name))
        if (name.compare(index, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

db::ColumnDef DaoColumn(const QString& name, int daoType, int size)
{
    db::ColumnDef c;
    c.name = name;
    c.type = typeOfDao(daoType);
    // A size given with a type other than text is dropped: dbLong with 50 yields width 0, dbText
    // with 50 yields width 50.
    c.width = c.type == db::ColumnType::Text ? size : 0;
    c.nullable = c.type != db::ColumnType::YesNo;
    return c;
}

// Call it once per table, since each call adds another primary key. The column goes at the end of
// those already there, but the key is put in front of the other indexes.
void AddDAOCounterField(db::TableDef& table, const QString& field)
{
    db::ColumnDef c;
    c.name = field;
    c.type = db::ColumnType::AutoNumber;
    c.nullable = false;
    table.columns.append(c);
    db::IndexDef key;
    key.name = QStringLiteral("PrimaryKey");
    key.columns = QStringList{field};
    key.primary = true;
    key.unique = true;
    table.indexes.prepend(key);
}

// No size is passed, so the width is 0 even for dbText; a text column with a width goes through
// AddDAOTextField.
void AddDAOField(db::TableDef& table, const QString& field, int daoType) { table.columns.append(DaoColumn(field, daoType)); }

void AddDAOTextField(db::TableDef& table, const QString& field, int size)
{
    table.columns.append(DaoColumn(field, dbText, size));
}

// ADOX-style steps get their text columns from the DAO path too, so both styles give the same text
// column.
void AddTextColumn(db::TableDef& table, const QString& column, int size) { AddDAOTextField(table, column, size); }

void AddColumn(db::TableDef& table, const QString& column, int adoType)
{
    table.columns.append(core::ColumnOfAdoType(column, adoType));
}

namespace {

// The column maker is passed as a function pointer, which loses default arguments, so the width is
// always handed over, 0 when the list omits it. For example {"Name", dbText, 50}, {"Active",
// dbBoolean} through DaoColumn gives ID, Name with width 50, and Active, which is not nullable.
db::TableDef newTable(const QString& name, std::initializer_list<NewColumn> columns,
                      db::ColumnDef (*column)(const QString&, int, int))
{
    db::TableDef t;
    t.name = name;
    AddDAOCounterField(t, QStringLiteral("ID"));
    for (const NewColumn& c : columns)
        t.columns.append(column(QString::fromLatin1(c.name), c.type, c.width));
    return t;
}

} // namespace

db::TableDef NewDAOTable(const QString& name, std::initializer_list<NewColumn> fields)
{
    return newTable(name, fields, &DaoColumn);
}

db::TableDef NewADOTable(const QString& name, std::initializer_list<NewColumn> columns)
{
    return newTable(name, columns, &core::ColumnOfAdoType);
}

// The index is not marked as primary; that key comes from AddDAOCounterField. An empty
// `descending` list is stored as it is.
void AddIndex(db::TableDef& table, const QString& name, const QStringList& columns, bool unique, const QList<bool>& descending)
{
    db::IndexDef i;
    i.name = name;
    i.columns = columns;
    i.unique = unique;
    i.descending = descending;
    table.indexes.append(i);
}

void AddDAOField(db::Connection& database, const QString& table, const QString& field, int daoType)
{
    // The definition is built before the connection is called, so an unknown type throws before
    // the table is touched. No transaction is started here; the caller's change supplies it.
    database.AddColumn(table, DaoColumn(field, daoType));
}

void AddDAOTextField(db::Connection& database, const QString& table, const QString& field, int size)
{
    database.AddColumn(table, DaoColumn(field, dbText, size));
}

void AddTextColumn(db::Connection& database, const QString& table, const QString& column, int size)
{
    database.AddColumn(table, DaoColumn(column, dbText, size));
}

} // namespace updater
