// Fee payments ([Payments Received]): two per case on average, after the
// case's registration, with receipt numbers in order; those of the last
// weeks not posted yet.
#include "generator/Office.h"
#include "generator/RowParts.h"

namespace benchgen {

using namespace detail;
using db::Value;

TableRows Office::payments() const
{
    TableRows t;
    t.table = QStringLiteral("Payments Received");
    t.columns = QStringList{"ID", "Case ID", "Client ID", "Payment Date", "Payment Amount", "Description", "Receipt Number",
                            "When Posted", "Posted By", "Date Created", "Created By", "Type_ID"};
    t.count = size_.payments;
    // The row function keeps its own copy, so it stays usable after the Office that made it is
    // gone.
    const Office office = *this;
    t.row = [office](qint64 i) {
        // The draws below share one stream, so adding or moving one changes the later values of
        // the row.
        Rng r(office.seed(), PaymentStream, std::uint64_t(i));
        const qint64 caseIndex = r.below(office.size().cases);
        const CaseFacts f = office.caseFacts(caseIndex);
        // A late registration plus up to 300 days can pass the end of the window; windowDay pulls
        // such a payment back to the last day, 2024-12-31.
        const QDate paid = windowDay(f.registered.addDays(r.between(0, 300)).toJulianDay() - windowStart().toJulianDay());
        const QString staff = staffName(r);
        const QDateTime stamp = at(paid, int(r.between(8, 16)), int(r.below(60)));
        db::Params p;
        p.reserve(12);
        p.push_back(Value(i + 1));
        p.push_back(Value(caseIndex + 1));
        p.push_back(Value(f.clientId));
        p.push_back(day(paid));
        // About one payment in ten is an odd amount from 0.01 to 99.99; a cent is 100 units, hence
        // the factor. The rest run from 5.00 to 150.00.
        p.push_back(Value(r.chance(10) ? db::Currency::fromUnits(r.between(1, 9999) * 100) : money(r, 5, 150)));
        p.push_back(Value(r.chance(90) ? "Fee Payment" : "Partial Payment"));
        p.push_back(Value(i + 100001));
        // Recent means day 3653 - 45 = 3608 or later, which is 2024-11-17 onwards.
        const bool recent = paid >= windowDay(WindowDays - UnpostedDays);
        p.push_back(recent ? Value() : Value(stamp.addSecs(3600)));
        p.push_back(recent ? Value() : Value(staff));
        p.push_back(Value(stamp));
        p.push_back(Value(staff));
        p.push_back(Value(r.between(1, PaymentTypeCount)));
        return p;
    };
    return t;
}

} // namespace benchgen
