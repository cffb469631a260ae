// Plays inputs on the live level at a fixed frame rate and says what the rules give for the ones the
// level manager accepted: the board dump (lines after the first sorted, since the board lists its
// pick-ups in spawn order), moves, stars and the pass.
#pragma once
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "board/board_dump.h"
#include "board/board_rules.h"
#include "board/layout_reader.h"
#include "board/level_mgr.h"
#include "engine/world.h"
#include "frame/enum_names.h"
#include "tables/td_level_table.h"

// A player's input: a turn, a restart or the skip button (with no ad ready, so it passes at once).
enum class PlayInput { Left, Right, Flip, Restart, Skip };

inline const char* PlayInputName(PlayInput in) {
    switch (in) {
        case PlayInput::Left:
            return "L";
        case PlayInput::Right:
            return "R";
        case PlayInput::Flip:
            return "F";
        case PlayInput::Restart:
            return "restart";
        case PlayInput::Skip:
            return "skip";
    }
    return "?";
}

struct TimedInput {
    PlayInput input;
    float gap;  // seconds of play before it
};

inline std::string InputsText(const std::vector<TimedInput>& inputs) {
    std::ostringstream out;
    for (const TimedInput& t : inputs) out << "+" << t.gap << "s " << PlayInputName(t.input) << "; ";
    return out.str();
}

// The dump of a position, as DumpBoard prints the live board.
inline std::string DumpPosition(const BoardPosition& p, int level) {
    const int n = p.size();
    std::vector<std::string> cell(static_cast<size_t>(n) * n);
    auto at = [&](CellPos c) -> std::string& { return cell[static_cast<size_t>(c.col) * n + c.row]; };
    for (CellPos b : p.furniture->blocks) at(b) = "StaticBoard";
    for (size_t i = 0; i < p.furniture->doors.size(); ++i)
        if (p.doorRecorded[i]) at(p.furniture->doors[i]) = "Door";
    for (const RulesPiece& piece : p.pieces)
        if (piece.alive) at(piece.at) = GameFrame::EnumToString(piece.kind);
    std::string out = "board " + std::to_string(n) + " dir=" + GameFrame::EnumToString(p.dir) +
                      " level=" + std::to_string(level) + " moves=" + std::to_string(p.moves) +
                      " passed=" + (p.passed ? "1" : "0");
    for (int c = 0; c < n; ++c)
        for (int r = 0; r < n; ++r)
            if (!cell[static_cast<size_t>(c) * n + r].empty())
                out += "\ncell " + std::to_string(r) + " " + std::to_string(c) + " " +
                       cell[static_cast<size_t>(c) * n + r];
    for (CellPos s : p.stars) out += "\npickup " + std::to_string(s.row) + " " + std::to_string(s.col) + " Star";
    for (CellPos s : p.coins) out += "\npickup " + std::to_string(s.row) + " " + std::to_string(s.col) + " Coin";
    return out;
}

// The dump with its lines after the first in order, so two dumps compare by content.
inline std::string SortedDump(const std::string& dump) {
    std::vector<std::string> lines;
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    if (lines.size() > 1) std::sort(lines.begin() + 1, lines.end());
    std::string out;
    for (const auto& l : lines) out += l + "\n";
    return out;
}

// The start of a level of the loaded table as the rules see it.
inline BoardPosition StartPosition(int level, int size) {
    const TDLevel* row = TDLevelTable::GetData(level);
    auto layout = LayoutReader::ReadLevel(row->levelMode(), row->starMoveCount(), row->filledObjsConfig());
    return PositionFromLayout(*layout, size);
}

// Plays the inputs on level `level` (started first) at fps and follows them with the rules.
struct PlayRun {
    BoardPosition expected;
    // Starts that the live level passed.
    int passedStarts = 0;
    std::vector<std::string> accepted;

    void Play(engine::World& world, LevelMgr& mgr, int level, const std::vector<TimedInput>& inputs, int fps,
              float settle = 2.5f) {
        const float step = 1.f / static_cast<float>(fps);
        auto runFor = [&](float seconds) {
            for (long i = engine::World::FramesFor(seconds, step); i > 0; --i) world.Tick(step);
        };
        mgr.StartLevel(level);
        const int size = mgr.grid()->size();
        expected = StartPosition(level, size);
        for (const TimedInput& t : inputs) {
            runFor(t.gap);
            switch (t.input) {
                case PlayInput::Left:
                case PlayInput::Right:
                case PlayInput::Flip: {
                    const TurnMove move = t.input == PlayInput::Left    ? TurnMove::Clockwise
                                          : t.input == PlayInput::Right ? TurnMove::CounterClockwise
                                                                        : TurnMove::Half;
                    const bool ok =
                        move == TurnMove::Half ? mgr.FlipGrid() : mgr.RotateGrid(move == TurnMove::Clockwise);
                    if (ok) {
                        expected = Apply(expected, move);
                        accepted.push_back(PlayInputName(t.input));
                    }
                    break;
                }
                case PlayInput::Restart:
                    // A restart may cut the fall that was to pass the level short: count what happened.
                    passedStarts += mgr.isLevelPassed();
                    mgr.RestartLevel();
                    expected = StartPosition(level, size);
                    accepted.push_back("restart");
                    break;
                case PlayInput::Skip:
                    // The fall under way may pass the level first; either way the start is passed once.
                    if (mgr.OnLevelPassed()) accepted.push_back("skip");
                    expected = Skip(expected);
                    break;
            }
        }
        runFor(settle);
        passedStarts += mgr.isLevelPassed();
    }
};
