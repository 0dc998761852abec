/*
 * Loads the asset files through a fully registered component registry and makes the engine build
 * its scenes from them, collecting problems on the way.
 */
#include "tests/support/ShippedFiles.h"

#include "app/ComponentTypes.h"

namespace testing_support {

std::filesystem::path ShippedFiles::assetsFolder() {
    return std::filesystem::path(RAGRIDE_SOURCE_DIR) / "assets";
}

namespace {
// Returns the registry it fills, so registration happens inside the initialiser list, before the
// template library and scene files are constructed with it.
platform::ComponentRegistry& registered(platform::ComponentRegistry& registry) {
    ragride::registerAllTypes(registry);
    return registry;
}
} // namespace

ShippedFiles::ShippedFiles(platform::Log* log, const std::filesystem::path& folder)
    : templates(registered(registry), folder / "templates", "templates/", log),
      files(registry, templates, folder), texts(folder) {}

void ShippedFiles::attachFiles(platform::Engine& engine) {
    engine.provide(templates);
    engine.provide(files);
    engine.provide(texts);
    // The builder captures `this`, so this object must outlive the engine's scene loads.
    engine.setSceneBuilder(
        [this](platform::Scene& scene, int index) { return files.build(scene, index, problems); });
}

bool ShippedFiles::buildSandbox(platform::Scene& scene) {
    return files.build(scene, "sandbox", problems);
}

std::string ShippedFiles::problemText() const {
    std::string all;
    for (auto& p : problems)
        all += p.text() + "\n";
    return all;
}

} // namespace testing_support
