// The script harness's language: one command a line, `#` starts a comment. Parsing is separate from
// running so that a bad script is refused, with every bad line named, before the game starts.
#pragma once
#include <string>
#include <string_view>
#include <vector>

enum class ScriptOp {
    Wait,         // wait S: run S seconds of game time
    Frames,       // frames N
    Swipe,        // swipe DIR [K]
    ClickButton,  // click PANEL.FIELD
    ClickLevel,   // click level N
    Key,          // key K
    Mouse,        // mouse X Y [left|right]
    MouseCell,    // mouse cell R C [left|right]
    Ads,          // ads reward=… interstitial=… outcome=…
    DumpBoard,
    DumpPanels,
    DumpProgress,
    DumpDays,  // the record of the level of the day
    DumpHint,
    DumpCounts,
    Expect,      // expect TEXT
    Screenshot,  // screenshot FILE
    Quit,
};

enum class MouseButton { None, Left, Right };

struct ScriptCommand {
    ScriptOp op = ScriptOp::Quit;
    int line = 0;          // 1-based line in the script
    float seconds = 0;     // Wait
    int count = 0;         // Frames; Swipe repeats; ClickLevel level
    std::string word;      // Swipe direction, Key name, Expect text, Screenshot file, Ads settings
    std::string panel;     // ClickButton
    std::string field;     // ClickButton
    float x = 0, y = 0;    // Mouse
    int row = 0, col = 0;  // MouseCell
    MouseButton button = MouseButton::None;
};

struct ScriptParseResult {
    std::vector<ScriptCommand> commands;
    // "line N: what is wrong", one per bad line.
    std::vector<std::string> errors;
    bool ok() const { return errors.empty(); }
};

ScriptParseResult ParseScript(std::string_view text);
// The swipe direction names the harness accepts, in the recognizer's order.
const std::vector<std::string>& ScriptSwipeNames();
