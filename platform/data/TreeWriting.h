// The work behind TreeWriter (TreeWriter.h), on the JSON library's values: for the data layer's own
// sources.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/data/JsonNode.h"
#include "platform/data/ObjectPath.h"

namespace platform {

class Component;
class SceneObject;

class TreeWriting {
public:
    // The name a template is known by, "" when the object is no template (the link is then left out).
    using TemplateNamer = std::function<std::string(const SceneObject*)>;

    // `tops` are the top-level objects "/" paths start from, as the file will list them.
    explicit TreeWriting(TopObjects tops, TemplateNamer templateName = {});

    Json object(const SceneObject& object) const;
    // {"Type": {fields}}; with `allFields` false only the fields that differ from a fresh component.
    Json component(const Component& component, bool allFields = false) const;
    // One field value as the file writes it.
    Json value(const FieldType& type, const void* field, const SceneObject& holder) const;

    // The text of a written file as a person would lay it out: short lists and records (vectors,
    // colours, one-line components) stay on one line, long ones open up one item a line.
    static std::string text(const Json& written);

    // Links from the top ("/Level/Stick[1]") rather than relative to their holder, for readers that
    // look at one object at a time, such as state dumps.
    void setAbsoluteLinks(bool on) { absoluteLinks_ = on; }

private:
    Json operationCall(const void* field, const SceneObject& holder) const;
    std::string linkPath(const SceneObject& holder, const SceneObject& target) const;

    TopObjects tops_;
    TemplateNamer templateName_;
    bool absoluteLinks_ = false;
};

} // namespace platform
