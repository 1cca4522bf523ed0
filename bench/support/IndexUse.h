#pragma once
// Which statements the engine reads through an index: each statement's plan
// asked of the raw engine and summed up in one line on stderr.
#include "support/RawQueries.h"

#include <QString>

#include <vector>

namespace benchsupport {

// "index", "whole table: <the plan's words>" or "no table" for each
// statement (BEGIN, COMMIT and the like are left out). `file` tells the
// engine: SQLite when true.
void printIndexUse(Raw& raw, bool file, const std::vector<RawStatement>& statements);

} // namespace benchsupport
