#pragma once
// The row work of posting on a raw engine, for comparison: the same chunks
// of 500 items in one transaction each, the same set-based statements and
// batches, the same key maps, without the data layer (no rewrite, no
// per-statement savepoints, no conversion to the layer's values) and
// without the per-item safety net (the raw side never fails an item).
#include "RawDb.h"

namespace benchposting {

struct RawCounts {
    qint64 processed = 0;
    qint64 posted = 0;
};

RawCounts rawProcessPayments(RawDb& db, int startYear, int endYear, const QByteArray& user);
RawCounts rawProcessRestitution(RawDb& db, int startYear, int endYear, const QByteArray& user);
RawCounts rawProcessWorkSchedules(RawDb& db, int startYear, int endYear, const QByteArray& user);
void rawClearPayments(RawDb& db);
void rawClearRestitution(RawDb& db);
void rawClearWorkSchedules(RawDb& db);
// The clean-up's three queries (the generated office has nothing to delete).
void rawCleanUp(RawDb& db);

} // namespace benchposting
