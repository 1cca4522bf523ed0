#pragma once
// Which prepared PostgreSQL texts may keep one plan for all their values.
// Sessions plan every run for its values (plan_cache_mode =
// force_custom_plan): a plan made without the values of a key range reads
// whole tables. A text whose every parameter is only compared for equality
// ("= $1", "<> $2", or one of a list of keys: "ID" IN ($2, $3)) has no such
// range; outside a transaction it runs with the server's own choice (auto),
// which keeps one plan once that costs no more than planning each run.
#include <QByteArray>

namespace db::detail {

// True when the text has parameters and each "$n" follows "=" or "<>" (or
// "!=") or is in a list of parameters alone that "ID" (the table's key, also
// "T"."ID") is IN, not under NOT; quoted strings and names are skipped.
bool genericPlanFits(const QByteArray& text);

// True for an UPDATE or DELETE of one row by its key (its WHERE, at the top
// level, begins with "ID" = $n), also as a checked write's "WITH ... AS (",
// whose every other "$n" follows "=", "<>", "!=" or "IS NOT DISTINCT FROM":
// every plan of it reads the row by its key, whatever the values, so one
// plan made once serves every run.
bool keyedWriteFits(const QByteArray& text);

} // namespace db::detail
