// Clients: names from the word lists, birthdates, social security numbers,
// addresses and phones; a few archived or deceased.
#include "generator/Office.h"
#include "generator/RowParts.h"
#include "generator/Words.h"

namespace benchgen {

using namespace detail;
using db::Value;

// Like the other tables, a column list with a function that makes row i from its own stream, so a
// client can be made again alone and in any order.
TableRows Office::clients() const
{
    TableRows t;
    t.table = QStringLiteral("Clients");
    // The 23 values below follow this order.
    t.columns = QStringList{"ID", "Type", "Last Name", "First Name", "Middle_Name", "Gender", "Birthdate",
                            "Social Security Number", "Address Line 1", "Address Line 2", "City", "State", "Postal Code",
                            "County", "Home Phone Number", "Ethnicity_ID", "Notes", "Archived", "Deceased",
                            "Date Created", "Created By", "Last Updated", "Updated By"};
    t.count = size_.clients;
    t.row = [seed = seed_](qint64 i) {
        Rng r(seed, ClientStream, std::uint64_t(i));
        const QStringList city = QString::fromUtf8(r.pick(words::cities())).split(u'|');
        const QDate created = windowDay(r.below(WindowDays));
        // Up to 399 days after creation, which can pass the end of the window; the date is cut
        // back to that end where it is stored.
        const QDate updated = created.addDays(r.below(400));
        const bool juvenile = r.chance(15);
        // The age is counted back from the creation date in years of 365 days: a juvenile is 4,380
        // to 6,205 days old, an adult 6,570 to 25,550. Without leap days, the youngest adults are
        // a few days short of 18.
        const QDate born = created.addDays(-(juvenile ? r.between(12 * 365, 17 * 365) : r.between(18 * 365, 70 * 365)));
        db::Params p;
        p.reserve(23);
        p.push_back(Value(i + 1));
        // Taken from the same draw as the birthdate, so type and age agree.
        p.push_back(Value(clientTypeCode(juvenile ? 1 : 0)));
        p.push_back(Value(r.pick(words::lastNames())));
        p.push_back(Value(r.pick(words::firstNames())));
        p.push_back(r.chance(60) ? Value(r.pick(words::firstNames())) : Value());
        p.push_back(Value(r.chance(50) ? "M" : "F"));
        p.push_back(day(born));
        // Three in a hundred have no number. The others are drawn freely, so nothing here keeps
        // two clients from sharing one.
        p.push_back(r.chance(3) ? Value() : Value(QStringLiteral("%1-%2-%3").arg(r.between(100, 899)).arg(digits(r, 2)).arg(digits(r, 4))));
        p.push_back(Value(QStringLiteral("%1 %2").arg(r.between(1, 9999)).arg(QString::fromUtf8(r.pick(words::streets())))));
        p.push_back(r.chance(10) ? Value(QStringLiteral("Apt %1").arg(r.between(1, 40))) : Value());
        p.push_back(Value(city[0]));
        p.push_back(Value("OH"));
        p.push_back(Value(city[2] + digits(r, 2)));
        p.push_back(Value(city[1]));
        p.push_back(Value(phoneNumber(r)));
        p.push_back(Value(r.between(1, EthnicityCount)));
        p.push_back(r.chance(10) ? Value(r.pick(words::notes())) : Value());
        p.push_back(Value(r.chance(5)));
        // One client in a thousand on average, finer than the whole percents of chance.
        p.push_back(Value(r.below(1000) == 0));
        p.push_back(Value(at(created, int(r.between(8, 16)), int(r.below(60)))));
        p.push_back(Value(staffName(r)));
        // The earlier of the two dates: with creation 10 days before the window's end and an
        // update 300 days later, the end itself is stored.
        p.push_back(Value(at(std::min(updated, windowDay(WindowDays)), int(r.between(8, 16)), int(r.below(60)))));
        p.push_back(Value(staffName(r)));
        return p;
    };
    return t;
}

} // namespace benchgen
