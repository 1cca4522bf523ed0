// The look-ups and the message of the duplicate-client checks, on both engines.
#include "ClientsTest.h"

#include "clients/DuplicateChecks.h"

namespace {

using db::Value;

// Runs the birthdate and Social Security Number look-ups against inserted client rows, then checks
// the text of the message built from a match. Both look-up tests open their own connection and
// wrap the look-up in a lambda that returns the ID found, or 0 for no match, so expectations
// compare plain IDs. The message test works on a filled struct alone and needs no database.
class DuplicateChecksTest : public clienttest::ClientsTest {};

TEST_P(DuplicateChecksTest, BirthdateDuplicates)
{
    const QDate born(1980, 5, 17);
    const int john = addClient("John", "Smith", "A", {{"Birthdate", Value(born)}, {"Gender", Value("M")}});
    // Differs from the first row in type alone, as Jane below differs in first name and gender. A
    // look-up that ignored type or gender would return one of them.
    addClient("John", "Smith", "J", {{"Birthdate", Value(born)}, {"Gender", Value("M")}});
    addClient("Jane", "Smith", "A", {{"Birthdate", Value(born)}, {"Gender", Value("F")}});
    const int quote = addClient("Ann", "O'Hara", "A", {{"Birthdate", Value(born)}, {"Gender", Value("F'")}});
    const int shown = addClient("Smith", "John", "A", {{"Birthdate", Value(born)}, {"Gender", Value("M")}});

    db::Connection c;
    c.Open(connectionString());
    using clients::BirthdateKey;
    auto find = [&](const char* type, const char* name, const QDate& date, const char* gender, int exclude) {
        const auto d = clients::FindBirthdateDuplicate(
            c, BirthdateKey{QString::fromUtf8(type), QString::fromUtf8(name), date, QString::fromUtf8(gender), exclude});
        return d ? d->id : 0;
    };
    EXPECT_EQ(find("A", "Smith", born, "M", shown), john);
    EXPECT_EQ(find("A", "smith", born, "m", shown), john) << "names compare without regard to case";
    // With john left out, the row in shown still has Smith as its first name and the same type,
    // date and gender. The 0 shows that the key's name is not matched against first names.
    EXPECT_EQ(find("A", "Smith", born, "M", john), 0) << "the client itself is never reported";
    EXPECT_EQ(find("A", "Smith", born.addDays(1), "M", shown), 0);
    // the second query: the first name typed as the other client's last name
    EXPECT_EQ(find("A", "John", born, "M", john), shown);
    // quotes in what was typed are values, not SQL
    EXPECT_EQ(find("A", "O'Hara", born, "F'", 0), quote);

    const auto other = clients::FindBirthdateDuplicate(c, BirthdateKey{"A", "Smith", born, "M", shown});
    ASSERT_TRUE(other);
    EXPECT_EQ(other->firstName, QStringLiteral("John"));
    // The row was inserted without a creation date, which comes back as an invalid QDateTime.
    EXPECT_FALSE(other->dateCreated.isValid());
}

TEST_P(DuplicateChecksTest, SocialSecurityNumberDuplicatesWithinTheType)
{
    const int adult = addClient("John", "Smith", "A", {{"Social Security Number", Value("123456789")}});
    const int young = addClient("Jo", "Smith", "J", {{"Social Security Number", Value("123456789")}});
    db::Connection c;
    c.Open(connectionString());
    auto find = [&](const char* ssn, const char* type, int exclude) {
        const auto d = clients::FindSSNDuplicate(c, QString::fromUtf8(ssn), QString::fromUtf8(type), exclude);
        return d ? d->id : 0;
    };
    EXPECT_EQ(find("123456789", "A", 0), adult);
    EXPECT_EQ(find("123456789", "J", 0), young);
    // The juvenile row still has this number, but its type differs, so nothing is left to report.
    EXPECT_EQ(find("123456789", "A", adult), 0);
    EXPECT_EQ(find("123456780", "A", 0), 0);
}

TEST(DuplicateMessage, NamesTheOtherClientAndOffersTheCombine)
{
    clients::DuplicateClient other;
    other.firstName = QStringLiteral("John");
    other.lastName = QStringLiteral("Smith");
    other.addressLine1 = QStringLiteral("12 Elm St");
    other.city = QStringLiteral("Dayton");
    other.state = QStringLiteral("OH");
    const QString text = clients::DuplicateMessage(QString::fromLatin1(clients::kSSNOnFile), other);
    // The comparison is exact, mixed line breaks included. Both dates are unset, so their labels
    // end in nothing.
    EXPECT_EQ(text, QStringLiteral("That Social Security Number is on file for another client.\r\n     John Smith\r\n"
                                   "     12 Elm St\r\n     Dayton OH\rFirst Created: \rLast Updated: \r\n\n"
                                   "Combine into that client record?"));
}

INSTANTIATE_ENGINE_TESTS(DuplicateChecksTest);

} // namespace
