// The ragride executable: parses the command line and runs the game.
#include <cstdio>
#include <string>
#include <vector>

#include "app/BestCommand.h"
#include "app/CheckAssets.h"
#include "app/GameApp.h"
#include "app/Options.h"
#include "app/Sweep.h"

// Turns the arguments, without the program's name, into options and hands them to one command,
// whose return value becomes the exit code. A parse error comes first and gives 2. After that the
// order of the checks decides: help wins over version, and both over the other commands, with the
// game itself played when none is asked for.
int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ragride::ParseResult parsed = ragride::parseOptions(args);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "ragride: %s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(ragride::usage().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::printf("ragride %s\n", RAGRIDE_VERSION);
        return 0;
    }
    if (parsed.options.listTypes) return ragride::listTypesCommand();
    if (parsed.options.checkAssets) return ragride::checkAssetsCommand(parsed.options);
    if (parsed.options.sweep) return ragride::sweepCommand(parsed.options);
    if (parsed.options.best) return ragride::bestCommand(parsed.options);
    return ragride::runGame(parsed.options);
}
