#pragma once
// The case window opened on a case of the office (made and activated; shown
// and painted), against the raw engine running the statements the opening
// ran on one warm connection, with the round trips and connections each
// opening took.
#include "support/BenchMain.h"
#include "support/WindowOpening.h"

#include <vector>

namespace casebench {

void measureCaseWindow(const benchsupport::EngineDatabase& d, benchsupport::Raw& raw, int runs,
                       std::vector<benchsupport::OpeningFigure>& out);

} // namespace casebench
