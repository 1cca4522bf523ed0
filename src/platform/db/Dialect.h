#pragma once
// What differs between the SQL of the two engines, and nothing else: each
// engine answers with its own pieces of text. Nothing here runs a statement;
// the backends run them. Internal to the data layer.
#include "platform/db/Catalog.h"
#include "platform/db/SqlRewrite.h"
#include "platform/db/TableDef.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace db::detail {

class Dialect {
public:
    virtual ~Dialect() = default;
    virtual Engine engine() const = 0;

    // Names, literals, parameters
    virtual QString quote(const QString& name) const = 0;
    QString literal(const QString& text) const; // 'text', quotes doubled
    virtual QString dateLiteral(const QDateTime& at) const = 0;
    virtual QString placeholder(int index) const = 0; // "?" or "$n", from 1
    // The column still holds the value bound at paramIndex, exactly (case
    // and all): the check of an optimistic write.
    virtual QString sameValueTest(const QString& quotedColumn, int paramIndex, ColumnType type) const = 0;

    // Run on every new session (PostgreSQL's settings travel with the
    // connection instead).
    virtual QStringList sessionSetup() const = 0;

    // Transactions and locks
    virtual const char* beginWrite() const = 0;
    // One writer at a time holds the whole database (no row or table locks).
    virtual bool writerHoldsDatabase() const = 0;
    virtual QString rowLockSuffix() const = 0; // appended to a SELECT of rows to lock
    // Holds the (quoted) tables against writers until the transaction ends,
    // waiting at most waitMs.
    virtual QStringList holdTables(const QStringList& quotedTables, int waitMs) const = 0;
    // Locks a number until the transaction ends (one parameter, the key).
    virtual QString keyLock() const = 0;
    // Waits up to waitMs for a lock for the rest of the transaction.
    virtual QString lockWait(int waitMs) const = 0;

    // Types, both ways
    virtual QString columnType(const ColumnDef& column) const = 0;
    // The logical type of a type named by the engine's catalog; width gets
    // a text's declared width where the name carries it.
    virtual ColumnType typeOfName(const QByteArray& name, bool identity, int* width) const = 0;

    // Tables and columns
    QString columnDefinition(const QString& table, const ColumnDef& column) const;
    // What keeps a column's values in shape beside its definition (none on
    // PostgreSQL; on SQLite, money rounded to four places).
    virtual QStringList columnGuards(const QString& table, const ColumnDef& column) const = 0;
    virtual QStringList dropColumnGuards(const QString& table, const QString& column) const = 0;
    QStringList createTable(const TableDef& table) const;
    QStringList addColumn(const QString& table, const ColumnDef& column) const;
    QString dropColumn(const QString& table, const QString& column) const;
    // The check that keeps a Text(n) within n characters ("CONSTRAINT ...
    // CHECK ..."); its name carries the width, read back as the column's.
    QString widthCheck(const ColumnDef& column) const;
    // The column a width check's name speaks of, with the width; empty for
    // the name of any other check.
    static QString widthCheckColumn(const QString& checkName, int* width = nullptr);
    // A column's new declaration: `found` holds the first values of the
    // rows of queries().alterColumn.
    virtual QStringList alterColumn(const CatalogTable& table, const ColumnDef& column, const QStringList& found) const = 0;

    // Indexes and keys
    QStringList createIndex(const QString& table, const IndexDef& index) const; // none for the primary key
    QString dropIndex(const QString& physicalName) const;
    virtual QStringList addPrimaryKey(const QString& table, const IndexDef& index) const = 0;
    virtual QString dropPrimaryKey(const QString& table, const QString& physicalName) const = 0;

    // The catalog's queries, one table per engine; a query the engine needs
    // not is empty.
    struct CatalogQueries {
        // Every table's columns, a row a column, table by table in column
        // order: table key, table name, column key, column name, declared
        // type, not null, identity (the AutoNumber column).
        QString tableColumns;
        // The same for the tables whose names equal the one parameter
        // without regard to ASCII case (it may give more: they are sifted).
        QString tableColumnsOf;
        // These with one parameter, the table's name:
        QString indexNames; // its indexes' physical names
        QString primaryKeyIndex; // the index the catalog flags as its key
        // its indexes' key columns, index by index in key order: index
        // name, unique, primary, column name, descending
        QString indexColumns;
        // its key columns when the key is no index on file (SQLite's rowid):
        // column name, declared type upper case
        QString rowidKey;
        // what a change of a column's declaration must keep or undo
        // (PostgreSQL: the table's width checks; SQLite, which rebuilds the
        // table: its indexes' texts)
        QString alterColumn;
        // The indexes that a dropped column leaves behind, to be dropped
        // first (two parameters: table, column).
        QString columnIndexes;
        // The system's own types: type key, type name (where a column's
        // declared type does not name them).
        QString ownTypes;
        // The width checks: table key, check name (where the declared type
        // does not carry the width).
        QString widthChecks;
        // The same for the tables of one name, as tableColumnsOf.
        QString widthChecksOf;
        // The programs connected, one parameter (the prefix of their names):
        // application name (where no roster file says).
        QString sessions;
    };
    const CatalogQueries& queries() const { return queries_; }

    // The ID counter of a table: moved past the IDs written explicitly (one
    // parameter, the table's name), or set so that the next ID follows the
    // last one handed out or the highest on file (two: the table's name, the
    // last ID).
    virtual QStringList counterPastExplicitIds(const QString& table) const = 0;
    virtual QStringList resetCounter(const QString& table) const = 0;

protected:
    explicit Dialect(CatalogQueries queries) : queries_(std::move(queries)) { }
    QString defaultValue(const Value& value) const;
    virtual int maxIdentifierBytes() const = 0;
    // The AutoNumber column's definition, the table's key.
    virtual QString autoNumberDefinition(const QString& table, const ColumnDef& column) const = 0;
    // What follows a column's type: its collation.
    virtual QString collation(const ColumnDef&) const { return {}; }
    // What keeps a whole number within its type's range where the type
    // itself does not.
    virtual QString rangeCheck(const ColumnDef&) const { return {}; }

private:
    CatalogQueries queries_;
};

const Dialect& dialect(Engine engine);

} // namespace db::detail
