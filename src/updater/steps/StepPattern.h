#pragma once
// The shapes the steps from 2.6 on share: a check of one column or one
// table (its text, the presence test, the run's backup) and the change that
// makes it with its first values as one transaction. The catalog-era steps
// (to 2.17) stop the run on an error the engine reports; the SQL-text steps
// (from 2.18) report the statement that failed, roll the item back, leave
// the run incomplete and go on.
#include "platform/db/TableDef.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace db {
class Connection;
class DbError;
} // namespace db

namespace updater {

class RunContext;

// "Checking for [<table>].[<column>] field..." and "Adding [<column>] to
// [<table>]. Please wait...".
QString CheckFieldText(const QString& table, const QString& column);
QString AddFieldText(const QString& table, const QString& column);

// A column of an ADOX type (text takes its width), as the adders make it.
db::ColumnDef AdoColumn(const QString& name, int adoType, int width = 0);

// ADOX types the steps name.
enum AdoType : int {
    adSmallInt = 2,
    adInteger = 3,
    adSingle = 4,
    adDate = 7,
    adBoolean = 11,
    adDBTimeStamp = 135,
    adVarWChar = 202,
    adLongVarWChar = 203,
};

// True when the column is to be added now (missing, backup taken); the
// check text goes on lblStatus first unless it is empty.
bool ColumnToAdd(RunContext& run, const QString& checkText, const QString& table, const QString& column);
bool TableToAdd(RunContext& run, const QString& checkText, const QString& table);

// The catalog adder: the add message, the column with `fill` as one change,
// the pause and the message cleared.
void AddColumnItem(RunContext& run, const QString& table, const db::ColumnDef& column,
                   const std::function<void(db::Connection&)>& fill = {});
// The check and the adder of one column.
void CheckColumnItem(RunContext& run, const QString& table, const db::ColumnDef& column,
                     const std::function<void(db::Connection&)>& fill = {});

// The catalog table creation: the message, the table with its indexes as
// one change (busy retried each second, the box at every tenth failure),
// the pause and the message cleared.
void CreateTableItem(RunContext& run, const QString& message, const db::TableDef& table);

// One item of a SQL-text step, one transaction. `work` names each
// statement (as the step's text gives it) in `statement` before it runs
// it; a statement the engine refuses shows "The following SQL Command
// failed: " with it, and the item is rolled back: false, the run then
// incomplete.
using SqlWork = std::function<void(db::Connection&, QString& statement)>;
bool SqlItem(RunContext& run, const SqlWork& work);
void ShowSqlFailed(const QString& statement);

// A SQL-text item with its add message: SqlItem, then (unless told not to)
// the second's pause and the message cleared.
bool SqlAddItem(RunContext& run, const QString& addMessage, const SqlWork& work, bool pauseAndClear = true);

// An index a SQL-text step names: its name, the text of its CREATE INDEX
// and its columns in order.
struct SqlIndex {
    const char* name;
    const char* text;
    QStringList columns;
};
// Creates the index on the table, its text named in `statement`.
void CreateSqlIndex(db::Connection& c, QString& statement, const QString& table, const SqlIndex& index);
// "Checking for [<table>] table..."; when it is missing, "Adding [<table>]
// table. Please wait..." with the table (createText its CREATE TABLE), its
// indexes and then `fill` as one SQL-text item, without the pause. True
// when the table was made.
bool SqlTableItem(RunContext& run, const db::TableDef& table, const QString& createText, const QList<SqlIndex>& indexes,
                  const SqlWork& fill = {});

// A table with the columns ID, Description, Notes, Created_By, Date_Created,
// Updated_By, Last_Updated, the text of its CREATE TABLE, and its standard
// rows 1, 2, ... in order, created by "System" now.
db::TableDef StandardListTable(const QString& name);
QString StandardListCreateText(const QString& name);
void AddStandardRows(db::Connection& c, QString& statement, const QString& table, const QStringList& descriptions);

// The table's shape without its further indexes (CREATE TABLE alone).
db::TableDef WithoutIndexes(db::TableDef table);

} // namespace updater
