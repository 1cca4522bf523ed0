// Restitution payments ([Restitution Received]): on the cases that owe
// restitution, after the case's registration; those of the last weeks not
// posted yet.
#include "generator/Office.h"
#include "generator/RowParts.h"

#include <algorithm>

namespace benchgen {

using namespace detail;
using db::Value;

TableRows Office::restitutionPayments() const
{
    TableRows t;
    t.table = QStringLiteral("Restitution Received");
    t.columns = QStringList{"ID", "Client ID", "Case ID", "Date Received", "Amount Received", "Description", "When Posted",
                            "Posted By", "Date Created", "Created By"};
    t.count = size_.restitutionPayments;
    const Office office = *this;
    t.row = [office](qint64 i) {
        Rng r(office.seed(), RestitutionStream, std::uint64_t(i));
        // Counts the cases whose index is a multiple of four, rounding up: 10 cases give 13 / 4 =
        // 3, for the indexes 0, 4 and 8. The floor of 1 is there because below() needs a positive
        // bound.
        const qint64 owing = std::max<qint64>(1, (office.size().cases + CaseRestitution::Every - 1) / CaseRestitution::Every);
        // Multiplying back gives an index for which CaseRestitution::owed is true.
        const qint64 caseIndex = r.below(owing) * CaseRestitution::Every;
        const CaseFacts f = office.caseFacts(caseIndex);
        // Taking the day number from the window's start lets windowDay clamp a payment that would
        // fall after the window.
        const QDate received = windowDay(f.registered.addDays(r.between(0, 400)).toJulianDay() - windowStart().toJulianDay());
        const QString staff = staffName(r);
        const QDateTime stamp = at(received, int(r.between(8, 16)), int(r.below(60)));
        // A recent payment gets an empty value for both the posting time and the poster; an older
        // one is posted an hour after its creation stamp.
        const bool recent = received >= windowDay(WindowDays - UnpostedDays);
        db::Params p;
        p.reserve(10);
        p.push_back(Value(i + 1));
        p.push_back(Value(f.clientId));
        p.push_back(Value(caseIndex + 1));
        p.push_back(day(received));
        p.push_back(Value(money(r, 5, 200)));
        p.push_back(Value("Restitution Payment"));
        p.push_back(recent ? Value() : Value(stamp.addSecs(3600)));
        p.push_back(recent ? Value() : Value(staff));
        p.push_back(Value(stamp));
        p.push_back(Value(staff));
        return p;
    };
    return t;
}

} // namespace benchgen
