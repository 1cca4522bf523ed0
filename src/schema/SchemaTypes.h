#pragma once
// The description of one table with its history: every column and index
// carries the version that adds it and, where an upgrade step removes or
// reshapes it, the version that does so.
#include "platform/db/TableDef.h"
#include "schema/Database.h"
#include "schema/Version.h"

#include <QList>
#include <QString>
#include <optional>

namespace schema {

// A column's type and width from a version on (a step that rebuilds or alters it).
struct ColumnChange {
    Version since;
    db::ColumnType type = db::ColumnType::Text;
    int width = 0;
};

struct ColumnSpec {
    db::ColumnDef def;             // the shape the column is created with
    Version added = Base;
    std::optional<Version> dropped;
    QList<ColumnChange> changes;   // later shapes, oldest first

    bool existsAt(Version v) const { return added <= v && (!dropped || v < *dropped); }
    // The column's shape at v (meaningful while it exists then).
    db::ColumnDef shapeAt(Version v) const;
};

struct IndexSpec {
    db::IndexDef def;              // logical (per-table) name and columns
    Version added = Base;
    std::optional<Version> dropped;
    // The port's own: an index no upgrade step of the system makes (the
    // searches of this program need it). It is dated with the version whose
    // step makes it (2.23 for the first ones), as every other item; the
    // data-structure check expects it and makes it where it is missing.
    bool own = false;

    bool existsAt(Version v) const { return added <= v && (!dropped || v < *dropped); }
};

struct TableSpec {
    QString name;                  // canonical spelling, without brackets
    Database database = Database::Main;
    Version added = Base;
    QList<ColumnSpec> columns;     // canonical order: ID, base columns, then by step
    QList<IndexSpec> indexes;

    bool existsAt(Version v) const { return added <= v; }
    // Lookups without regard to case; null when absent.
    const ColumnSpec* column(QStringView name) const;
    const IndexSpec* index(QStringView name) const;
};

} // namespace schema
