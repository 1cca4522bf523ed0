#pragma once
// A database of every table with one row, ID 1, each column filled to its
// width: what the windows of CV show at their longest.
#include "platform/db/Connection.h"
#include "platform/db/Currency.h"
#include "schema/Schema.h"
#include "support/InsertRow.h"

#include <QDateTime>
#include <QStringList>

namespace apptest {

// Names and texts as long as they get: a long text cut to the column's width.
inline QString filled(int width)
{
    static const QString kText =
        QStringLiteral("Maximiliana Wolfgang-Oppenheimer Brightwater of the Greater Montgomery County Community Service "
                       "Restitution and Alternative Sentencing Programme, Suite 1200, 4455 Northwestern Boulevard Extension ");
    QString out;
    while (out.size() < width)
        out += kText;
    return out.left(width);
}

// One row of every table of a database, ID 1, each column filled to its
// width; the settings record's switches all on, so that every optional
// control shows.
inline void fillDatabase(const QString& cs, schema::Database database)
{
    db::Connection c;
    c.Open(cs);
    c.SetBatchMode(true);
    for (const db::TableDef& t : schema::databaseAt(database, schema::Current))
        c.CreateTable(t);
    for (const db::TableDef& t : schema::databaseAt(database, schema::Current)) {
        QStringList names;
        db::Params values;
        const bool settings = t.name == u"Parameters";
        for (const db::ColumnDef& col : t.columns) {
            db::Value v;
            switch (col.type) {
            case db::ColumnType::AutoNumber:
            case db::ColumnType::Long:
            case db::ColumnType::Integer:
            case db::ColumnType::Byte:
                v = db::Value(1);
                break;
            case db::ColumnType::Single:
            case db::ColumnType::Double:
                v = db::Value(1.5);
                break;
            case db::ColumnType::Currency:
                // balances that agree with the payments: no adjustment to tell
                v = db::Value(
                    *db::Currency::parse(col.name.contains(u"Balance") ? QStringLiteral("0") : QStringLiteral("123456.78")));
                break;
            case db::ColumnType::Text: {
                // a width no Part gives: a user name (at most 20) for the stamps, else 40
                const bool user = col.name.endsWith(u"By") || col.name.endsWith(u"_By")
                                  || col.name.endsWith(u"Name") && col.name.contains(u"User");
                v = db::Value(filled(col.width > 0 ? col.width : user ? 20 : 40));
                break;
            }
            case db::ColumnType::Memo:
                v = db::Value(filled(400));
                break;
            case db::ColumnType::YesNo:
                v = db::Value(settings);
                break;
            case db::ColumnType::DateTime:
                v = db::Value(QDateTime(QDate(2026, 12, 13), QTime(10, 30)));
                break;
            case db::ColumnType::Binary:
                continue;
            }
            names << col.name;
            values.push_back(v);
        }
        c.Execute(testenv::insertStatement(t.name, names), values);
    }
}

} // namespace apptest
