// ragride --best LEVEL: the best runs kept for a level, printed as JSON, best first: the runs as the
// preferences keep them, each with its place and the replay file's path. It only reads.
#pragma once

#include "app/Options.h"

namespace ragride {

// Returns the exit code: 0, or 1 when the preferences cannot be read.
int bestCommand(const Options& options);

} // namespace ragride
