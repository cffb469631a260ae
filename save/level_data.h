// The stored result of one passed level: its number and the stars of its latest pass.
#pragma once

class LevelData {
public:
    // The game's last level; no record counts past it.
    static constexpr int MAX_LEVEL = 45;

    LevelData() = default;
    LevelData(int level, int star) : level(level), star(star) {}

    int level = 0;
    int star = 0;
};
