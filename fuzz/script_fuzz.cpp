// The script harness's text: any text parses to commands or to errors that name their lines.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ScriptParseResult result = ParseScript(text);
    for (const std::string& error : result.errors)
        if (error.rfind("line ", 0) != 0) __builtin_trap();
    int last = 0;
    for (const ScriptCommand& command : result.commands) {
        if (command.line <= last) __builtin_trap();  // one command a line, in order
        last = command.line;
    }
    return 0;
}
