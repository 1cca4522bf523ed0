#pragma once
// The client window opened on a client of the office (made and activated;
// shown and painted), against the raw engines running the statements the
// opening ran, each on one warm connection, with the round trips and
// connections each opening took.
#include "support/BenchMain.h"
#include "support/WindowOpening.h"

#include <vector>

namespace benchcs {

// `system` runs the statements of the system database (countries, counties).
void measureClientWindow(const benchsupport::EngineDatabase& d, benchsupport::Raw& raw, benchsupport::Raw& system, int runs,
                         std::vector<benchsupport::OpeningFigure>& out);

} // namespace benchcs
