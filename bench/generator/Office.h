#pragma once
// The rows of a large office, made from a seed. Each row is a function of the
// seed, its table and its index, so the same seed and scale always give the
// same database, and any row can be made again on its own (the benchmarks
// insert the very rows the generator writes).
#include "platform/db/Value.h"

#include <QDate>
#include <QList>
#include <QStringList>
#include <functional>

namespace benchgen {

// Rows of the big tables; scale 1 is a large office.
struct OfficeSize {
    qint64 clients = 100000;
    qint64 cases = 250000;
    qint64 agencies = 1000;
    qint64 workSchedules = 1000000;
    qint64 payments = 500000;
    qint64 restitutionPayments = 100000;
    qint64 criminalHistory = 60000;

    // Each count times scale, at least 1.
    static OfficeSize scaled(double scale);
    qint64 total() const
    {
        return clients + cases + agencies + workSchedules + payments + restitutionPayments + criminalHistory;
    }
};

// The rows of one table: the columns ("ID" first) and row i (0-based; its ID is i + 1).
struct TableRows {
    QString table;
    QStringList columns;
    qint64 count = 0;
    std::function<db::Params(qint64 index)> row;
};

// What the rows that hang on a case need to know of it.
struct CaseFacts {
    qint64 clientId = 0;
    QDate registered;
    int hoursAssigned = 0;
    bool completed = false;
};

// The restitution a case was ordered to pay: every fourth case has some.
struct CaseRestitution {
    db::Currency total;          // 0 for a case without restitution
    static constexpr qint64 Every = 4;
    static bool owed(qint64 caseIndex) { return caseIndex % Every == 0; }
};

class Office {
public:
    explicit Office(quint64 seed = 1, double scale = 1.0);

    quint64 seed() const { return seed_; }
    const OfficeSize& size() const { return size_; }

    // The code and reference rows the big tables point to (case types, client
    // types, court charges, jurisdictions, completion codes, ...); the rows of
    // a new installation (ethnicities, payment types, ...) are not among them.
    QList<TableRows> referenceTables() const;
    TableRows agencies() const;
    TableRows clients() const;
    TableRows cases() const;
    TableRows workSchedules() const;
    TableRows payments() const;
    TableRows restitutionPayments() const;
    TableRows criminalHistory() const;
    // Every table, in writing order.
    QList<TableRows> tables() const;

    CaseFacts caseFacts(qint64 caseIndex) const;
    CaseRestitution caseRestitution(qint64 caseIndex) const;

private:
    quint64 seed_;
    OfficeSize size_;
};

} // namespace benchgen
