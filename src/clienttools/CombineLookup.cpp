/*
 * Turns typed text into a client ID, and a client ID into the lines that describe the client. The
 * lookup reads one row through the caller's connection and lays it out in fixed slots, passing the
 * stored number through the formatter. Parsing and formatting work on text alone, and nothing is
 * kept between calls.
 */
#include "clienttools/CombineLookup.h"

#include "core/GeneralDate.h"
#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"

namespace clienttools {

std::optional<int> ParseClientId(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // isDigit alone would also accept digits of other scripts, hence the ASCII limit. A sign is
    // refused too, so "-5" gives nothing.
    for (QChar c : t)
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    bool ok = false;
    const qint64 v = t.toLongLong(&ok);
    // The limit is tested before the narrowing to int, which could not hold 2147483648.
    if (!ok || v > 2147483647LL)
        return std::nullopt;
    return int(v);
}

QString FormatSsn(const QString& stored)
{
    for (QChar c : stored)
        if (!c.isDigit())
            return stored;
    // the digits fill the placeholders from the right; the dashes stay
    static const QString pattern = QStringLiteral("###-##-####");
    QString out;
    // "123456789" becomes "123-45-6789". With ten digits, "0123456789", the one left over goes in
    // front: "0123-45-6789". Fewer digits leave the dashes standing, so "1234" gives "--1234".
    int next = int(stored.size()) - 1;
    for (int i = int(pattern.size()) - 1; i >= 0; --i) {
        if (pattern[i] == u'#') {
            if (next >= 0)
                out.prepend(stored[next--]);
        } else {
            out.prepend(pattern[i]);
        }
    }
    return stored.left(next + 1) + out;
}

bool ClientOnFile(db::Connection& connection, int clientId)
{
    return connection.QueryValue(QStringLiteral("SELECT COUNT(*) FROM [Clients] WHERE [ID] = ?"), {db::Value(clientId)}).toLong()
           > 0;
}

std::array<QString, 6> CombineDisplayLines(db::Connection& connection, int clientId)
{
    std::array<QString, 6> lines;
    const db::ResultTable t =
        connection.Query(QStringLiteral("SELECT [First Name], [Last Name], [Address Line 1], [Address Line 2], [City], [State], "
                                        "[Postal Code], [Birthdate], [Social Security Number] FROM [Clients] WHERE [ID] = ?"),
                         {db::Value(clientId)});
    const auto found = db::FirstNamedRow(t);
    if (!found) {
        lines[0] = QStringLiteral("ID not on File");
        return lines;
    }
    const db::NamedRow& row = *found;
    const auto text = [&](const char16_t* column) { return row[column].toString(); };
    lines[0] = text(u"First Name") + u' ' + text(u"Last Name");
    // An empty address line takes no slot, so the city moves up. It lands on slot 3 at the latest,
    // which keeps 4 and 5 free for the fixed lines.
    size_t next = 1;
    for (const char16_t* column : {u"Address Line 1", u"Address Line 2"})
        if (!text(column).isEmpty())
            lines[next++] = text(column);
    if (!text(u"City").isEmpty())
        lines[next] = text(u"City") + u' ' + text(u"State") + u' ' + text(u"Postal Code");
    if (!row[u"Birthdate"].isNull())
        lines[4] = QStringLiteral("DOB: ") + core::ShortDateText(row[u"Birthdate"].toDate());
    if (!row[u"Social Security Number"].isNull())
        lines[5] = QStringLiteral("SSN: ") + FormatSsn(text(u"Social Security Number"));
    return lines;
}

} // namespace clienttools
