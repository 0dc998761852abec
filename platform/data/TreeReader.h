// Turns the objects of one data file into scene-object trees outside any scene: objects, their
// components, placed templates and the overrides of their copies. Reading happens in two passes:
// first every object, component and placed template is made, then every field is set (FieldReader),
// so that a link can point at an object written further down the file. Problems are collected, never
// thrown; a tree with problems is still complete enough to report all of them.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/data/ComponentRegistry.h"
#include "platform/data/FieldReader.h"
#include "platform/data/FileReport.h"
#include "platform/data/JsonDocument.h"
#include "platform/data/JsonNode.h"
#include "platform/data/ObjectPath.h"
#include "platform/data/TemplateSource.h"

namespace platform {

class Component;
class SceneObject;

class TreeReader {
public:
    TreeReader(const JsonDocument& document, const ComponentRegistry& registry, TemplateSource* templates,
               Problems& problems);
    ~TreeReader();
    TreeReader(const TreeReader&) = delete;
    TreeReader& operator=(const TreeReader&) = delete;

    // Makes one top-level object (plain or a placed template) from the value at `pointer`.
    SceneObject* readTop(const Json& value, const std::string& pointer);
    // Sets every field and applies every override. Call once, after the last readTop.
    void finish();
    // Whether this reader reported any problem.
    bool failed() const { return problems_.size() > problemsAtStart_; }

    const TopObjects& tops() const { return topList_; }
    std::vector<std::unique_ptr<SceneObject>> take();

private:
    struct FieldJob {
        Component* component;
        const Json* fields;
        std::string pointer;
    };

    SceneObject* readObject(const Json& value, const std::string& pointer, SceneObject* parent);
    std::unique_ptr<SceneObject> makePlaced(const Json& value, std::string& why);
    SceneObject& attach(std::unique_ptr<SceneObject> object, SceneObject* parent);
    void readObjectKey(SceneObject& object, const std::string& key, const Json& value,
                       const std::string& pointer, bool placed);
    void readComponents(SceneObject& object, const Json& list, const std::string& pointer);
    void readOverrides(SceneObject& instance, const Json& overrides, const std::string& pointer);
    void readOverrideComponents(SceneObject& target, const Json& components, const std::string& pointer);

    void checkValues();
    void standOnGround();

    const JsonDocument& document_;
    const ComponentRegistry& registry_;
    TemplateSource* templates_;
    Problems& problems_;
    std::size_t problemsAtStart_;
    std::vector<std::unique_ptr<SceneObject>> tops_;
    TopObjects topList_;
    FileReport report_{document_, topList_, problems_};
    FieldReader fields_{registry_, templates_, report_};
    std::vector<FieldJob> jobs_;
    // Objects written with "onGround", in file order, with where the key was.
    std::vector<std::pair<SceneObject*, std::string>> grounded_;
    // Stand-ins for templates that could not be placed: their overrides are not checked, since every
    // one would fail for the same reason already reported.
    std::unordered_set<const SceneObject*> placeholders_;
};

} // namespace platform
