// A level as one line of text that players can pass around: the base64url text (no padding) of the
// UTF-8 text MODE<TAB>STARS<TAB>LAYOUT, the three cells of a level-table row, e.g. mode "Escape", stars
// "3|5|8", layout "Player|3_3;StaticBoard|6_1;Door|6_6;". The program's --play, the browser page's
// #play= and the editor all go through here.
#pragma once
#include <string>
#include <string_view>

#include "board/layout_reader.h"

// A decoded code: the three texts as they were shared, and the level they read as.
struct SharedLevel {
    std::string mode;
    std::string stars;
    std::string layout;
    LevelLayout level;
};

class ShareCode {
public:
    // The board a shared level must fit.
    static constexpr int BOARD_SIZE = 7;
    // Longer codes are refused unread: a level of the 7x7 board needs far fewer characters.
    static constexpr size_t MAX_CODE_LENGTH = 8192;

    static std::string Encode(std::string_view mode, std::string_view stars, std::string_view layout);
    // The code of a level as it was read: its mode, thresholds and placements written out again.
    static std::string EncodeLevel(const LevelLayout& level);
    // The level of a code, or one line saying why the code is not a level. Spaces and line breaks
    // around the code (as pasting leaves them) are ignored.
    static LayoutResult<SharedLevel> Decode(std::string_view code);
};
