// Share codes as a player pastes them (--play, the page's #play=, the editor): the first input byte
// chooses raw code letters or a level text (MODE<TAB>STARS<TAB>LAYOUT) encoded first, so the search
// reaches the level reader as well as the letters. A code gives a level that can be played, or one
// line with no control byte in it and of bounded length.
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/level_playability.h"
#include "board/share_code.h"

namespace {

bool CleanLine(const std::string& text) {
    if (text.empty() || text.size() > 2000) return false;
    for (char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b == 0x7f) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string code = input;
    if (data[0] & 1) {
        // The level text: its three cells split at the first two tabs.
        size_t first = input.find('\t');
        size_t second = first == std::string::npos ? std::string::npos : input.find('\t', first + 1);
        if (second == std::string::npos) return 0;
        code = ShareCode::Encode(input.substr(0, first), input.substr(first + 1, second - first - 1),
                                 input.substr(second + 1));
    }
    auto level = ShareCode::Decode(code);
    if (!level) {
        if (!CleanLine(level.error())) __builtin_trap();
        return 0;
    }
    // What is accepted can be played, and its code reads back to the same texts.
    if (!LevelPlayability::Check(level->level, ShareCode::BOARD_SIZE).empty()) __builtin_trap();
    auto again = ShareCode::Decode(ShareCode::Encode(level->mode, level->stars, level->layout));
    if (!again || again->layout != level->layout || again->mode != level->mode || again->stars != level->stars)
        __builtin_trap();
    return 0;
}
