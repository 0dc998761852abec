// The scenes of the game as files: scenes/index.json lists them by build index
// ({"scenes": ["launch", "menu", "game"]}) and each scenes/<name>.json holds the top-level objects
// ({"objects": [...]}). A scene is built only when its file has no problem, so the game never runs
// a half-read scene. A scene file the index does not list (the sandbox) is built by its name.
// Components reach it as an engine service.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/data/JsonDocument.h"

namespace platform {

class ComponentRegistry;
class Scene;
class SceneObject;
class TemplateLibrary;

class SceneFiles {
public:
    // `folder` is the assets folder, holding scenes/.
    SceneFiles(const ComponentRegistry& registry, TemplateLibrary& templates, std::filesystem::path folder);
    ~SceneFiles();

    // The scene names by index, from the index file; its problems are appended to `problems`.
    const std::vector<std::string>& names(Problems& problems);
    // Reads the file of scene `index` and, when it has no problem, moves its objects into `scene`
    // together; their creation hooks run once all of them are there. Otherwise appends the problems
    // and leaves `scene` as it was.
    bool build(Scene& scene, int index, Problems& problems);
    // The same for the file scenes/<name>.json, listed in the index or not.
    bool build(Scene& scene, const std::string& name, Problems& problems);
    // Reads the scene file without building anything, for checking.
    void check(int index, Problems& problems);
    void check(const std::string& name, Problems& problems);
    // The names of the scene files in scenes/ that the index does not list, in name order.
    std::vector<std::string> unlisted();
    // Reads the objects of a scene without putting them in a scene, so that none of their hooks
    // runs: for a look at another scene's settings (the menu lists the game scene's levels). Empty
    // with problems appended when the file has any.
    std::vector<std::unique_ptr<SceneObject>> read(int index, Problems& problems);

private:
    std::vector<std::unique_ptr<SceneObject>> read(const std::string& name, Problems& problems);
    bool adoptInto(Scene& scene, std::vector<std::unique_ptr<SceneObject>> objects, bool failed);
    const JsonDocument* document(const std::string& name, Problems& problems);

    const ComponentRegistry& registry_;
    TemplateLibrary& templates_;
    std::filesystem::path folder_;
    bool indexRead_ = false;
    Problems indexProblems_;
    std::vector<std::string> names_;
    // Parsed once; a scene is read again from its parsed file every time it loads.
    std::map<std::string, std::unique_ptr<JsonDocument>> documents_;
    std::map<std::string, Problems> documentProblems_;
};

} // namespace platform
