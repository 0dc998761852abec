// ragride --best LEVEL: the best runs kept for a level, printed as JSON, best first: the runs as the
// preferences keep them, each with its place and the replay file's path. It only reads: a missing
// store is not made (a damaged one is moved aside, as the game itself would).
#pragma once

#include "app/Options.h"

namespace ragride {

// Returns the exit code: 0, or 2 when the path cannot hold the preferences (a folder, another
// program's file).
int bestCommand(const Options& options);

} // namespace ragride
