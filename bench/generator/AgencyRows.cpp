// Agencies: where the work is done; named after their town and kind.
#include "generator/Office.h"
#include "generator/RowParts.h"
#include "generator/Words.h"

namespace benchgen {

using namespace detail;
using db::Value;

// Describes the table and hands back a function that makes any one row on demand. Row i draws from
// a stream fixed by seed and index, so it comes out the same whatever rows were made before it.
TableRows Office::agencies() const
{
    TableRows t;
    t.table = QStringLiteral("Agencies");
    // The values below are pushed in exactly this order, 29 of them; a column added here needs its
    // value at the same place.
    t.columns = QStringList{"ID", "Name", "Sort Name", "Address Line 1", "City", "State", "Postal Code", "County",
                            "Phone Number", "Contact Name", "Visit Date", "Males_Accepted", "Females_Accepted",
                            "Adults_Accepted", "Juveniles_Accepted", "No_Sex_Offenders", "No_Violent_Offenders",
                            "On_Bus_Route", "Inactive", "Open_On_Monday", "Open_On_Tuesday", "Open_On_Wednesday",
                            "Open_On_Thursday", "Open_On_Friday", "Open_On_Saturday", "Date Created", "Created By",
                            "No_Drug_Offenders", "No_Theft_Offenders"};
    t.count = size_.agencies;
    // The seed is captured by value, so the function does not depend on this Office staying alive.
    t.row = [seed = seed_](qint64 i) {
        Rng r(seed, AgencyStream, std::uint64_t(i));
        // Each entry holds town, county and the start of the postal code, parted by bars; two
        // drawn digits complete the code.
        const QStringList city = QString::fromUtf8(r.pick(words::cities())).split(u'|');
        // The number is the row's ID, which keeps names unique even when town and kind repeat.
        const QString name = city[0] + u' ' + QString::fromUtf8(r.pick(words::agencyKinds())) + QStringLiteral(" #")
                             + QString::number(i + 1);
        db::Params p;
        p.reserve(29);
        p.push_back(Value(i + 1));
        p.push_back(Value(name));
        p.push_back(Value(name.toUpper()));
        p.push_back(Value(QStringLiteral("%1 %2").arg(r.between(1, 9999)).arg(QString::fromUtf8(r.pick(words::streets())))));
        p.push_back(Value(city[0]));
        p.push_back(Value("OH"));
        p.push_back(Value(city[2] + digits(r, 2)));
        p.push_back(Value(city[1]));
        p.push_back(Value(phoneNumber(r)));
        p.push_back(Value(QString::fromUtf8(r.pick(words::firstNames())) + u' ' + QString::fromUtf8(r.pick(words::lastNames()))));
        p.push_back(r.chance(60) ? day(windowDay(r.below(WindowDays))) : Value());
        p.push_back(Value(r.chance(95)));
        p.push_back(Value(r.chance(95)));
        p.push_back(Value(r.chance(97)));
        p.push_back(Value(r.chance(40)));
        // offender exclusions, per thousand agencies: sex 10, violent 15 (and
        // below drug 15, theft 10)
        p.push_back(Value(r.below(1000) < 10));
        p.push_back(Value(r.below(1000) < 15));
        p.push_back(Value(r.chance(60)));
        p.push_back(Value(r.chance(5)));
        // Monday to Saturday in column order: days 0 to 4 are open with a chance of 90 percent,
        // day 5, the Saturday, with 30.
        for (int day = 0; day < 6; ++day)
            p.push_back(Value(day < 5 ? r.chance(90) : r.chance(30)));
        // Drawn from the first half of the window only, so agencies exist early in the office's
        // history.
        p.push_back(Value(at(windowDay(r.below(WindowDays / 2)), 10)));
        p.push_back(Value(staffName(r)));
        p.push_back(Value(r.below(1000) < 15));
        p.push_back(Value(r.below(1000) < 10));
        return p;
    };
    return t;
}

} // namespace benchgen
