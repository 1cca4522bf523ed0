#pragma once
// What a live database holds: its tables and columns with their canonical
// spelling and types. Read from the engine's own catalog when a connection
// first needs it and kept per database until DDL through the layer changes it.
#include "platform/db/TableDef.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>

namespace db {

struct CatalogColumn {
    QString name;          // canonical spelling
    ColumnType type = ColumnType::Text;
    int width = 0;
    bool nullable = true;
};

struct CatalogTable {
    QString name;          // canonical spelling
    QList<CatalogColumn> columns;
    const CatalogColumn* column(QStringView name) const; // without regard to case
};

class Catalog {
public:
    void addTable(CatalogTable t);
    void clear();
    // Puts `found` (tables whose names fold to the key of `name`, read again
    // from the engine) in place of the kept ones of that name; none drops them.
    void replaceTables(QStringView name, QList<CatalogTable> found);

    // Lookups compare names without regard to case (ASCII folding).
    const CatalogTable* table(QStringView name) const;
    const CatalogColumn* column(QStringView table, QStringView column) const;
    // The canonical spelling of a table name or of a column name of any table.
    std::optional<QString> canonicalName(QStringView identifier) const;
    bool isTable(QStringView identifier) const { return table(identifier) != nullptr; }
    bool isColumn(QStringView identifier) const;
    // True when every table that has a column of this name holds text (Text or Memo) in it.
    bool isTextColumn(QStringView column) const;
    QStringList tableNames() const;

    static QString key(QStringView name); // the folded lookup key
    // Names equal without regard to (ASCII) letter case, without copies.
    static bool sameName(QStringView a, QStringView b);

private:
    QHash<QString, CatalogTable> tables_;       // by key
    QStringList order_; // table keys as added
    QHash<QString, QString> canonical_;         // table or column key -> spelling
    QHash<QString, int> textColumns_;           // column key -> 1 text everywhere, 0 mixed
};

} // namespace db
