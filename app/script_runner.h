// Runs a parsed script against the live game: frames, touches, clicks, keys, the pointer, the ads
// stand-in, state dumps, log expectations and screenshots. A step that cannot be done fails the run,
// naming its line.
#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/script.h"
#include "engine/math.h"

namespace engine {
class World;
class CaptureLogSink;
}  // namespace engine
class FrameDriver;

class ScriptRunner {
public:
    // out receives the dumps. The runner listens to the log from its construction on.
    ScriptRunner(engine::World& world, FrameDriver& driver, std::ostream& out);
    ~ScriptRunner();

    // Runs every command in order; false when one failed (see error()) or the window was closed.
    bool Run(const std::vector<ScriptCommand>& commands);
    // "line N: what went wrong" for a failed step.
    const std::string& error() const { return m_Error; }
    // The script asked to end the run, or the window was closed.
    bool quit() const { return m_Quit; }

    // Runs frames until `seconds` of game time have passed.
    void RunSeconds(float seconds);
    void RunFrames(int frames);

    // The screen pixel of a cell of the board on screen (the level's, or the editor's).
    static std::optional<engine::Vec2> CellOnScreen(engine::World& world, int row, int col, std::string& why);

private:
    bool Execute(const ScriptCommand& command, std::string& why);
    bool ClickButton(const std::string& panel, const std::string& field, std::string& why);
    bool ClickLevel(int level, std::string& why);
    bool MouseAt(float x, float y, MouseButton button);
    bool MouseAtCell(int row, int col, MouseButton button, std::string& why);
    bool Expect(const std::string& text, std::string& why);
    void Frame();

    engine::World& m_World;
    FrameDriver& m_Driver;
    std::ostream& m_Out;
    std::shared_ptr<engine::CaptureLogSink> m_Log;
    // Log lines before this index were seen by an earlier expect.
    size_t m_ExpectFrom = 0;
    // A scripted mouse button is released after one frame.
    int m_PendingRelease = -1;
    std::string m_Error;
    bool m_Quit = false;
};

// The dump texts of the harness, without a final newline.
std::string DumpPanelsText();
std::string DumpProgressText();
// "counts stars=S coins=C" of the level on screen as its session shows them, then what the in-game
// panel shows ("shown=StarN stuck=0|1") when it is open; "counts none" without a level.
std::string DumpCountsText(engine::World& world);
