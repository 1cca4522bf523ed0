/*
 * Defines the natural keys of the figure tables in two forms: folded strings for comparing in
 * memory, and queries that find the row in the database. Both forms have to agree on what makes
 * two rows the same, so a change to one key's parts belongs in its folded text and its query
 * alike.
 */
#include "posting/KeyLookups.h"

#include "platform/db/Connection.h"

namespace posting {

QString FoldedText(const QString& text)
{
    QString folded = text;
    // Only A to Z are lowered; accented capitals stay as they are.
    for (QChar& c : folded)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return folded;
}

QString ReceiptUser(const db::Value& createdBy)
{
    return createdBy.isNullOrEmpty() ? QStringLiteral("Unknown") : createdBy.toString();
}

DailyReceiptKey DailyReceiptKey::forPayment(const db::Value& paymentDate, const db::Value& caseType, const db::Value& createdBy)
{
    return {paymentDate.toDateTime(), caseType, ReceiptUser(createdBy)};
}

QString DailyReceiptKey::folded() const
{
    // a Null type and a type of any text differ: the marker cannot be a type
    const QString type = caseType.isNull() ? QStringLiteral("\x01") : u'=' + FoldedText(caseType.toString());
    // The separators keep neighbouring parts from running together. The "=" before a type keeps an
    // empty type ("=") apart from a Null one.
    return db::formatDateTime(date) + u'\x02' + type + u'\x02' + FoldedText(user);
}

std::optional<QString> AgencyHoursKey::folded() const
{
    // A Null type has no key, in line with the query below, which finds no row for it.
    if (caseType.isNull())
        return std::nullopt;
    return QString::number(agencyId) + u'\x02' + FoldedText(caseType.toString()) + u'\x02' + QString::number(year);
}

std::optional<qint64> FindDailyReceipt(db::Connection& connection, const DailyReceiptKey& key)
{
    db::Params params{db::Value(key.date)};
    QString sql = QStringLiteral("SELECT TOP 1 ID FROM [Daily Receipts] WHERE [Date] = ? AND ");
    // In SQL "= NULL" matches no row, so a Null type needs its own condition. The parameters must
    // follow the placeholders: date, type if there is one, user.
    if (key.caseType.isNull()) {
        sql += QStringLiteral("[Payment Type] IS NULL");
    } else {
        sql += QStringLiteral("[Payment Type] = ?");
        params.emplace_back(key.caseType.toString());
    }
    sql += QStringLiteral(" AND [User] = ? ORDER BY ID");
    params.emplace_back(key.user);
    const db::Value id = connection.QueryValue(sql, params);
    if (id.isNull())
        return std::nullopt;
    return id.toLong();
}

std::optional<qint64> FindAgencyHoursSummary(db::Connection& connection, const AgencyHoursKey& key)
{
    if (key.caseType.isNull())
        return std::nullopt;
    // Should several rows share the key, the lowest ID is the one found, so repeated lookups
    // settle on the same row.
    const db::Value id = connection.QueryValue(
        QStringLiteral("SELECT TOP 1 ID FROM [Agency Hours Summary] WHERE [Agency ID] = ? AND Type = ? AND [Year] = ? ORDER BY ID"),
        {db::Value(key.agencyId), db::Value(key.caseType.toString()), db::Value(key.year)});
    if (id.isNull())
        return std::nullopt;
    return id.toLong();
}

} // namespace posting
