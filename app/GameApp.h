// Runs the game as the command line asks: builds the engine and its subsystems, plays frames until
// the run ends, and reports it.
#pragma once

#include "app/Options.h"

namespace ragride {

// Returns the process exit code.
int runGame(const Options& options);

} // namespace ragride
