// Cases: each belongs to a client and points to the reference rows; about
// 2.5 per client. The older ones are mostly completed and paid.
#include "generator/Office.h"
#include "generator/RowParts.h"
#include "generator/Words.h"

namespace benchgen {

using namespace detail;
using db::Value;

namespace {

// The first draws of a case's stream; the case row goes on drawing after them.
CaseFacts drawFacts(Rng& r, const OfficeSize& size)
{
    CaseFacts f;
    // The order of these draws is fixed: caseFacts and the row function both repeat them, and a
    // change shifts everything drawn later for the case.
    f.clientId = r.between(1, size.clients);
    f.registered = windowDay(r.below(WindowDays));
    // Whole multiples of 8, from 8 to 200 hours.
    f.hoursAssigned = int(r.between(1, 25)) * 8;
    // Only cases registered more than 180 days before the window's end can be completed. As
    // completion comes at most 180 days after registration, its date stays inside the window.
    f.completed = f.registered.daysTo(windowDay(WindowDays)) > 180 && r.chance(85);
    return f;
}

} // namespace

// Uses a stream of its own, so asking for it does not move the case's other draws. A case that
// owes nothing gets the default, empty value.
CaseRestitution Office::caseRestitution(qint64 caseIndex) const
{
    if (!CaseRestitution::owed(caseIndex))
        return {};
    Rng r(seed_, CaseRestitutionStream, std::uint64_t(caseIndex));
    // From 50 to 2,000 in steps of 5; Scale turns whole amounts into the currency's units.
    return {db::Currency::fromUnits(r.between(10, 400) * 5 * db::Currency::Scale)};
}

// Gives the facts without building the row: the same seed, stream and index make the same first
// draws, so they agree with what the Cases table holds.
CaseFacts Office::caseFacts(qint64 caseIndex) const
{
    Rng r(seed_, CaseStream, std::uint64_t(caseIndex));
    return drawFacts(r, size_);
}

TableRows Office::cases() const
{
    TableRows t;
    t.table = QStringLiteral("Cases");
    t.columns = QStringList{"ID", "People ID", "Case Type", "Court Charge", "Referred By", "Completion Code", "Docket Number",
                            "File Number", "Hours Assigned", "Jail Time", "Interviewer", "Notes", "Total Fee",
                            "Fee Balance Due", "Date Referred", "Registration Date", "Assigned Completion", "Date Completed",
                            "Date Created", "Created By", "Next Scheduled Visit", "Sentencing Type ID",
                            "Probation_Officer_ID", "Classification_ID", "Office_Location_ID", "Total Restitution",
                            "Restitution Balance Due"};
    t.count = size_.cases;
    // The row function keeps a copy, as it may be called after this object is gone; capturing the
    // pointer would leave it dangling.
    const Office office = *this;
    t.row = [seed = seed_, size = size_, office](qint64 i) {
        Rng r(seed, CaseStream, std::uint64_t(i));
        const CaseFacts f = drawFacts(r, size);
        const QDate referred = f.registered.addDays(-r.between(1, 30));
        const QDate due = f.registered.addDays(r.between(60, 365));
        // Drawn for open cases too, but stored only for completed ones.
        const QDate done = f.registered.addDays(r.between(30, 180));
        const db::Currency fee = db::Currency::fromUnits(r.between(5, 100) * 5 * db::Currency::Scale);
        // A completed case is paid up. Otherwise 0 to 100 percent of the fee is left, cut down to
        // a multiple of 100 units by the integer divisions: a product of 46,250 becomes 462, then
        // 4, then 400.
        const db::Currency balance = f.completed ? db::Currency() : db::Currency::fromUnits(fee.units() * r.below(101) / 100 / 100 * 100);
        // Drawn once because the interviewer is also the one who created the case.
        const QString staff = staffName(r);
        db::Params p;
        p.reserve(27);
        p.push_back(Value(i + 1));
        p.push_back(Value(f.clientId));
        p.push_back(Value(caseTypeCode(int(r.below(CaseTypeCount)))));
        p.push_back(Value(r.between(1, CourtChargeCount)));
        p.push_back(Value(r.between(1, JurisdictionCount)));
        // Completion code and completion date are both null while the case is open; the next visit
        // further down is the opposite and is null once it is completed.
        p.push_back(f.completed ? Value(r.between(1, CompletionCodeCount)) : Value());
        p.push_back(Value(QStringLiteral("%1-CR-%2").arg(referred.year()).arg(digits(r, 6))));
        // Always the ID plus 1,000, so case 1 has file number 1001.
        p.push_back(Value(i + 1001));
        p.push_back(Value(f.hoursAssigned));
        p.push_back(Value(r.chance(10) ? int(r.between(1, 30)) : 0));
        p.push_back(Value(staff));
        p.push_back(r.chance(20) ? Value(r.pick(words::notes())) : Value());
        p.push_back(Value(fee));
        p.push_back(Value(balance));
        p.push_back(day(referred));
        p.push_back(day(f.registered));
        p.push_back(day(due));
        p.push_back(f.completed ? day(done) : Value());
        p.push_back(Value(at(f.registered, int(r.between(8, 16)), int(r.below(60)))));
        p.push_back(Value(staff));
        p.push_back(f.completed ? Value() : Value(at(f.registered.addDays(r.between(7, 60)), int(r.between(8, 16)))));
        p.push_back(Value(r.between(1, SentencingTypeCount)));
        p.push_back(r.chance(70) ? Value(r.between(1, ProbationOfficerCount)) : Value());
        p.push_back(Value(1));
        p.push_back(Value(1));
        // restitution owed, its balance left at the total (posting with clearing sets it)
        const db::Currency restitution = office.caseRestitution(i).total;
        p.push_back(Value(restitution));
        p.push_back(Value(restitution));
        return p;
    };
    return t;
}

} // namespace benchgen
