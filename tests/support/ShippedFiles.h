// The game's own scene and template files from the assets folder, read with every component type
// registered, as the executable reads them.
#pragma once

#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/SceneFiles.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/data/TextAssets.h"

namespace testing_support {

struct ShippedFiles {
    static std::filesystem::path assetsFolder();

    platform::ComponentRegistry registry;
    platform::TemplateLibrary templates;
    platform::SceneFiles files;
    platform::TextAssets texts;  // the language file and other text assets
    platform::Problems problems; // whatever building a scene ran into

    // Templates missing at run time are logged to `log`, when given. `folder` may be a changed copy of
    // the assets.
    explicit ShippedFiles(platform::Log* log = nullptr, const std::filesystem::path& folder = assetsFolder());

    // Provides the templates, the scene files and the text assets to `engine`, as the game does, and
    // has it build its scenes from the files.
    void attachFiles(platform::Engine& engine);
    // Builds the sandbox scene file into `scene`.
    bool buildSandbox(platform::Scene& scene);
    // Every problem met so far, one to a line.
    std::string problemText() const;
};

} // namespace testing_support
