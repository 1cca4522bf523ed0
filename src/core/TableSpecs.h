#pragma once
// The specs of a table maintained through a plain list and detail window
// (the reference tables, the code tables): the values of its list window
// (queries, grid columns, the removal) and of its detail window (record
// queries, lock, claim, stamps, captions, defaults, lookup lists and the
// typing rules of its boxes). TableListWindow and TableDetailWindow run the
// steps with these values; a window class only lays out its controls, binds
// them by column and adds what its table does beyond the pattern through
// the hooks below.
#include "core/DetailWindowBase.h"
#include "core/RowRemoval.h"
#include "platform/db/Value.h"
#include "platform/ui/RecordsetTableModel.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>

namespace db {
class Recordset;
}

namespace core {

// `orderBy`'s keys ("[Sort Name], ID") with their Nulls where the system
// sorts them on either engine: first, last where descending.
inline QString nullsFirst(const QString& orderBy)
{
    QStringList keys = orderBy.split(u',');
    for (QString& key : keys) {
        key = key.trimmed();
        key += key.endsWith(QLatin1String(" DESC"), Qt::CaseInsensitive) ? QStringLiteral(" NULLS LAST")
                                                                         : QStringLiteral(" NULLS FIRST");
    }
    return keys.join(QStringLiteral(", "));
}

// The list window.
struct TableListSpec {
    QString caption; // the window's caption
    QString gridName; // the grid's control name ("CourtGrid")
    QString controlName; // the list control's name ("adoJurisdictions")
    QString emptySql; // the list query finding no row (ID = -1)
    QString listSql; // the list query
    // With "Active Only" checked (the box is checked when the window
    // opens); empty: the window has no filter box.
    QString activeSql;
    QString activeBoxName = QStringLiteral("chkActive");
    // The filter as the option buttons "Show All" (optAll) and "Active Only"
    // (optActive, chosen when the window opens) instead of the check box.
    bool filterOptions = false;
    bool closeButton = true; // false: the window closes through its title bar
    bool escapeCloses = true; // Close is the cancel button (Esc presses it)
    // Insert, Space and a double-click read the list again right after the
    // detail window was asked to open (also when it was refused).
    bool refreshAfterOpening = false;
    QList<ui::GridColumn> columns;
    core::RemoveSteps removal;
    QSize size{720, 420}; // the first size, which is also the smallest

    // The list of all of `table`'s rows (`table` as the SQL writes it,
    // "[Court Charges]") ordered by `orderBy` (its Nulls first), under
    // `caption`, in the grid `gridName` over the list control `controlName`.
    static TableListSpec ofTable(const QString& caption, const QString& gridName, const QString& controlName,
                                 const QString& table, const QString& orderBy)
    {
        TableListSpec s;
        s.caption = caption;
        s.gridName = gridName;
        s.controlName = controlName;
        s.emptySql = QStringLiteral("SELECT * FROM %1 WHERE [ID] = -1").arg(table);
        s.listSql = QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, nullsFirst(orderBy));
        return s;
    }
};

// A list that a combo box of the detail window draws from.
struct LookupList {
    QString column; // the row's column the combo box edits
    QString controlName; // "adoTypes"
    bool systemDatabase = false;
    QString emptySql; // finds no row (ID = -1)
    QString sql; // the whole list
    db::Params params;
    QString listField; // shown
    QString boundColumn; // stored
};

// The address boxes of a detail window: leaving the postal code looks the
// city and state up (while the system database was found), the county list
// follows the country and state, and an empty country box takes the default
// country when it gets the focus. Columns of the row, the county unbound.
struct AddressRules {
    QString country;
    QString postalCode;
    QString city;
    QString state;
    QString county;
    // Leaving the postal code looks up whenever the city is empty, an empty
    // code too (a country chosen), and then moves on to this box (by column)
    // instead of the county.
    bool lookUpWhileCityEmpty = false;
    QString focusAfterLookUp;
    bool defaultCountryOnFocus = true;
    bool hideCountryWithoutSystemFolder = true;
};

// The detail window.
struct TableDetailSpec {
    QString lockTable; // the record lock's table name
    QString emptySql; // the record query finding no row (ID = -1)
    QString recordSql; // the row ("?" is DataID)
    QString claimField;
    core::DetailWindowBase::StampColumns stamps;
    QString addCaption; // the caption in add mode
    std::function<QString(db::Recordset& row)> caption; // the caption of a row
    // A caption of the row's `field` between `before` and `after`
    // ("Detail for " + Description).
    static std::function<QString(db::Recordset& row)> captionOf(const QString& before, const QString& field,
                                                                const QString& after = {});
    // The same caption whatever the row ("Office Location Detail").
    static std::function<QString(db::Recordset& row)> fixedCaption(const QString& caption);
    // The new row's values when add mode writes it.
    std::function<void(db::Recordset& row)> addDefaults;
    // A row not found when opened; unset: "Internal Error: Unable to re-read
    // record #...".
    std::function<void(std::int32_t id)> missing;
    QList<LookupList> lookups;
    // Boxes (by column) whose words get capital initials while typed.
    QStringList properCase;
    // Leaving `from` with `to` empty, and OK with `to` empty, fill `to` with
    // `from` in capitals (a sort name).
    struct Derived {
        QString from;
        QString to;
    };
    std::optional<Derived> sortName;
    std::optional<AddressRules> address;

    // The spec of `table`'s rows by ID (`table` as the SQL writes it,
    // "[Court Charges]"; the lock names it without the brackets), claimed by
    // `claimField`, with `stamps`.
    static TableDetailSpec ofTable(const QString& table, const QString& claimField, core::DetailWindowBase::StampColumns stamps)
    {
        TableDetailSpec s;
        s.lockTable = QString(table).remove(u'[').remove(u']');
        s.emptySql = QStringLiteral("SELECT * FROM %1 WHERE [ID] = -1").arg(table);
        s.recordSql = QStringLiteral("SELECT * FROM %1 WHERE [ID] = ?").arg(table);
        s.claimField = claimField;
        s.stamps = stamps;
        return s;
    }
};

} // namespace core
