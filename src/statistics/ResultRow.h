#pragma once
// The columns of a result's row read by name, and the look-ups and forms of
// numbers and dates that the parts of the Case Detail Report share.
#include "platform/db/Connection.h"

#include <QDate>
#include <QString>

namespace statistics {

// "05-Mar-07" with the workstation's month names ("Medium Date").
QString MediumDate(const QDate& date);
// An amount in the workstation's currency format ("Currency").
QString CurrencyText(db::Currency amount);
// Hours in "#,##0.00".
QString HoursText(double hours);
// The first column of the first row of a look-up by ID, or Null.
db::Value LookUpValue(db::Connection& connection, const QString& sql, qint64 id);

struct ResultRow {
    const db::ResultTable& t;
    size_t i = 0;
    db::Value operator[](const char* column) const
    {
        const int at = t.columnIndex(QString::fromLatin1(column));
        return at < 0 ? db::Value() : t.rows[i][size_t(at)];
    }
    QString text(const char* column) const { return (*this)[column].toString(); }
    // Null or empty
    bool missing(const char* column) const { return (*this)[column].isNullOrEmpty(); }
    bool isNull(const char* column) const { return (*this)[column].isNull(); }
    // "Medium Date", or empty for Null
    QString date(const char* column) const
    {
        const db::Value v = (*this)[column];
        return v.isNull() ? QString() : MediumDate(v.toDate());
    }
};

} // namespace statistics
