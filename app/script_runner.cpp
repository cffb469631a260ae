/*
 * Carries out parsed script commands in order against the running game and stops at the first one
 * that fails. Keys, swipes and mouse moves are only queued; the game moves on when a wait or
 * frames command runs frames through the driver. The runner records the log from its construction
 * on, and each expect searches that record from where the last match ended. The dump functions
 * turn the state of panels, counts and saved data into text for the output stream.
 */
#include "app/script_runner.h"

#include <nlohmann/json.hpp>

#include "app/frame_driver.h"
#include "board/board_dump.h"
#include "board/grid.h"
#include "board/grid_item.h"
#include "board/level_mgr.h"
#include "editor/level_design_mgr.h"
#include "engine/camera.h"
#include "engine/gestures.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_find.h"
#include "engine/world.h"
#include "frame/enum_names.h"
#include "frame/quoted.h"
#include "save/daily_data_mgr.h"
#include "save/game_data_mgr.h"
#include "sdk/ads_service.h"
#include "ui/btn_level.h"
#include "ui/main_game_panel.h"
#include "ui/ui_mgr.h"

namespace {

// None gives 0 as well, the left button, so callers have to rule None out first.
int ButtonIndex(MouseButton b) { return b == MouseButton::Right ? 1 : 0; }

// The open panel whose identifier is named `name`, or null.
engine::GameObject* OpenPanelNamed(const std::string& name) {
    for (UIId id : UIMgr::Instance()->openedPanelIds())
        if (GameFrame::EnumToString(id) == name) return UIMgr::Instance()->GetPanel(id);
    return nullptr;
}

// The board on screen: the current level's, else the editor's. Looked up, never created, so that a
// script reading the board adds no manager to the scene. mgr is the level manager, when there is one.
Grid* BoardOnScreen(engine::World& world, LevelMgr*& mgr) {
    auto levels = world.FindObjectsOfType<LevelMgr>(true);
    mgr = levels.empty() ? nullptr : levels.front();
    // A level manager without a grid falls through to the editor, yet mgr stays set. That is why
    // callers test mgr->grid() and not mgr alone.
    if (mgr && mgr->grid()) return mgr->grid();
    auto editors = world.FindObjectsOfType<LevelDesignMgr>(true);
    return editors.empty() ? nullptr : editors.front()->grid();
}

}  // namespace

// One line for each open panel, with no newline after the last. With no panel open the text is
// empty, and the caller then prints nothing instead of a blank line.
std::string DumpPanelsText() {
    std::string out;
    for (UIId id : UIMgr::Instance()->openedPanelIds()) {
        if (!out.empty()) out += '\n';
        out += "panel " + GameFrame::EnumToString(id);
    }
    return out;
}

std::string DumpCountsText(engine::World& world) {
    LevelMgr* mgr = nullptr;
    // Called only to fill mgr; the board itself is not needed.
    BoardOnScreen(world, mgr);
    // The level's counts come first. The editor's play-test is asked only when there is no level
    // with a board, and "counts none" is the answer when neither has any.
    const LevelPlay* play = mgr && mgr->grid() ? mgr->play() : nullptr;
    if (!play) {
        auto editors = world.FindObjectsOfType<LevelDesignMgr>(true);
        if (!editors.empty()) play = editors.front()->play();
    }
    if (!play) return "counts none";
    std::string out =
        "counts stars=" + std::to_string(play->shown().stars) + " coins=" + std::to_string(play->shown().coins);
    // What the in-game panel shows of them, when it is open.
    if (engine::GameObject* root = UIMgr::Instance()->GetPanel(UIId::MainGamePanel))
        if (auto* panel = root->GetComponent<MainGamePanel>(); panel && mgr && mgr->grid()) {
            out += std::string(" shown=") + (panel->m_StarText ? panel->m_StarText->text() : "-");
            out += std::string(" stuck=") + (panel->isStuckCueShown() ? "1" : "0");
            // A Collect level's counter, "Coins 1/3" on screen, as coinline=1/3.
            if (panel->m_CoinText && panel->m_CoinText->gameObject()->activeSelf()) {
                const std::string& line = panel->m_CoinText->text();
                // In "Coins 1/3" the blank is at 5, so the text from 6 on is kept. A line without
                // a blank is kept whole.
                out += " coinline=" + line.substr(line.find(' ') == std::string::npos ? 0 : line.find(' ') + 1);
            }
        }
    return out;
}

std::string DumpProgressText() {
    GameDataMgr* mgr = GameDataMgr::Instance();
    GameData* data = mgr ? mgr->GetGameData() : nullptr;
    // Before the play world has loaded it there is no record to show.
    if (!data) return "progress none";
    // ordered_json keeps the keys in the order they were written instead of sorting them, and
    // dump() without an indent puts the whole record on one line.
    nlohmann::ordered_json j = *data;
    return j.dump();
}

