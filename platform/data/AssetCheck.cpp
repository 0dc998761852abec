#include "platform/data/AssetCheck.h"

#include <algorithm>
#include <set>

#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneFiles.h"
#include "platform/data/TemplateLibrary.h"

namespace platform {

AssetReport checkAssets(const ComponentRegistry& registry, const std::filesystem::path& folder) {
    AssetReport report;
    for (auto& conflict : registry.conflicts())
        report.problems.push_back(Problem{"(component types)", 0, 0, "", "", conflict});
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) {
        report.problems.push_back(Problem{folder.string(), 0, 0, "", "", "is not a folder"});
        return report;
    }

    TemplateLibrary templates(registry, folder / "templates");
    SceneFiles scenes(registry, templates, folder);
    Problems found;
    report.scenes = scenes.names(found).size();
    for (std::size_t i = 0; i < report.scenes; ++i)
        scenes.check(static_cast<int>(i), found);
    // Scenes built by name, such as the sandbox.
    for (const std::string& name : scenes.unlisted()) {
        scenes.check(name, found);
        ++report.scenes;
    }
    // Every template, used or not: a level may be placed only from code.
    report.templates = templates.available().size();
    templates.loadAll();
    found.insert(found.end(), templates.problems().begin(), templates.problems().end());

    // Each scene hands out the index file's problems again; keep one of each, grouped by file.
    std::set<std::string> seen;
    for (auto& p : found) {
        if (seen.insert(p.text()).second) report.problems.push_back(p);
    }
    std::stable_sort(report.problems.begin(), report.problems.end(), [](const Problem& a, const Problem& b) {
        return a.file != b.file ? a.file < b.file : a.line < b.line;
    });
    return report;
}

} // namespace platform
