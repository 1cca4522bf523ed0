/*
 * Works out how many rows each big table gets at a scale and lists the tables in the order they
 * are to be written.
 */
#include "generator/Office.h"

#include <cmath>

namespace benchgen {

OfficeSize OfficeSize::scaled(double scale)
{
    const OfficeSize full;
    auto times = [scale](qint64 n) { return std::max<qint64>(1, qint64(std::llround(double(n) * scale))); };
    // Positional, so the order must match the fields of OfficeSize. At scale 0.01 agencies come to
    // 10; at 0.0001 they round to 0 and become 1.
    return OfficeSize{times(full.clients),       times(full.cases),    times(full.agencies),
                      times(full.workSchedules), times(full.payments), times(full.restitutionPayments),
                      times(full.criminalHistory)};
}

Office::Office(quint64 seed, double scale) : seed_(seed), size_(OfficeSize::scaled(scale)) {}

QList<TableRows> Office::tables() const
{
    QList<TableRows> all = referenceTables();
    all << agencies() << clients() << cases() << workSchedules() << payments() << restitutionPayments()
        << criminalHistory();
    return all;
}

} // namespace benchgen
