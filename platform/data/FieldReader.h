// Sets the fields of components from the values a data file gives them: flags, numbers, texts,
// vectors, colours, curves, choices, records and lists, and links to objects, components and
// templates (a link is followed from the object that holds the field). Each value is checked
// against the field's type; a value that does not fit is reported and leaves the field as it was.
#pragma once

#include <string>
#include <vector>

#include "platform/data/ComponentRegistry.h"
#include "platform/data/FileReport.h"
#include "platform/data/JsonNode.h"
#include "platform/data/TemplateSource.h"

namespace platform {

class Component;

class FieldReader {
public:
    FieldReader(const ComponentRegistry& registry, TemplateSource* templates, FileReport& report)
        : registry_(registry), templates_(templates), report_(report) {}

    // `fields` is the component's {"field": value, ...} at `pointer`; "enabled" switches it.
    void applyFields(Component& component, const Json& fields, const std::string& pointer);
    void readValue(const FieldType& type, void* field, const Json& value, const ValueSite& site);

    const ComponentRegistry& registry() const { return registry_; }
    FileReport& report() { return report_; }

private:
    // A template link whose field names the components its template must carry at its root.
    void checkTemplateNeeds(const FieldInfo& field, void* address, const Json& value, const ValueSite& site);
    void readStruct(const FieldType& type, void* field, const Json& value, const ValueSite& site);
    // The text of a link, or nullptr when the value is null (the link is cleared) or is no text
    // (reported, with what the link `takes`).
    const std::string* linkText(const FieldType& type, void* field, const Json& value, const ValueSite& site,
                                const std::string& takes);
    void readObjectLink(const FieldType& type, void* field, const Json& value, const ValueSite& site);
    void readComponentLink(const FieldType& type, void* field, const Json& value, const ValueSite& site);
    void readTemplateLink(const FieldType& type, void* field, const Json& value, const ValueSite& site);

    const ComponentRegistry& registry_;
    TemplateSource* templates_;
    FileReport& report_;
};

// The names of the fields, for suggestions.
std::vector<std::string> fieldNames(const std::vector<FieldInfo>& fields);

// A control's binding, {"target": "/Canvas/Menu", "operation": "MainMenu.NewGame", "argument": 2}:
// read into the OperationCall at `field`, and checked: the type has that operation, the target
// carries that type, and the argument is of the kind the operation takes.
void readOperationCall(FieldReader& fields, void* field, const Json& value, const ValueSite& site);

} // namespace platform
