#pragma once
// Schema tests and column adders of the upgrade steps, over the data layer.
// The early steps name their columns by DAO field types, the later ones by
// ADOX types; both make the same columns: none required, Yes/No NOT NULL
// with default false, text and memo accepting "" (text always does here),
// a counter the table's AutoNumber key. A step builds a new table's shape
// (db::TableDef) with the adders and creates it inside its change; an
// existing table gets its column through the layer at once.
#include "platform/db/TableDef.h"

#include <QString>
#include <QStringList>

#include <initializer_list>

namespace db {
class Connection;
}

namespace updater {

// DAO field types.
enum DaoType : int {
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,
    dbLong = 4,
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbText = 10,
    dbLongBinary = 11,
    dbMemo = 12,
};

// Exact tests, letter case included: a name in other letter case is not found.
bool DAOTableExists(db::Connection& database, const QString& table);
bool DAOFieldExists(db::Connection& database, const QString& table, const QString& field);
// False also when the table is missing. Indexes go by their per-table names.
bool DAOIndexExists(db::Connection& database, const QString& table, const QString& index);

// The steps' presence tests: the exact name, or the name in other letter
// case, which counts as present (the engines cannot hold both, so adding it
// would fail).
bool TablePresent(db::Connection& database, const QString& table);
bool FieldPresent(db::Connection& database, const QString& table, const QString& field);
bool IndexPresent(db::Connection& database, const QString& table, const QString& index);

// The column a DAO type makes (a size only for dbText).
db::ColumnDef DaoColumn(const QString& name, int daoType, int size = 0);

// Adders on a new table's shape.
void AddDAOCounterField(db::TableDef& table, const QString& field); // the AutoNumber key with its PrimaryKey
void AddDAOField(db::TableDef& table, const QString& field, int daoType);
void AddDAOTextField(db::TableDef& table, const QString& field, int size);
void AddTextColumn(db::TableDef& table, const QString& column, int size);
void AddColumn(db::TableDef& table, const QString& column, int adoType); // core::ColumnOfAdoType
// A new table's shape by a list: "ID", the AutoNumber key with its
// PrimaryKey, then each column by its DAO field type or ADOX type (a width
// for text), in order.
struct NewColumn {
    const char* name;
    int type;
    int width = 0;
};
db::TableDef NewDAOTable(const QString& name, std::initializer_list<NewColumn> fields);
db::TableDef NewADOTable(const QString& name, std::initializer_list<NewColumn> columns);
// A further index; `columns` in order.
void AddIndex(db::TableDef& table, const QString& name, const QStringList& columns, bool unique = false,
              const QList<bool>& descending = {});

// Adders on an existing table (at once; inside the caller's change).
void AddDAOField(db::Connection& database, const QString& table, const QString& field, int daoType);
void AddDAOTextField(db::Connection& database, const QString& table, const QString& field, int size);
void AddTextColumn(db::Connection& database, const QString& table, const QString& column, int size);
// (ADOX types on existing tables: core::AddColumn.)

} // namespace updater
