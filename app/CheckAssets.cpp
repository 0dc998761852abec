/*
 * Two commands that each fill a fresh component registry and print to stdout: one merges asset and
 * language problems into a single report, the other lists the registered types.
 */
#include "app/CheckAssets.h"

#include <cstdio>

#include "app/AssetFolder.h"
#include "app/ComponentTypes.h"
#include "app/LanguageCheck.h"
#include "platform/data/AssetCheck.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/data/TypeListing.h"

namespace ragride {

int checkAssetsCommand(const Options& options) {
    platform::ComponentRegistry registry;
    registerAllTypes(registry);
    std::filesystem::path folder = findAssetFolder(options.assetsDir);
    platform::AssetReport report = platform::checkAssets(registry, folder);
    // With no scenes counted, the language check is skipped and the report holds only what
    // checkAssets found.
    if (report.scenes > 0) {
        platform::Problems words = checkLanguage(folder);
        report.problems.insert(report.problems.end(), words.begin(), words.end());
    }
    for (auto& p : report.problems)
        std::printf("%s\n", p.text().c_str());
    // Counted after the language problems are appended, so the total and the exit code cover both
    // kinds.
    std::size_t n = report.problems.size();
    std::printf("ragride: %s: %zu scene%s, %zu template%s, %s\n", folder.string().c_str(), report.scenes,
                report.scenes == 1 ? "" : "s", report.templates, report.templates == 1 ? "" : "s",
                n == 0 ? "no problems" : (std::to_string(n) + (n == 1 ? " problem" : " problems")).c_str());
    return n == 0 ? 0 : 1;
}

int listTypesCommand() {
    platform::ComponentRegistry registry;
    registerAllTypes(registry);
    std::fputs(platform::listTypes(registry).c_str(), stdout);
    return 0;
}

} // namespace ragride
