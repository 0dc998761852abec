// A readable list of every component type a file may name, with its fields and operations, for
// `ragride --list-types`: what a level author needs open beside the file being written.
#pragma once

#include <string>

namespace platform {

class ComponentRegistry;

std::string listTypes(const ComponentRegistry& registry);

} // namespace platform
