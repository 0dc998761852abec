// Writes scene objects in the data-file format that TreeReader reads: fields that differ from the
// type's defaults, links as paths, templates by name. Reading what was written gives the same tree,
// which makes it the tool for saving made-in-game content and for checking the format itself.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/data/Json.h"
#include "platform/data/ObjectPath.h"

namespace platform {

class Component;
class SceneObject;
class TreeWriting;
struct FieldType;

class TreeWriter {
public:
    // The name a template is known by, "" when the object is no template (the link is then left out).
    using TemplateNamer = std::function<std::string(const SceneObject*)>;

    // `tops` are the top-level objects "/" paths start from, as the file will list them.
    explicit TreeWriter(TopObjects tops, TemplateNamer templateName = {});
    ~TreeWriter();
    TreeWriter(const TreeWriter&) = delete;
    TreeWriter& operator=(const TreeWriter&) = delete;

    JsonValue object(const SceneObject& object) const;
    // {"Type": {fields}}; with `allFields` false only the fields that differ from a fresh component.
    JsonValue component(const Component& component, bool allFields = false) const;
    // One field value as the file writes it.
    JsonValue value(const FieldType& type, const void* field, const SceneObject& holder) const;

    // The text of a written file as a person would lay it out: short lists and records (vectors,
    // colours, one-line components) stay on one line, long ones open up one item a line.
    static std::string text(JsonView written);

    // Links from the top ("/Level/Stick[1]") rather than relative to their holder, for readers that
    // look at one object at a time, such as state dumps.
    void setAbsoluteLinks(bool on);

private:
    std::unique_ptr<TreeWriting> work_;
};

} // namespace platform
