#pragma once
// The shapes the steps from 2.6 on share: a check of one column or one
// table (its text, the presence test, the run's backup) and the change that
// makes it with its first values as one transaction. The catalog-era steps
// (to 2.17) stop the run on an error the engine reports; the SQL-text steps
// (from 2.18) report the statement that failed, roll the item back, leave
// the run incomplete and go on.
#include "platform/db/TableDef.h"
#include "schema/Version.h"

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
// statement of the step's own text (an UPDATE, an INSERT) in `statement`
// before it runs it; a statement the engine refuses shows "The following
// SQL Command failed: " with the statement that ran (the layer's DDL for a
// table, column or index the item makes, else the step's text), and the
// item is rolled back: false, the run then incomplete.
using SqlWork = std::function<void(db::Connection&, QString& statement)>;
bool SqlItem(RunContext& run, const SqlWork& work);
void ShowSqlFailed(const QString& statement);

// A SQL-text item with its add message: SqlItem, then (unless told not to)
// the second's pause and the message cleared.
bool SqlAddItem(RunContext& run, const QString& addMessage, const SqlWork& work, bool pauseAndClear = true);

// "Checking for [<table>] table..."; when it is missing, "Adding [<table>]
// table. Please wait..." with the table and its indexes and then `fill` as
// one SQL-text item, without the pause. True when the table was made.
bool SqlTableItem(RunContext& run, const db::TableDef& table, const SqlWork& fill = {});

// What a step of version v makes, as the description has it at v
// (schema::addedAt): a table new at v, with its indexes; a column or an
// index new at v of a table that was there before. A name the description
// does not add at v is a fault of the step (db::DbError).
db::TableDef AddedTable(schema::Version v, const QString& table);
db::ColumnDef AddedColumn(schema::Version v, const QString& table, const QString& column);
db::IndexDef AddedIndex(schema::Version v, const QString& table, const QString& index);

// The rows a new installation gives a table (schema/SeedRows.h), with
// their fixed IDs, written into the table just made in its shape `table`
// (the values of columns it has not yet are left out).
void InsertStandardRows(db::Connection& c, QString& statement, const db::TableDef& table);

// The end of every SQL-text step: what the description adds at v that the
// database still lacks and the step's own items did not make (a table a
// newer recipe dates to v, this program's own indexes), each a SQL-text item
// with its check: "Checking for [<table>] table..." and "Adding [<table>]
// table. Please wait..." (with its indexes and standard rows), "Checking
// for [<table>.<column>] field..." and "Adding [<column>] to [<table>].
// Please wait..." (a settings column gets the value of a new installation's
// row 1), "Checking for [<table>].[<index>] index..." and "Adding [<index>]
// Index to [<table>]. Please wait..."). A table is checked unless the
// step's own item checked it, so that a step of this call alone shows its
// checks on a second run; a column or index the database has already is
// passed over without a check. Nothing is made once an item of the run
// failed (the next run makes it).
void MakeWhatTheVersionAdds(RunContext& run, schema::Version v);

} // namespace updater
