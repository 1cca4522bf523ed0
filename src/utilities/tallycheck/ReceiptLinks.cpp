/*
 * Reads receipts in groups and settles for each whether the payment it points to exists.
 * ReadReceipts pages by ID: the caller hands in the last ID it has seen and gets the rows after
 * it. CheckLinks collects the payment IDs of a group, has onFile fetch those that exist, and
 * returns one LinkCheck per receipt in the order given, so that callers can pair the two lists by
 * index. LinkErrorText and ReceiptNote turn the outcome into log text.
 */
#include "utilities/tallycheck/ReceiptLinks.h"

#include "core/GeneralDate.h"
#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"
#include "utilities/tallycheck/HeldRows.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace tallycheck {

namespace {

// The IDs of `table` among `ids` that are on file, with the value of the
// column `further` when one is named.
QHash<qint64, db::Value> onFile(db::Connection& c, const QString& table, const QString& further, const QSet<qint64>& ids)
{
    // An empty set returns before the query is built, since InIds needs at least one ID.
    QHash<qint64, db::Value> found;
    if (ids.isEmpty())
        return found;
    // A QSet has no dependable order; sorting binds the same IDs in the same order each time.
    std::vector<qint64> list(ids.begin(), ids.end());
    std::sort(list.begin(), list.end());
    db::Params params;
    const QString in = InIds(list, params);
    // The column is bracketed here because its name may hold a space, as Payment Date does; the
    // table name must come already bracketed.
    const QString columns = further.isEmpty() ? QStringLiteral("ID") : QStringLiteral("ID, [") + further + u']';
    const db::ResultTable rows = c.Query(
        QStringLiteral("SELECT ") + columns + QStringLiteral(" FROM ") + table + QStringLiteral(" WHERE ID ") + in, params);
    const db::Column id(rows, u"ID");
    // The column is resolved once for all rows. Without one, each ID found maps to an empty value,
    // and only its presence in the hash means anything.
    const std::optional<db::Column> value = further.isEmpty() ? std::nullopt : std::optional(db::Column(rows, further));
    for (const auto& row : rows.rows)
        found.insert(id(row).toLong(), value ? (*value)(row) : db::Value());
    return found;
}

} // namespace

std::vector<Receipt> ReadReceipts(db::Connection& connection, bool dated, qint64 after, int limit)
{
    // Paging by ID stays right while receipts are being dated between reads: a row that drops out
    // of the NULL set does not shift the others, as it would with a row offset. The limit and the
    // NULL test are put into the text, the ID is bound.
    const db::ResultTable rows = connection.Query(
        QStringLiteral("SELECT TOP %1 ID, [Receipt Number], [Fee Payment ID], [Restitution Payment ID], [Date Printed], "
                       "[Created By] FROM Receipts WHERE Receipt_Date IS %2 AND ID > ? ORDER BY ID")
            .arg(limit)
            .arg(dated ? QStringLiteral("NOT NULL") : QStringLiteral("NULL")),
        {db::Value(after)});
    return db::MapRows(rows, [](const db::NamedRow& row) {
        return Receipt{row[u"ID"].toLong(),
                       row[u"Receipt Number"],
                       row[u"Fee Payment ID"].toLong(),
                       row[u"Restitution Payment ID"].toLong(),
                       row[u"Date Printed"],
                       row[u"Created By"]};
    });
}

std::vector<LinkCheck> CheckLinks(db::Connection& connection, const std::vector<Receipt>& receipts)
{
    // Sets, so that a payment shared by several receipts is asked for once.
    QSet<qint64> fees, restitutions;
    for (const Receipt& r : receipts) {
        if (r.fee != 0)
            fees.insert(r.fee);
        else if (r.restitution != 0)
            restitutions.insert(r.restitution);
    }
    const QHash<qint64, db::Value> payments =
        onFile(connection, QStringLiteral("[Payments Received]"), QStringLiteral("Payment Date"), fees);
    const QHash<qint64, db::Value> restitution =
        onFile(connection, QStringLiteral("[Restitution Received]"), QString(), restitutions);
    std::vector<LinkCheck> checks;
    checks.reserve(receipts.size());
    for (const Receipt& r : receipts) {
        // Starts as Found, and the branches change that only on a failure. A receipt with fee 12
        // and restitution 7 is judged by 12 alone: if 12 is not on file it is an UnknownPayment,
        // even if 7 exists.
        LinkCheck check;
        if (r.fee == 0 && r.restitution == 0) {
            check.link = Link::NoLink;
        } else if (r.fee != 0) {
            const auto it = payments.constFind(r.fee);
            if (it == payments.constEnd())
                check.link = Link::UnknownPayment;
            else
                check.paymentDate = *it;
        } else if (!restitution.contains(r.restitution)) {
            // A restitution payment that is on file leaves the check as Found with an empty
            // paymentDate, so such a receipt gets no date from it.
            check.link = Link::UnknownRestitution;
        }
        checks.push_back(check);
    }
    return checks;
}

QString LinkErrorText(const Receipt& r, Link link)
{
    switch (link) {
    case Link::NoLink:
        // Names the receipt by its number, while the other two texts give the row's ID.
        return QStringLiteral("Receipt number ") + r.number.toString()
               + QStringLiteral(" found that has no payment or restitution tie-in.");
    case Link::UnknownPayment:
        return QStringLiteral("Receipt #") + QString::number(r.id) + QStringLiteral(" linked to unknown payment #")
               + QString::number(r.fee);
    case Link::UnknownRestitution:
        return QStringLiteral("Receipt #") + QString::number(r.id) + QStringLiteral(" linked to unknown restituion #")
               + QString::number(r.restitution);
    case Link::Found:
        break;
    }
    return {};
}

QString ReceiptNote(const Receipt& r)
{
    const QString printed = r.printed.isNull() ? QStringLiteral("(Never)") : core::GeneralDateText(r.printed.toDateTime());
    return QStringLiteral("Last Printed: ") + printed + QStringLiteral(", Created by: ") + r.createdBy.toString();
}

} // namespace tallycheck
