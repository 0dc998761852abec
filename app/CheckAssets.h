// `ragride --check-assets`: reads every data file and lists every problem, for people editing
// levels by hand and for CI.
#pragma once

#include "app/Options.h"

namespace ragride {

// Returns the exit code: 0 when there is no problem, 1 otherwise.
int checkAssetsCommand(const Options& options);
// `ragride --list-types`: every component type with its fields and operations.
int listTypesCommand();

} // namespace ragride