std::string DumpDaysText() {
    DailyData* data = DailyDataMgr::Instance()->GetDailyData();
    if (!data) return "days none";
    nlohmann::ordered_json j = *data;
    return j.dump();
}

ScriptRunner::ScriptRunner(engine::World& world, FrameDriver& driver, std::ostream& out)
    : m_World(world), m_Driver(driver), m_Out(out), m_Log(std::make_shared<engine::CaptureLogSink>()) {
    // From here on log lines are captured, so the runner has to exist before the game starts if a
    // script is to expect lines of the start.
    engine::Logger::AddSink(m_Log);
}

ScriptRunner::~ScriptRunner() { engine::Logger::RemoveSink(m_Log); }

// False means that a command failed, with its line number in m_Error. Ending early through the
// quit command or a closed window is a success; the caller tells it apart by quit().
bool ScriptRunner::Run(const std::vector<ScriptCommand>& commands) {
    for (const ScriptCommand& c : commands) {
        std::string why;
        if (!Execute(c, why)) {
            m_Error = "line " + std::to_string(c.line) + ": " + why;
            return false;
        }
        // Looked at after each command, since a wait cut short by closing the window also returns
        // true.
        if (m_Driver.quitRequested()) m_Quit = true;
        if (m_Quit) break;
    }
    return true;
}

// Frames of a script have to go through here and not straight to the driver. A press queued by
// MouseAt is there for this frame, and its release is queued afterwards for the next one, so a
// full click takes two frames. -1 means that no button waits for its release.
void ScriptRunner::Frame() {
    m_Driver.Frame();
    if (m_PendingRelease >= 0) {
        engine::InputState::QueueMouseButton(m_PendingRelease, false);
        m_PendingRelease = -1;
    }
}

void ScriptRunner::RunSeconds(float seconds) {
    // Half a step of slack: S seconds at a fixed step are exactly round(S / step) frames.
    double target = m_World.time() + seconds - m_Driver.step() * 0.5;
    while (m_World.time() < target && !m_Driver.quitRequested()) Frame();
}

void ScriptRunner::RunFrames(int frames) {
    for (int i = 0; i < frames && !m_Driver.quitRequested(); ++i) Frame();
}

// On failure why holds the reason alone; Run puts the line number in front.
bool ScriptRunner::Execute(const ScriptCommand& c, std::string& why) {
    switch (c.op) {
        case ScriptOp::Wait:
            RunSeconds(c.seconds);
            return true;
        case ScriptOp::Frames:
            RunFrames(c.count);
            return true;
        case ScriptOp::Swipe: {
            // The parser checked the word against ScriptSwipeNames, while this lookup uses the
            // engine's own names, so the two lists have to agree.
            auto dir = engine::SwipeDirectionFromName(c.word);
            if (!dir) {
                why = "unknown swipe direction '" + GameFrame::Quoted(c.word) + "'";
                return false;
            }
            engine::Gestures::InjectSwipe(*dir, c.count);
            return true;
        }
        case ScriptOp::ClickButton:
            return ClickButton(c.panel, c.field, why);
        case ScriptOp::ClickLevel:
            return ClickLevel(c.count, why);
        case ScriptOp::Key: {
            // Key names are not checked by the parser, so a misspelt one fails only when the
            // script gets to it.
            auto key = engine::KeyFromName(c.word);
            if (!key) {
                why = "unknown key '" + GameFrame::Quoted(c.word) + "'";
                return false;
            }
            engine::InputState::QueueKeyPress(*key);
            return true;
        }
        case ScriptOp::Mouse:
            return MouseAt(c.x, c.y, c.button);
        case ScriptOp::MouseCell:
            return MouseAtCell(c.row, c.col, c.button, why);
        case ScriptOp::Ads: {
            std::string error;
            if (!GameSDK::AdsService::Instance().ApplySettings(c.word, error)) {
                why = "ads: " + error;
                return false;
            }
            return true;
        }
        case ScriptOp::DumpBoard: {
            // Play-testing in the editor counts on the level manager too; its values go with the board.
            LevelMgr* mgr = nullptr;
            Grid* grid = BoardOnScreen(m_World, mgr);
            m_Out << DumpBoard(grid, mgr) << '\n' << std::flush;
        }
            return true;
        case ScriptOp::DumpPanels: {
            std::string text = DumpPanelsText();
            if (!text.empty()) m_Out << text << '\n';
            m_Out << std::flush;
            return true;
        }
        case ScriptOp::DumpProgress:
            m_Out << DumpProgressText() << '\n' << std::flush;
            return true;
        case ScriptOp::DumpDays:
            m_Out << DumpDaysText() << '\n' << std::flush;
            return true;
        case ScriptOp::DumpHint: {
            // The answer the hint button would give once its search is done; a script needs no wait.
            LevelMgr* mgr = nullptr;
            BoardOnScreen(m_World, mgr);
            // A level with a board answers first, the editor is asked only without one, and None
            // remains when there is neither.
            HintKind hint = mgr && mgr->grid() ? mgr->GetHintNow() : HintKind::None;
            // The editor's play-test answers hints as a level does.
            if (!mgr || !mgr->grid())
                if (auto editors = m_World.FindObjectsOfType<LevelDesignMgr>(true); !editors.empty())
                    hint = editors.front()->GetHintNow();
            m_Out << HintText(hint) << '\n' << std::flush;
            return true;
        }
        case ScriptOp::DumpCounts:
            m_Out << DumpCountsText(m_World) << '\n' << std::flush;
            return true;
        case ScriptOp::Expect:
            return Expect(c.word, why);
        case ScriptOp::Screenshot:
            if (!m_Driver.Screenshot(c.word)) {
                why = "cannot write the screenshot " + c.word;
                return false;
            }
            return true;
        case ScriptOp::Quit:
            m_Quit = true;
            return true;
    }
    // Each enumerator returns inside the switch, so only a value outside the enum gets here. There
    // is no default case, which lets a compiler warn when a new ScriptOp is not handled.
    why = "unknown command";
    return false;
}

