#pragma once
// Evaluates a bound formula tree on one row. Text compares without regard to
// case (ASCII letters, as the databases compare); a comparison with Null is
// false; a Date(y,m,d) literal against a date-time compares calendar days.
#include "platform/report/Definition.h"

#include <QDateTime>
#include <functional>
#include <optional>
#include <vector>

namespace report {

struct EvalEnv {
    const Definition* def = nullptr;
    const std::vector<db::Value>* row = nullptr;   // by the fields' slots; null: every field is Null
    int pageNumber = 0;
    int totalPages = 0;
    QDateTime printTime;
    // Count and Sum over the rows in scope (the element's group, or the report).
    std::function<db::Value(const Node& call)> summary;
};

db::Value evaluate(const Node& n, const EvalEnv& env);
// A condition: Null and false are false.
bool isTrue(const Node& n, const EvalEnv& env);
bool truthOf(const db::Value& v);

// -1, 0 or 1; nullopt when either value is Null. dateOnly compares the
// calendar days of date values.
std::optional<int> compareValues(const db::Value& a, const db::Value& b, bool dateOnly = false);

// Texts compared as the databases do: ASCII letters without regard to case.
int compareText(const QString& a, const QString& b);

} // namespace report
