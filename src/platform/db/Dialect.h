#pragma once
// What differs between the SQL of the two engines, and nothing else: each
// engine answers with its own pieces of text. Nothing here runs a statement;
// the backends run them. Internal to the data layer.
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

    // Types, both ways
    virtual QString columnType(const ColumnDef& column) const = 0;
    // The logical type of a type named by the engine's catalog; width gets
    // a text's declared width where the name carries it.
    virtual ColumnType typeOfName(const QByteArray& name, bool identity, int* width) const = 0;

    // Tables and columns
    virtual QString columnDefinition(const QString& table, const ColumnDef& column) const = 0;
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

    // Indexes and keys
    QStringList createIndex(const QString& table, const IndexDef& index) const; // none for the primary key
    QString dropIndex(const QString& physicalName) const;
    virtual QStringList addPrimaryKey(const QString& table, const IndexDef& index) const = 0;
    virtual QString dropPrimaryKey(const QString& table, const QString& physicalName) const = 0;

    // Catalog queries. Every table's columns, a row a column, table by
    // table in column order: table key, table name, column key, column
    // name, declared type, not null, identity (the AutoNumber column).
    virtual QString tableColumnsQuery() const = 0;
    // These with one parameter: the table's name.
    virtual QString indexNamesQuery() const = 0; // its indexes' physical names
    virtual QString primaryKeyIndexQuery() const = 0; // the index the catalog flags as its key
    // Its indexes' key columns, index by index in key order: index name,
    // unique, primary, column name, descending.
    virtual QString indexColumnsQuery() const = 0;

protected:
    QString defaultValue(const Value& value) const;
    virtual int maxIdentifierBytes() const = 0;
};

const Dialect& dialect(Engine engine);

} // namespace db::detail
