// The address and phone change-log entries.
#include "clients/ChangeLogs.h"

#include "core/GeneralDate.h"

#include <gtest/gtest.h>

namespace {

using clients::Address;
using clients::NewAddressLog;
using clients::NewPhoneLog;
using clients::PhoneContacts;

// Compares the text NewAddressLog and NewPhoneLog build, character by character, with entries
// spelled out here. Both take the old and new contact data plus the log so far, and return an
// optional that stays empty when no entry is due. The shared time and header() supply the opening
// lines, so each test states just the body. Line ends are \r\n throughout, and a new entry goes in
// front of the earlier log.
const QDateTime kWhen(QDate(2026, 3, 4), QTime(14, 5, 6));

// Formats the time with core::GeneralDateText, so the tests do not depend on how that function
// writes a date. The name ANN is fixed here, so calls must pass "ANN" to match.
QString header(const char* reason)
{
    return QStringLiteral("** Change By ANN at ") + core::GeneralDateText(kWhen) + QStringLiteral("\r\nReason: ")
           + QString::fromUtf8(reason) + QStringLiteral("\r\n");
}

TEST(AddressLog, OldAddressInFrontOfTheLogWithEmptyLinesLeftOut)
{
    // The third part, line2, is empty: the expected text runs from "12 Elm St" straight to the
    // city line. The country comes first here but last in the entry.
    const Address old{"United States", "12 Elm St", "", "Dayton", "OH", "45402"};
    Address now = old;
    EXPECT_FALSE(NewAddressLog("ANN", kWhen, "Moved", old, now, QString()).has_value()) << "nothing changed";

    now.city = QStringLiteral("Xenia");
    EXPECT_EQ(NewAddressLog("ANN", kWhen, "Moved", old, now, QString()).value(),
              header("Moved") + QStringLiteral("Old Address was:\r\n12 Elm St\r\nDayton OH 45402\r\nUnited States"));
    EXPECT_EQ(NewAddressLog("ANN", kWhen, "Moved", old, now, QStringLiteral("** earlier entry")).value(),
              header("Moved")
                  + QStringLiteral("Old Address was:\r\n12 Elm St\r\nDayton OH 45402\r\nUnited States\r\n\r\n** earlier entry"));

    // every part counts, compared exactly
    for (QString Address::*part : {&Address::country, &Address::line1, &Address::line2, &Address::city, &Address::state,
                                   &Address::postalCode}) {
        // A fresh copy per pass leaves exactly one part different. With changes piling up, a part
        // that is not compared would go unnoticed.
        Address changed = old;
        changed.*part += QStringLiteral("x");
        EXPECT_TRUE(clients::AddressChanged(old, changed));
    }
    Address caseOnly = old;
    caseOnly.state = QStringLiteral("oh");
    EXPECT_TRUE(clients::AddressChanged(old, caseOnly));
}

TEST(PhoneLog, LinesThatApply)
{
    struct Case {
        const char* what;
        PhoneContacts old, now;
        const char* body; // nullptr: no entry
    };
    PhoneContacts homeOnly;
    homeOnly.homePhone = QStringLiteral("555-1000");
    homeOnly.unlisted = true;
    PhoneContacts homeChanged = homeOnly;
    homeChanged.homePhone = QStringLiteral("555-2000");
    PhoneContacts unlistedCleared = homeOnly;
    unlistedCleared.unlisted = false;
    PhoneContacts withEmployerPhone;
    withEmployerPhone.employerPhone = QStringLiteral("555-3000");
    withEmployerPhone.homePhone = QStringLiteral("555-1000");
    PhoneContacts employerPhoneHomeChanged = withEmployerPhone;
    employerPhoneHomeChanged.homePhone = QStringLiteral("555-4000");
    PhoneContacts newEmployer;
    newEmployer.employer = QStringLiteral("Acme");
    PhoneContacts employer;
    employer.employer = QStringLiteral("Acme");
    PhoneContacts employerChanged;
    employerChanged.employer = QStringLiteral("Bolt");
    PhoneContacts other;
    other.otherPhone = QStringLiteral("555-5000");
    other.otherPhoneDescription = QStringLiteral("Mother");
    PhoneContacts otherChanged = other;
    otherChanged.otherPhoneDescription = QStringLiteral("Sister");

    // The bodies list old values, so empty old contacts give no entry even when an employer is
    // new. In the employer phone case just the home phone changes, yet the unchanged 555-3000 is
    // listed too, with nothing after "Ext:".
    const Case cases[] = {
        {"nothing before, nothing now", {}, {}, nullptr},
        {"a new employer where there was none", {}, newEmployer, nullptr},
        {"unchanged home phone", homeOnly, homeOnly, nullptr},
        {"home phone changed", homeOnly, homeChanged, "\r\nOld Home Phone:555-1000 (Unlisted)"},
        {"only Unlisted cleared", homeOnly, unlistedCleared, "\r\nOld Home Phone:555-1000 (Unlisted)"},
        {"an employer phone always shows", withEmployerPhone, employerPhoneHomeChanged,
         "\r\nOld Employer Phone:555-3000 Ext: \r\nOld Home Phone:555-1000"},
        {"employer changed", employer, employerChanged, "\r\nOld Employer:Acme"},
        {"other phone description changed", other, otherChanged, "\r\nOld Other Phone:555-5000  Description:Mother"},
    };
    for (const Case& c : cases) {
        const auto log = NewPhoneLog("ANN", kWhen, "New job", c.old, c.now, QString());
        if (!c.body) {
            EXPECT_FALSE(log.has_value()) << c.what;
            continue;
        }
        ASSERT_TRUE(log.has_value()) << c.what;
        // The body brings its own leading \r\n, which leaves an empty line under the heading. The
        // closing \r\n\r\n is there even with no earlier log, unlike in an address entry.
        EXPECT_EQ(*log, header("New job") + QStringLiteral("Old phone contact information was:\r\n")
                            + QString::fromUtf8(c.body) + QStringLiteral("\r\n\r\n"))
            << c.what;
    }
}

TEST(PhoneLog, NewEntryInFrontOfTheLog)
{
    PhoneContacts old;
    old.homePhone = QStringLiteral("555-1000");
    // Left empty, so clearing the home phone counts as a change.
    PhoneContacts now;
    const auto log = NewPhoneLog("ANN", kWhen, "Lost phone", old, now, QStringLiteral("** earlier entry"));
    ASSERT_TRUE(log);
    EXPECT_TRUE(log->endsWith(QStringLiteral("Old Home Phone:555-1000\r\n\r\n** earlier entry")));
    EXPECT_TRUE(log->startsWith(header("Lost phone")));
}

} // namespace
