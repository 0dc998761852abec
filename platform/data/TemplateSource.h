// Where the templates a data file places or links to come from: the template library, which reads
// each template file the first time something needs it.
#pragma once

#include <string>
#include <string_view>

namespace platform {

class SceneObject;

class TemplateSource {
public:
    virtual ~TemplateSource() = default;
    // A finished template to copy, or nullptr with the reason in `why` (missing, broken, a cycle).
    virtual const SceneObject* forPlacement(std::string_view name, std::string& why) = 0;
    // A template a field links to. It may still be in the making, as when a template links to itself.
    virtual SceneObject* forLink(std::string_view name, std::string& why) = 0;
};

} // namespace platform
