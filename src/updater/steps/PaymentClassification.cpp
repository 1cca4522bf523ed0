/*
 * Turns the free-text descriptions of [Payments Received] into payment types. ClassifyPayments
 * walks the table in pages by ID, asks ClassifyPayment about each row and writes a page's answers
 * back as one batch. A matched row loses its text, so a second pass would read it as Null and make
 * it type 6: rows are to be classified once.
 */
#include "updater/steps/PaymentClassification.h"

#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"

#include <vector>

namespace updater {

namespace {

struct TypeList {
    int typeId;
    std::initializer_list<const char*> entries;
};

// Entries are compared with tidied, upper-cased text, so a new one must be in capitals with single
// blanks inside.
const TypeList kLists[] = {
    {1,
     {"CASH",  "PAID CASH", "PD CASH", "CASH PAYMENT", "CASH PMT", "CAASH", "CASHQ", "CASHQQ", "CACH",  "CSH",  "CAH", "CASSH",
      "CAWSH", "CAS",       "CASN",    "CASJ",         "CASJH",    "CADH",  "CASDH", "CASGH",  "C ASH", "ACSH", "ASH", "CASG"}},
    {2, {"M/O", "M/ O", "MONEY ORDER", "MONEY ORDRE", "M O", "MO", "M. O.", "M.O.", "M.O"}},
    {3, {"CASHIER CHECK", "CASHIERS CHECK", "CASHIER'S CHECK", "CASHIER'S CK", "C/C"}},
    {4, {"BANK CHECK", "B/C"}},
};

// Blanks (only the blank character) cut at both ends, runs inside made one.
QString tidy(const QString& text)
{
    qsizetype start = 0, end = text.size();
    while (start < end && text[start] == u' ')
        ++start;
    while (end > start && text[end - 1] == u' ')
        --end;
    QString out;
    out.reserve(end - start);
    // A blank is kept only when the last character kept is not one: "M   O" becomes "M O".
    for (qsizetype i = start; i < end; ++i)
        if (text[i] != u' ' || out.isEmpty() || out.back() != u' ')
            out += text[i];
    return out;
}

constexpr int kBatch = 2000;

} // namespace

PaymentClass ClassifyPayment(const db::Value& description)
{
    if (description.isNull())
        return {6, db::Value()};
    const QString tidied = tidy(description.toString());
    const QString upper = tidied.toUpper();
    for (const TypeList& list : kLists)
        for (const char* entry : list.entries)
            if (upper == QLatin1String(entry))
                return {list.typeId, db::Value()};
    return {6, db::Value(tidied)};
}

qint64 ClassifyPayments(db::Connection& c)
{
    qint64 done = 0;
    // Below 0, so that an ID of 0 is read too.
    qint64 after = -1;
    for (;;) {
        const db::ResultTable page =
            c.Query(QStringLiteral("SELECT TOP %1 ID, Description FROM [Payments Received] WHERE ID > ? ORDER BY ID").arg(kBatch),
                    {db::Value(after)});
        if (page.rows.empty())
            return done;
        std::vector<db::Params> updates;
        updates.reserve(page.rows.size());
        const db::Column id(page, u"ID"), description(page, u"Description");
        for (const auto& r : page.rows) {
            const PaymentClass k = ClassifyPayment(description(r));
            updates.push_back({db::Value(k.typeId), k.description, id(r)});
            // The page is in ID order, so this ends as its highest ID and the next page starts
            // behind it: 4500 rows make pages of 2000, 2000 and 500, then an empty one that ends
            // the loop.
            after = id(r).toLong();
        }
        c.ExecuteBatch(QStringLiteral("UPDATE [Payments Received] SET Type_ID = ?, Description = ? WHERE ID = ?"), updates);
        done += qint64(page.rows.size());
    }
}

} // namespace updater
