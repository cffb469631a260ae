// A count that moves whenever something the UI layout reads may have changed: the object tree, active
// and enabled flags, scales, UI rectangles and canvases. The layout runs again only when the count (or
// the screen size) has moved since it last ran, so a frame in which nothing on the UI changed costs the
// layout nothing.
#pragma once

namespace engine {

class LayoutVersion {
public:
    static unsigned long current() { return s_Version; }
    static void Bump() { ++s_Version; }

private:
    static inline unsigned long s_Version = 0;
};

}  // namespace engine
