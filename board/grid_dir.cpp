/*
 * Steps the board's direction through two small lookup tables and holds no state.
 */
#include "board/grid_dir.h"

namespace {
// The clockwise succession of the board's direction.
constexpr GridDir CLOCKWISE[] = {GridDir::Top, GridDir::Right, GridDir::Down, GridDir::Left};

int IndexOf(GridDir dir) {
    for (int i = 0; i < 4; ++i)
        if (CLOCKWISE[i] == dir) return i;
    return 0;
}
}  // namespace

GridDir GridDirAfterRotate(GridDir dir, bool clockwise) {
    int i = IndexOf(dir);
    // Three steps forward make one step back without a negative index: counter-clockwise from Top,
    // (0 + 3) % 4 gives Left.
    return CLOCKWISE[(i + (clockwise ? 1 : 3)) % 4];
}

GridDir GridDirAfterFlip(GridDir dir) {
    // Indexed by enum value, not clockwise position: Left is 1 here, 3 above.
    constexpr GridDir OPPOSITE[] = {GridDir::Down, GridDir::Right, GridDir::Top, GridDir::Left};
    int i = static_cast<int>(dir);
    return i >= 0 && i < 4 ? OPPOSITE[i] : dir;
}
