#pragma once
// The desktop's own opener on a desktop where no program takes a file: a
// stand-in xdg-open first on the PATH starts and then ends with "no method
// available", as xdg-open does there. A test's recording opener is taken
// away (set it again afterwards); the PATH goes back with the object.
#include "support/StandInProgram.h"

namespace testenv {

class NoOpener {
public:
    NoOpener();

private:
    StandInProgram opener_;
};

} // namespace testenv
