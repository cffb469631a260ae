// The size a portrait game window opens at: the largest of phone proportions (9:16) that fits in the
// part of the display that windows may use, less the window's own frame.
#pragma once
#include <algorithm>

namespace engine {

struct WindowFit {
    int width = 0, height = 0;

    // usable: the display's usable area (without task bars and docks); frame: the window decoration's
    // extra width and height. Never below the smallest window the game allows.
    static WindowFit Portrait(int usableWidth, int usableHeight, int frameWidth, int frameHeight, int minWidth = 270,
                              int minHeight = 480) {
        int w = std::max(usableWidth - frameWidth, 1), h = std::max(usableHeight - frameHeight, 1);
        // 9 wide for 16 high, whichever side is the tighter one.
        if (w * 16 > h * 9)
            w = h * 9 / 16;
        else
            h = w * 16 / 9;
        return {std::max(w, minWidth), std::max(h, minHeight)};
    }
};

}  // namespace engine
