// The templates of the game (figures, vehicles, levels, effects, UI pieces), each read once from
// its file under the templates folder and named by its path there without ".json"
// ("figures/stickman"). Instances are deep copies; a copy's links into itself point at the copy.
// Game components reach the library as an engine service to find templates by name.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/data/ComponentRegistry.h"
#include "platform/data/Problem.h"
#include "platform/data/TemplateSource.h"

namespace platform {

class JsonDocument;
class Log;
class Scene;

class TemplateLibrary : public TemplateSource {
public:
    // `folder` holds the template files; `filePrefix` is how problems name it ("templates/").
    TemplateLibrary(const ComponentRegistry& registry, std::filesystem::path folder,
                    std::string filePrefix = "templates/", Log* log = nullptr);
    ~TemplateLibrary() override;

    // The template, read on first use; nullptr when it is missing or has problems. The reasons are
    // kept in problems() and, with a log, written to it once.
    const SceneObject* find(std::string_view name);
    // Places a new instance of the template in the scene; nullptr (with a log line) when there is no
    // usable template of that name, so that a spawn is skipped rather than crashing the game.
    SceneObject* instantiate(std::string_view name, Scene& scene, Vec3 position = {}, float rotation = 0);

    // Reads every template file of the folder. Returns how many were read without problems.
    std::size_t loadAll();
    // The names of the template files in the folder, sorted.
    std::vector<std::string> available() const;
    // The name a template was read under; "" for an object that is not a template root here.
    std::string nameOf(const SceneObject* object) const;

    // Reads a template from text rather than a file (tests, tools); replaces one of the same name.
    const SceneObject* addFromText(const std::string& name, std::string text);

    // Every problem found so far, in the order found.
    const Problems& problems() const { return problems_; }

    const SceneObject* forPlacement(std::string_view name, std::string& why) override;
    SceneObject* forLink(std::string_view name, std::string& why) override;

private:
    enum class State { Loading, Ready, Broken, Missing };
    struct Entry {
        State state = State::Loading;
        std::unique_ptr<SceneObject> root;
        SceneObject* partial = nullptr;  // the root while its fields are still being read
        std::vector<std::string> linked; // templates its fields link to
    };

    Entry& entry(const std::string& name, std::string* text = nullptr);
    void read(const std::string& name, Entry& e, const JsonDocument& document);
    std::string whyUnusable(const std::string& name, const Entry& e) const;
    void record(const Problems& found);

    const ComponentRegistry& registry_;
    std::filesystem::path folder_;
    std::string prefix_;
    Log* log_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::vector<std::string> loading_; // templates being read, outermost first
    Problems problems_;
};

// A name that can only reach a file inside the templates folder: relative, no "." or ".." steps,
// no ".json" of its own. Returns "" when it is fine, else what is wrong with it.
std::string checkTemplateName(std::string_view name);

} // namespace platform
