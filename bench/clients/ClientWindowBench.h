#pragma once
// The client window opened on a client of the office (made and activated;
// shown and painted), against the raw engine reading the same record on one
// open connection (the opening's other statements are not listed yet), with
// the connections each opening started.
#include "support/BenchMain.h"
#include "support/WindowOpening.h"

#include <vector>

namespace benchcs {

// `system` runs the statements of the system database (countries, counties).
void measureClientWindow(const benchsupport::EngineDatabase& d, benchsupport::Raw& raw, benchsupport::Raw& system, int runs,
                         std::vector<benchsupport::OpeningFigure>& out);

} // namespace benchcs
