// The program's command line: what to start (play, a shared level or the editor), headless or windowed, which script,
// folders, frame rate, seed, ads settings, screenshot and log form.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "board/share_code.h"

struct CommandLine {
    bool design = false;
    bool headless = false;
    std::string script;
    std::string assets;
    std::string data;
    int fps = 60;
    std::optional<unsigned> seed;
    std::string ads;
    std::string screenshot;
    bool logTags = false;
    // Development keys (T unlocks one more level).
    bool dev = false;
    bool help = false;
    bool version = false;
    // Level to open in the editor (`--design --level N`); 0 = an empty board.
    int level = 0;
    // The level of `--play CODE`, decoded and checked while the command line is read.
    std::optional<SharedLevel> play;
    // `--day N`: the level of the day of day N, opened at once; `--today N`: the day taken as today.
    std::optional<int> day;
    std::optional<int> today;
};

struct CommandLineResult {
    CommandLine options;
    // Empty when the arguments were good; else the one-line message for standard error.
    std::string error;
};

CommandLineResult ParseCommandLine(const std::vector<std::string>& args);
std::string CommandLineUsage();