// Each of the three steps, finding the panel, finding the button and pressing it, has its own
// message, so a failed script shows how far the click got.
bool ScriptRunner::ClickButton(const std::string& panel, const std::string& field, std::string& why) {
    engine::GameObject* root = OpenPanelNamed(panel);
    if (!root) {
        why = "no open panel " + panel;
        return false;
    }
    engine::Button* button = engine::UIFind::FindButton(*root, field);
    if (!button) {
        why = "panel " + panel + " has no button " + field;
        return false;
    }
    if (!engine::UIFind::PressButton(m_World, *button)) {
        why = "the button " + panel + "." + field + " cannot be pressed (covered, off screen or not interactable)";
        return false;
    }
    return true;
}

bool ScriptRunner::ClickLevel(int level, std::string& why) {
    engine::GameObject* root = UIMgr::Instance()->GetPanel(UIId::LevelSelectPanel);
    if (!root) {
        why = "the level selection is not open";
        return false;
    }
    // The button is found by the object name that BtnLevel builds from the level number, so the
    // buttons have to carry exactly that name.
    engine::Button* button = engine::UIFind::FindButton(*root, BtnLevel::ObjectName(level));
    if (!button) {
        why = "the level selection has no button for level " + std::to_string(level);
        return false;
    }
    if (!engine::UIFind::PressButton(m_World, *button)) {
        why = "the button of level " + std::to_string(level) + " cannot be pressed (covered or on another page)";
        return false;
    }
    return true;
}

bool ScriptRunner::MouseAt(float x, float y, MouseButton button) {
    // The move is queued before the press, so that the press belongs to the new position.
    engine::InputState::QueueMouseMove({x, y});
    if (button != MouseButton::None) {
        engine::InputState::QueueMouseButton(ButtonIndex(button), true);
        // Only noted here; Frame() queues the release once a frame has run with the button down.
        m_PendingRelease = ButtonIndex(button);
    }
    return true;
}

// Goes from board to cell to camera and stops at the first one missing, with the reason in why.
// The parser allows rows and columns up to 1000, so whether a cell lies on this board is decided
// here.
std::optional<engine::Vec2> ScriptRunner::CellOnScreen(engine::World& world, int row, int col, std::string& why) {
    LevelMgr* level = nullptr;
    Grid* grid = BoardOnScreen(world, level);
    if (!grid) {
        why = "there is no board";
        return std::nullopt;
    }
    GridItem* cell = grid->GetGridItem(row, col);
    if (!cell) {
        why = "cell " + std::to_string(row) + " " + std::to_string(col) + " is outside the board";
        return std::nullopt;
    }
    engine::Camera* camera = engine::Camera::main();
    if (!camera) {
        why = "there is no camera";
        return std::nullopt;
    }
    return camera->WorldToScreenPoint(cell->gameObject()->transform().position());
}

bool ScriptRunner::MouseAtCell(int row, int col, MouseButton button, std::string& why) {
    std::optional<engine::Vec2> px = CellOnScreen(m_World, row, col, why);
    // Without a position nothing is queued, and why already holds the reason from CellOnScreen.
    return px && MouseAt(px->x, px->y, button);
}

// Searches only what has been logged so far and runs no frames, so a script has to wait before it
// expects a later line. The text may stand anywhere in a line, and upper and lower case differ.
bool ScriptRunner::Expect(const std::string& text, std::string& why) {
    const auto& lines = m_Log->lines();
    for (size_t i = m_ExpectFrom; i < lines.size(); ++i) {
        if (lines[i].text.find(text) != std::string::npos) {
            // The next expect looks after this line, so a run of expects checks the order of lines.
            m_ExpectFrom = i + 1;
            return true;
        }
    }
    why = "expected '" + GameFrame::Quoted(text) + "' in the log";
    return false;
}
