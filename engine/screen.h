// The size of the screen in pixels. Backends set it when the window opens or is resized; headless runs keep
// the portrait default.
#pragma once

namespace engine {

class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 540;
    static constexpr int DEFAULT_HEIGHT = 960;

    static int width() { return s_Width; }
    static int height() { return s_Height; }
    // Sizes below one pixel are raised to one, so conversions never divide by zero.
    static void SetSize(int width, int height) {
        s_Width = width < 1 ? 1 : width;
        s_Height = height < 1 ? 1 : height;
    }

private:
    static inline int s_Width = DEFAULT_WIDTH;
    static inline int s_Height = DEFAULT_HEIGHT;
};

}  // namespace engine
