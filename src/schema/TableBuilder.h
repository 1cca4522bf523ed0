#pragma once
// A terse way for the table files to write a TableSpec: columns and indexes
// are appended in canonical order, each tagged with the version set by the
// last since(); dropped() and widened() apply to the item appended last.
#include "schema/SchemaTypes.h"

#include <QStringList>

namespace schema::detail {

class TableBuilder {
public:
    TableBuilder(Database db, const QString& name, Version added = Base);

    // Columns and indexes appended from here on belong to version v.
    TableBuilder& since(Version v);

    // The AutoNumber key "ID" and its index "PrimaryKey".
    TableBuilder& id();
    TableBuilder& text(const QString& name, int width = 0);
    TableBuilder& memo(const QString& name);
    TableBuilder& longInt(const QString& name);
    TableBuilder& integer(const QString& name);
    TableBuilder& single(const QString& name);
    TableBuilder& currency(const QString& name);
    TableBuilder& yesNo(const QString& name);     // NOT NULL, default false
    TableBuilder& dateTime(const QString& name);
    TableBuilder& binary(const QString& name);
    // `Date Created`, `Created By`, `Last Updated`, `Updated By`.
    TableBuilder& audit(int textWidth = 0);
    // `Address Line 1`, `Address Line 2`, `City`, `State`, `Postal Code`,
    // `Country ID`.
    TableBuilder& address();
    // An agency's hours of a year: `Hours Assigned`, `Hours Completed`, and
    // from 2.17 on `Minutes_Assigned`, `Minutes_Completed`, `Time_Assigned`,
    // `Time_Completed`.
    TableBuilder& hourTotals();

    // Gives the last column a default value.
    TableBuilder& withDefault(const db::Value& v);
    // The last column's width from version v on (a rebuild or an alter).
    TableBuilder& widened(Version v, int width);

    // A non-unique index; descending marks columns sorted downwards.
    TableBuilder& index(const QString& name, const QStringList& columns, const QList<bool>& descending = {});
    // A unique index, as the early steps make their date indexes: each ends
    // with ID, so being unique never refuses a row.
    TableBuilder& uniqueIndex(const QString& name, const QStringList& columns);

    // An index of the port's own (see IndexSpec::own), of the version set
    // by the last since().
    TableBuilder& ownIndex(const QString& name, const QStringList& columns);

    // The last appended column, or index when that came last, is dropped at v.
    TableBuilder& dropped(Version v);

    TableSpec build() const { return t_; }
    operator TableSpec() const { return t_; }

private:
    TableBuilder& column(const QString& name, db::ColumnType type, int width = 0);

    TableSpec t_;
    Version current_;
    bool lastWasIndex_ = false;
};

} // namespace schema::detail
