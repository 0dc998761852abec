/*
 * Turns scene files into objects by way of two caches, the index and the parsed documents, both
 * filled on first use together with the problems found. Reading by index looks up the name and
 * goes on to reading by name, where a TreeReader makes the objects. The build calls hand them to
 * the scene only when the read has added no problem. Cached problems are appended again on each
 * request, so a bad file fails each time rather than once.
 */
#include "platform/data/SceneFiles.h"

#include <algorithm>

#include "platform/core/Scene.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/data/TreeReader.h"

namespace fs = std::filesystem;

namespace platform {

namespace {
const char* const kIndexFile = "scenes/index.json";
}

SceneFiles::SceneFiles(const ComponentRegistry& registry, TemplateLibrary& templates, fs::path folder)
    : registry_(registry), templates_(templates), folder_(std::move(folder)) {}

SceneFiles::~SceneFiles() = default;

const std::vector<std::string>& SceneFiles::names(Problems& problems) {
    if (!indexRead_) {
        // Set before the file is read, so a broken index is not parsed again; later calls repeat
        // the stored problems.
        indexRead_ = true;
        JsonDocument index(folder_ / kIndexFile, kIndexFile, indexProblems_);
        if (index.ok()) {
            const Json& root = json_detail::lib(index.value());
            const Json* list = root.is_object() && root.contains("scenes") ? &root["scenes"] : nullptr;
            if (!list || !list->is_array()) {
                indexProblems_.push_back(
                    index.problem("", "", "scenes", "expected {\"scenes\": [\"launch\", ...]}"));
            } else {
                for (std::size_t i = 0; i < list->size(); ++i) {
                    const Json& name = (*list)[i];
                    std::string bad = name.is_string() ? checkTemplateName(name.get<std::string>())
                                                       : "a scene is named by a text";
                    if (!bad.empty()) {
                        indexProblems_.push_back(index.problem(pointerChild("/scenes", i), "",
                                                               "scenes[" + std::to_string(i) + "]", bad));
                        // An empty name holds the place of a bad entry, so later scenes keep their
                        // build index: with ["launch", 7, "game"], "game" stays scene 2.
                        names_.emplace_back();
                    } else {
                        names_.push_back(name.get<std::string>());
                    }
                }
            }
            // One index problem, even an unknown key, stops the scenes read by index. Reading by
            // name does not consult the index.
            if (root.is_object()) {
                for (auto& [key, value] : root.items()) {
                    if (key != "scenes")
                        indexProblems_.push_back(
                            index.problem(pointerChild("", key), "", "", "unknown key \"" + key + "\""));
                }
            }
        }
    }
    problems.insert(problems.end(), indexProblems_.begin(), indexProblems_.end());
    return names_;
}

const JsonDocument* SceneFiles::document(const std::string& name, Problems& problems) {
    auto it = documents_.find(name);
    if (it == documents_.end()) {
        std::string file = "scenes/" + name + ".json";
        Problems found;
        auto doc = std::make_unique<JsonDocument>(folder_ / file, file, found);
        // Kept beside the document, whose constructor reports only this once.
        documentProblems_[name] = found;
        it = documents_.emplace(name, std::move(doc)).first;
    }
    auto& found = documentProblems_[name];
    problems.insert(problems.end(), found.begin(), found.end());
    // The map owns the document, so callers only borrow the pointer.
    return it->second->ok() ? it->second.get() : nullptr;
}

std::vector<std::unique_ptr<SceneObject>> SceneFiles::read(int index, Problems& problems) {
    Problems found;
    const auto& list = names(found);
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        // A broken index may leave the list empty, so its own problems are reported rather than a
        // missing scene.
        if (found.empty())
            found.push_back(Problem{kIndexFile, 0, 0, "", "",
                                    "there is no scene " + std::to_string(index) + " (the index lists " +
                                        std::to_string(list.size()) + ")"});
        problems.insert(problems.end(), found.begin(), found.end());
        return {};
    }
    const std::string& name = list[static_cast<std::size_t>(index)];
    problems.insert(problems.end(), found.begin(), found.end());
    if (name.empty()) return {};
    auto objects = read(name, problems);
    // A scene whose index entry has a problem is not built either.
    if (!found.empty()) objects.clear();
    return objects;
}

std::vector<std::unique_ptr<SceneObject>> SceneFiles::read(const std::string& name, Problems& problems) {
    Problems found;
    const JsonDocument* doc = document(name, found);
    std::vector<std::unique_ptr<SceneObject>> objects;
    if (doc) {
        const Json& root = json_detail::lib(doc->value());
        TreeReader reader(*doc, registry_, &templates_, found);
        if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array()) {
            found.push_back(doc->problem("", "", "objects", "a scene file is {\"objects\": [...]}"));
        } else {
            const Json& list = root["objects"];
            for (std::size_t i = 0; i < list.size(); ++i)
                reader.readTop(list[i], pointerChild("/objects", i));
            for (auto& [key, value] : root.items()) {
                if (key != "objects")
                    found.push_back(
                        doc->problem(pointerChild("", key), "", "", "unknown key \"" + key + "\""));
            }
            // Fields wait until all top-level objects exist, so they can link to objects further
            // down the file.
            reader.finish();
            objects = reader.take();
        }
    }
    // One problem drops the whole scene. The local list tells this file's problems from those the
    // caller already had.
    if (!found.empty()) objects.clear();
    problems.insert(problems.end(), found.begin(), found.end());
    return objects;
}

bool SceneFiles::adoptInto(Scene& scene, std::vector<std::unique_ptr<SceneObject>> objects, bool failed) {
    // The objects are destroyed with the argument, and the scene is untouched.
    if (failed) return false;
    scene.adoptAll(std::move(objects));
    return true;
}

bool SceneFiles::build(Scene& scene, int index, Problems& problems) {
    // The caller's list may already hold problems, so growth, not emptiness, marks failure.
    std::size_t before = problems.size();
    auto objects = read(index, problems);
    return adoptInto(scene, std::move(objects), problems.size() != before);
}

bool SceneFiles::build(Scene& scene, const std::string& name, Problems& problems) {
    std::size_t before = problems.size();
    auto objects = read(name, problems);
    return adoptInto(scene, std::move(objects), problems.size() != before);
}

void SceneFiles::check(int index, Problems& problems) {
    read(index, problems);
}

void SceneFiles::check(const std::string& name, Problems& problems) {
    read(name, problems);
}

std::vector<std::string> SceneFiles::unlisted() {
    Problems ignored;
    // An unreadable index gives an empty list, and then every scene file counts as unlisted.
    const auto& listed = names(ignored);
    std::vector<std::string> out;
    std::error_code ec;
    // With the error code, a missing folder gives an empty range instead of an exception.
    for (auto& entry : fs::directory_iterator(folder_ / "scenes", ec)) {
        const fs::path& file = entry.path();
        std::string name = file.stem().string();
        if (file.extension() != ".json" || file.filename() == "index.json") continue;
        if (std::find(listed.begin(), listed.end(), name) == listed.end()) out.push_back(name);
    }
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace platform
