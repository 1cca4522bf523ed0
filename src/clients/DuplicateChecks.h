#pragma once
// The look-ups of the duplicate-client checks: another client with the same
// birthdate, last name, gender and type (or with this first name as its last
// name), or with the same Social Security Number and type; and the message
// that shows the other client and offers the combine.
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace db { class Connection; }

namespace clients {

// The other client as the duplicate message shows it.
struct DuplicateClient {
    int id = 0;
    QString firstName, lastName, addressLine1, city, state;
    QDateTime dateCreated, lastUpdated; // invalid when Null
};

// What the birthdate check compares.
struct BirthdateKey {
    QString type;      // the chosen client type code
    QString name;      // the last name (first query) or the first name (second query)
    QDate birthdate;
    QString gender;
    int excludeId = 0; // the client shown
};

// The first client (by ID) of the type, last name, birthdate and gender. The
// second query passes the typed first name as `name`: a client entered with
// the names exchanged. Throws db::DbError.
std::optional<DuplicateClient> FindBirthdateDuplicate(db::Connection& connection, const BirthdateKey& key);

// The first client (by ID) of the type with that Social Security Number.
// Throws db::DbError.
std::optional<DuplicateClient> FindSSNDuplicate(db::Connection& connection, const QString& ssn, const QString& type,
                                                int excludeId);

// The first lines of the three offers.
inline constexpr char kBirthdateOnFile[] = "That Birthdate is on file for another client of the same last name and gender.";
inline constexpr char kBirthdateOnFileSwapped[] =
    "That Birthdate is on file for another client with this first name as the last name and gender.";
inline constexpr char kSSNOnFile[] = "That Social Security Number is on file for another client.";

// The Yes/No question: the first line, the other client's name, address and
// stamps, then "Combine into that client record?".
QString DuplicateMessage(const QString& firstLine, const DuplicateClient& other);

} // namespace clients
