// quarterturn: the game. Reads the command line, then plays in a window or runs headless.
#include <iostream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game_app.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CommandLineResult parsed = ParseCommandLine(args);
    if (!parsed.error.empty()) {
        std::cerr << parsed.error << std::endl;
        return 2;
    }
    if (parsed.options.help) {
        std::cout << CommandLineUsage();
        return 0;
    }
    if (parsed.options.version) {
        std::cout << "quarterturn " << QT_VERSION_TEXT << std::endl;
        return 0;
    }
    return RunGame(parsed.options, std::cout, std::cerr);
}
