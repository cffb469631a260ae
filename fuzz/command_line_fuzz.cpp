// The program's arguments, NUL-separated in the input: any list gives options or a one-line message.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string current;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            args.push_back(current);
            current.clear();
        } else {
            current.push_back(static_cast<char>(data[i]));
        }
    }
    if (!current.empty()) args.push_back(current);
    CommandLineResult result = ParseCommandLine(args);
    bool newlineInArgs = false;
    for (const std::string& arg : args) newlineInArgs |= arg.find('\n') != std::string::npos;
    // One line for standard error (an argument that holds a line break is quoted as given).
    if (!newlineInArgs && result.error.find('\n') != std::string::npos) __builtin_trap();
    return 0;
}
