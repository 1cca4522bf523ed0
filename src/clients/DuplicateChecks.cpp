/*
 * Looks for one other client that matches the record being entered, and words the question that
 * offers to combine the two. The two look-ups differ only in their condition and values and pass
 * these to first(), which runs the query and copies the row found into a DuplicateClient. An empty
 * result means no match; a database error is left to pass to the caller.
 */
#include "clients/DuplicateChecks.h"

#include "core/GeneralDate.h"
#include "platform/db/Connection.h"
#include "platform/db/NamedRow.h"

namespace clients {

namespace {

const QString kColumns = QStringLiteral(
    "SELECT ID, [First Name], [Last Name], [Address Line 1], City, State, [Date Created], [Last Updated] FROM Clients ");

std::optional<DuplicateClient> first(db::Connection& connection, const QString& where, const db::Params& params)
{
    // Ordered by ID so that the lowest of several matches is taken, the same one each time.
    const db::ResultTable t = connection.Query(kColumns + where + QStringLiteral(" ORDER BY ID"), params);
    const auto found = db::FirstNamedRow(t);
    if (!found)
        return std::nullopt;
    const db::NamedRow& r = *found;
    // Keeps Null as an invalid QDateTime instead of converting it.
    const auto when = [&](const char16_t* column) { return r[column].isNull() ? QDateTime() : r[column].toDateTime(); };
    DuplicateClient c;
    c.id = r[u"ID"].toInt();
    c.firstName = r[u"First Name"].toString();
    c.lastName = r[u"Last Name"].toString();
    c.addressLine1 = r[u"Address Line 1"].toString();
    c.city = r[u"City"].toString();
    c.state = r[u"State"].toString();
    c.dateCreated = when(u"Date Created");
    c.lastUpdated = when(u"Last Updated");
    return c;
}

} // namespace

std::optional<DuplicateClient> FindBirthdateDuplicate(db::Connection& connection, const BirthdateKey& key)
{
    // The values must stand in the order of the placeholders. For Jo Smith the second query passes
    // Jo as the name, so a client with last name Jo matches; the first name on file is not
    // compared.
    return first(connection,
                 QStringLiteral("WHERE [Type] = ? AND [Last Name] = ? AND [Birthdate] = ? AND [Gender] = ? AND [ID] <> ?"),
                 {db::Value(key.type), db::Value(key.name), db::Value(key.birthdate), db::Value(key.gender),
                  db::Value(key.excludeId)});
}

std::optional<DuplicateClient> FindSSNDuplicate(db::Connection& connection, const QString& ssn, const QString& type,
                                                int excludeId)
{
    return first(connection, QStringLiteral("WHERE [Social Security Number] = ? AND [Type] = ? AND [ID] <> ?"),
                 {db::Value(ssn), db::Value(type), db::Value(excludeId)});
}

QString DuplicateMessage(const QString& firstLine, const DuplicateClient& other)
{
    const QString indent(5, u' ');
    return firstLine + QStringLiteral("\r\n") + indent + other.firstName + u' ' + other.lastName + QStringLiteral("\r\n")
           + indent + other.addressLine1 + QStringLiteral("\r\n") + indent + other.city + u' ' + other.state + u'\r'
           + QStringLiteral("First Created: ") + core::GeneralDateText(other.dateCreated) + u'\r'
           + QStringLiteral("Last Updated: ") + core::GeneralDateText(other.lastUpdated) + QStringLiteral("\r\n\n")
           + QStringLiteral("Combine into that client record?");
}

} // namespace clients
