// Writes scene objects in the data-file format that TreeReader reads: fields that differ from the
// type's defaults, links as paths, templates by name. Reading what was written gives the same tree,
// which makes it the tool for saving made-in-game content and for checking the format itself.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/data/JsonDocument.h"
#include "platform/data/ObjectPath.h"

namespace platform {

class Component;
class SceneObject;

class TreeWriter {
public:
    // The name a template is known by, "" when the object is no template (the link is then left out).
    using TemplateNamer = std::function<std::string(const SceneObject*)>;

    // `tops` are the top-level objects "/" paths start from, as the file will list them.
    explicit TreeWriter(TopObjects tops, TemplateNamer templateName = {});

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
