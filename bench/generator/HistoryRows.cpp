// Client criminal history: prior offences, about one for every other client,
// each on a court charge of the reference list.
#include "generator/Office.h"
#include "generator/RowParts.h"

namespace benchgen {

using namespace detail;
using db::Value;

TableRows Office::criminalHistory() const
{
    TableRows t;
    t.table = QStringLiteral("Client Criminal History");
    t.columns = QStringList{"ID", "Client ID", "Court Charge ID", "Date", "Date Created", "Created By"};
    t.count = size_.criminalHistory;
    t.row = [seed = seed_, clients = size_.clients](qint64 i) {
        Rng r(seed, HistoryStream, std::uint64_t(i));
        const QDate when = windowDay(r.below(WindowDays));
        return db::Params{Value(i + 1), Value(r.between(1, clients)), Value(r.between(1, CourtChargeCount)), day(when),
                          Value(at(when, 9)), Value(staffName(r))};
    };
    return t;
}

} // namespace benchgen
