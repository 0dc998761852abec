// The problems of one data file as it is read: each names the place in the file (line and column
// from the JSON pointer), the object by its path within the file, the field, and what is wrong.
#pragma once

#include <string>

#include "platform/data/JsonDocument.h"
#include "platform/data/JsonNode.h"
#include "platform/data/ObjectPath.h"

namespace platform {

class SceneObject;

// Where a value sits: its JSON pointer, the object it belongs to (relative links start there) and
// the field it sets ("RigidBody.mass", "Button.onClick[0].target").
struct ValueSite {
    std::string pointer;
    SceneObject* object;
    std::string field;
    bool switched = false; // links objects the component switches on and off
};

class FileReport {
public:
    // `tops` are the file's top objects as they are made, which object paths start from.
    FileReport(const JsonDocument& document, const TopObjects& tops, Problems& problems)
        : document_(document), tops_(tops), problems_(problems) {}

    void add(const std::string& pointer, const SceneObject* object, std::string field, std::string message);
    void add(const ValueSite& site, std::string message) {
        add(site.pointer, site.object, site.field, std::move(message));
    }
    // The object's path within the file ("/Level/Stick[1]"), or "" for none.
    std::string where(const SceneObject* object) const;
    const TopObjects& tops() const { return tops_; }
    std::size_t count() const { return problems_.size(); }

private:
    const JsonDocument& document_;
    const TopObjects& tops_;
    Problems& problems_;
};

} // namespace platform
