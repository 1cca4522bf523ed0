#pragma once
// The case window opened on a case of the office (made and activated; shown
// and painted), against the raw engine reading the same record on one open
// connection (the opening's other statements are not listed yet), with the
// connections each opening started.
#include "support/BenchMain.h"
#include "support/WindowOpening.h"

#include <vector>

namespace casebench {

void measureCaseWindow(const benchsupport::EngineDatabase& d, benchsupport::Raw& raw, int runs,
                       std::vector<benchsupport::OpeningFigure>& out);

} // namespace casebench
