// The quarterturn program run as a player's shell would run it: headless, with a script, in a
// temporary data folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/program_run.h"

namespace fs = std::filesystem;

namespace {

using program_run::ReadAll;
using program_run::RunResult;

class ProgramTest : public program_run::ProgramFolderTest {
protected:
    // A level table of the tests' own, so that new levels of the game do not change what the scripts meet.
    std::string Assets() { return " --assets '" + std::string(QT_FIXTURES_DIR) + "/app_res'"; }
    std::string Fixture(const std::string& name) { return std::string(QT_FIXTURES_DIR) + "/scripts/" + name; }
    std::string WriteScript(const std::string& text) {
        fs::path p = m_Dir / "script.qts";
        std::ofstream(p) << text;
        return p.string();
    }
    bool IsPng(const std::string& name) { return ReadAll(m_Dir / name).rfind("\x89PNG\r\n\x1a\n", 0) == 0; }
};

// The lines of `text` that start with `prefix`.
std::vector<std::string> LinesWith(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

}  // namespace

TEST_F(ProgramTest, DumpsAndScreenshotsBeforeAndAfterALevelStarts) {
    RunResult r = Start("--headless" + Assets() + " --script '" + Fixture("dumps.qts") + "'");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    auto boards = LinesWith(r.out, "board ");
    ASSERT_EQ(boards.size(), 3u) << r.out;
    EXPECT_EQ(boards[0], "board none");
    EXPECT_EQ(boards[1], "board none");
    EXPECT_EQ(boards[2].rfind("board 7 dir=", 0), 0u) << boards[2];
    EXPECT_NE(boards[2].find("level=1 moves=0 passed=0"), std::string::npos) << boards[2];
    EXPECT_NE(r.out.find("cell 0 0 Player"), std::string::npos);

    // Before start-up there is no record; afterwards a fresh one.
    auto progress = LinesWith(r.out, "progress none");
    EXPECT_EQ(progress.size(), 1u);
    EXPECT_EQ(LinesWith(r.out, "{\"level\":0").size(), 2u) << r.out;

    auto panels = LinesWith(r.out, "panel ");
    EXPECT_NE(std::find(panels.begin(), panels.end(), "panel LevelSelectPanel"), panels.end());
    EXPECT_NE(std::find(panels.begin(), panels.end(), "panel MainGamePanel"), panels.end());
    for (const char* shot : {"start.png", "select.png", "level.png"}) EXPECT_TRUE(IsPng(shot)) << shot;
}

// The window, sound and font libraries live in a module the program opens only when it needs them,
// so a headless start loads none of them; without the module a headless run still plays, and only
// what needs it fails, saying so.
TEST_F(ProgramTest, WindowLibrariesLoadOnlyWhenNeeded) {
    const std::string game = std::string(QT_BINARY_DIR) + "/quarterturn";
    std::string cmd = "LD_TRACE_LOADED_OBJECTS=1 '" + game + "' > '" + (m_Dir / "libs.txt").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string libs = ReadAll(m_Dir / "libs.txt");
    EXPECT_NE(libs.find("libc.so"), std::string::npos) << libs;
    for (const char* lib : {"libSDL2", "libfreetype", "libpulse", "libX11"})
        EXPECT_EQ(libs.find(lib), std::string::npos) << lib << " is loaded at start:\n" << libs;

    fs::create_directories(m_Dir / "alone");
    fs::copy_file(game, m_Dir / "alone/quarterturn");
    auto alone = [&](const std::string& args) {
        std::string run = "cd '" + m_Dir.string() + "' && SDL_VIDEODRIVER=dummy alone/quarterturn --data data " + args +
                          " >out.txt 2>err.txt";
        int status = std::system(run.c_str());
        return RunResult{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(m_Dir / "out.txt"),
                         ReadAll(m_Dir / "err.txt")};
    };
    RunResult played = alone("--headless --script '" + WriteScript("wait 1\nexpect Btn level count\n") + "'");
    EXPECT_EQ(played.code, 0) << played.err;
    RunResult shot = alone("--headless --script '" + WriteScript("wait 1\nscreenshot shot.png\n") + "'");
    EXPECT_EQ(shot.code, 1);
    EXPECT_NE(shot.out.find("Cannot draw a screenshot: cannot load the window and sound module"), std::string::npos)
        << shot.out;
    RunResult window = alone("");
    EXPECT_EQ(window.code, 1);
    EXPECT_NE(window.err.find("cannot open a window: cannot load the window and sound module"), std::string::npos)
        << window.err;
}

TEST_F(ProgramTest, BadInputEndsWithOneLineAndItsExitCode) {
    struct Case {
        std::string args;
        int code;
        std::string message;
    };
    const Case cases[] = {
        {"--bogus", 2, "unknown argument '--bogus'"},
        {"--fps 0", 2, "--fps"},
        {"--headless --assets '" + (m_Dir / "no-such-folder").string() + "'", 2, "asset folder not found"},
        {"--headless --script '" + (m_Dir / "missing.qts").string() + "'", 2, "cannot read the script"},
        {"--headless --ads reward=maybe", 2, "--ads"},
        {"--headless --play 'not a code!'", 2, "--play: the share code holds ' '"},
        {"--headless --play", 2, "--play needs a share code"},
        {"--headless --day -3", 2, "--day takes a day number from 0 to 1000000, not '-3'"},
        {"--headless --day 1000001", 2, "--day takes a day number"},
        {"--headless --today soon", 2, "--today takes a day number"},
        {"--design --day 5", 2, "--day opens a level to play"},
    };
    for (const Case& c : cases) {
        RunResult r = Start(c.args);
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << ": " << r.err;
    }
    // A line the harness cannot read refuses the script before the game starts; a step that fails ends
    // the run, both naming their line.
    RunResult bad = Start("--headless --script '" + WriteScript("wait 1\nswipe sideways\n") + "'");
    EXPECT_EQ(bad.code, 2);
    EXPECT_NE(bad.err.find("line 2"), std::string::npos) << bad.err;
    RunResult fail =
        Start("--headless --script '" + WriteScript("wait 0.1\n\nexpect this line is never logged\n") + "'");
    EXPECT_EQ(fail.code, 1);
    EXPECT_NE(fail.err.find("line 3"), std::string::npos) << fail.err;
}

TEST_F(ProgramTest, HelpAndVersion) {
    RunResult help = Start("--help");
    EXPECT_EQ(help.code, 0);
    EXPECT_NE(help.out.find("--headless"), std::string::npos);
    RunResult version = Start("--version");
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out.rfind("quarterturn ", 0), 0u);
}

TEST_F(ProgramTest, PassesTheFirstLevelFromTheLevelSelection) {
    RunResult r = Start("--headless --log-tags" + Assets() + " --script '" + Fixture("pass_level1.qts") + "'");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    // Start-up, world entry, play input, level flow and panels, in this order.
    const char* order[] = {"I Init game",         "I ExecuteNode:LoadTableNode", "I On StartProgress Done",
                           "I GameWorldMgr init", "I Current level is: 0",       "I GameWorldMgr init finished",
                           "I Start level",       "I Spawn grid finished",       "I On swipe"};
    std::string log = "\n" + r.out;
    size_t at = 0;
    for (const char* line : order) {
        size_t found = log.find(std::string("\n") + line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << log;
        at = found + 1;
    }
    EXPECT_EQ(LinesWith(r.out, "I On swipe").size(), 3u);
    EXPECT_EQ(LinesWith(r.out, "board 7 dir=").size(), 1u);
    EXPECT_NE(r.out.find("moves=1 passed=1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("panel LevelPassedPanel"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("{\"level\":1,\"levelDataList\":[{\"level\":1,\"star\":3}]}"), std::string::npos) << r.out;
    // The pass was written to the data folder at once.
    EXPECT_FALSE(fs::is_empty(m_Dir / "data"));
}

// The headless demo of `make run` plays the first three levels of the shipped table by their shortest
// solutions; a change of those levels must come with a change of the demo.
TEST_F(ProgramTest, TheHeadlessDemoPassesTheFirstThreeShippedLevels) {
    fs::create_directories(m_Dir / "build/demo");
    RunResult r = Start("--headless --script '" + std::string(QT_SOURCE_DIR) + "/scripts/demo.qts'");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    const auto boards = LinesWith(r.out, "board 7 ");
    ASSERT_EQ(boards.size(), 3u) << r.out;
    for (int level = 1; level <= 3; ++level)
        EXPECT_NE(boards[static_cast<size_t>(level - 1)].find("level=" + std::to_string(level)), std::string::npos)
            << boards[static_cast<size_t>(level - 1)];
    for (const std::string& board : boards) EXPECT_NE(board.find("passed=1"), std::string::npos) << board;
    EXPECT_NE(r.out.find("{\"level\":3,"), std::string::npos) << r.out;
    EXPECT_TRUE(IsPng("build/demo/demo.png"));
}

// The data folder named on the command line is a file: the level is played and passed all the same, and
// the run ends with the one status that says the progress was not kept.
TEST_F(ProgramTest, ProgressThatCannotBeSavedEndsWithStatusThree) {
    std::ofstream(m_Dir / "data") << "not a folder";
    RunResult r = Start("--headless" + Assets() + " --script '" + Fixture("pass_level1.qts") + "'");
    EXPECT_EQ(r.code, 3) << r.err;
    EXPECT_NE(r.err.find("quarterturn: progress could not be saved to "), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    EXPECT_NE(r.out.find("moves=1 passed=1"), std::string::npos) << r.out;
    // A failing step keeps its own status.
    RunResult fail =
        Start("--headless" + Assets() + " --script '" + WriteScript("wait 1\nexpect never logged\n") + "'");
    EXPECT_EQ(fail.code, 1) << fail.err;
}

// A second game on a data folder that a running one holds says so and writes nothing into it: neither
// its stale progress nor anything else. The lock is the kernel's, so it goes with the process that held it.
TEST_F(ProgramTest, SecondGameOnAHeldDataFolderWritesNothingThere) {
    // Level 1 passed again, from whatever progress is there.
    const std::string args = "--headless" + Assets() + " --script '" +
                             WriteScript("wait 2\nclick level 1\nwait 2\nswipe left 3\nwait 3\ndump board\n") + "'";
    ASSERT_EQ(Start(args).code, 0);
    const fs::path data = m_Dir / "data";
    auto snapshot = [&] {
        std::string all;
        for (const auto& entry : fs::recursive_directory_iterator(data))
            if (entry.is_regular_file() && entry.path().filename() != ".lock")
                all += entry.path().string() + "=" + ReadAll(entry.path()) + "\n";
        return all;
    };
    const std::string before = snapshot();

    int fd = ::open((data / ".lock").c_str(), O_RDWR | O_CREAT, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);  // the first game, still running
    RunResult second = Start(args);
    EXPECT_NE(second.err.find("is in use by another Quarter Turn"), std::string::npos) << second.err;
    EXPECT_EQ(second.code, 3) << second.err;
    EXPECT_NE(second.out.find("moves=1 passed=1"), std::string::npos);  // it plays all the same
    EXPECT_EQ(snapshot(), before);
    ::close(fd);

    EXPECT_EQ(Start(args).code, 0);  // the first game gone, its lock went with it
    EXPECT_NE(snapshot(), before);
}

// Restart and home from both panels, as a player presses them.
TEST_F(ProgramTest, RestartAndHomeFromBothPanels) {
    RunResult r = Start("--headless" + Assets() + " --script '" + Fixture("panel_buttons.qts") + "'");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    auto boards = LinesWith(r.out, "board ");
    ASSERT_EQ(boards.size(), 4u) << r.out;
    EXPECT_EQ(boards[0], "board 7 dir=Left level=1 moves=1 passed=0");
    EXPECT_EQ(boards[1], "board 7 dir=Top level=1 moves=0 passed=0") << "restart from the in-game panel";
    EXPECT_EQ(boards[2], "board 7 dir=Top level=1 moves=0 passed=0") << "replay from the level-passed panel";
    EXPECT_EQ(boards[3], "board 7 dir=Top level=2 moves=0 passed=0");
    EXPECT_EQ(LinesWith(r.out, "panel "),
              (std::vector<std::string>{"panel MainGamePanel", "panel LevelPassedPanel",     // passed
                                        "panel MainGamePanel",                               // replayed
                                        "panel MainGamePanel", "panel LevelSelectPanel",     // levels
                                        "panel MainGamePanel", "panel LevelSelectPanel"}));  // home
}

// Undo from its button and both keys, and dump hint before a level, on the way and after the pass.
TEST_F(ProgramTest, UndoAndHintInAScript) {
    RunResult r = Start("--headless" + Assets() + " --script '" + Fixture("undo_hint.qts") + "'");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_EQ(LinesWith(r.out, "hint "), (std::vector<std::string>{"hint none", "hint L", "hint none"})) << r.out;
    auto boards = LinesWith(r.out, "board ");
    ASSERT_EQ(boards.size(), 3u) << r.out;
    EXPECT_EQ(boards[0], "board 7 dir=Top level=1 moves=0 passed=0") << "undo by button";
    EXPECT_EQ(boards[1], "board 7 dir=Top level=1 moves=0 passed=0") << "undo by Z and by Backspace";
    EXPECT_EQ(boards[2], "board 7 dir=Right level=1 moves=1 passed=1") << "the hinted swipe passes";
}

// Retry during a turn, then Undo, at 10, 60 and 240 frames a second. The history keeps the position
// the turn reached, with everything it picked up counted, so undo brings back a board that really stood
// there and the level can still be passed. The session table's levels: one passed by a single swipe,
// one whose first half turn takes two stars, and a Collect level whose first half turn takes a coin.
TEST_F(ProgramTest, RetryDuringATurnThenUndoBringsBackTheBoardTheTurnReached) {
    struct Case {
        const char* script;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        // The winning turn cut short: the pass never showed, so nothing was stored and there is nothing
        // to undo; the start has its hero and passes again.
        {"retry_undo_winning_turn.qts",
         {"board 7 dir=Top level=1 moves=0 passed=0", "cell 0 0 Player", "cell 0 6 Door",
          "counts stars=0 coins=0 shown=Star0 stuck=0", "board 7 dir=Right level=1 moves=1 passed=1",
          "panel MainGamePanel", "panel LevelPassedPanel"}},
        // The new start shows no star; the undone board has both stars gone and counted.
        {"retry_undo_stars.qts",
         {"counts stars=0 coins=0 shown=Star0 stuck=0", "board 7 dir=Down level=2 moves=0 passed=0", "cell 1 1 Door",
          "cell 6 3 MovableBoard", "cell 2 4 MovableBoard", "cell 3 4 StaticBoard", "cell 4 5 Player",
          "cell 5 5 StaticBoard", "pickup 1 2 Star", "counts stars=2 coins=0 shown=Star2 stuck=0"}},
        // The coin the half turn took is gone and counted; the hint goes on, and the rest of the
        // shortest way takes the last two coins and passes.
        {"retry_undo_collect.qts",
         {"counts stars=0 coins=0 shown=Star0 stuck=0 coinline=0/3", "board 7 dir=Down level=3 moves=0 passed=0",
          "cell 0 4 StaticBoard", "cell 5 6 Player", "cell 6 6 Police", "pickup 2 5 Coin", "pickup 3 1 Coin",
          "counts stars=0 coins=1 shown=Star0 stuck=0 coinline=1/3", "hint F",
          "board 7 dir=Top level=3 moves=4 passed=1", "cell 0 0 Police", "cell 0 1 Player", "cell 0 4 StaticBoard",
          "counts stars=0 coins=3 shown=Star0 stuck=0 coinline=3/3", "panel MainGamePanel", "panel LevelPassedPanel"}},
    };
    const std::string assets = " --assets '" + std::string(QT_FIXTURES_DIR) + "/session_res'";
    for (const Case& c : cases) {
        for (int fps : {10, 60, 240}) {
            RunResult r = Start("--headless --dev --fps " + std::to_string(fps) + assets + " --script '" +
                                Fixture(c.script) + "'");
            ASSERT_EQ(r.code, 0) << c.script << " at " << fps << " fps\n" << r.err << r.out;
            // The dumped lines in the order printed.
            std::vector<std::string> got;
            std::istringstream in(r.out);
            for (std::string line; std::getline(in, line);)
                for (const char* prefix : {"board ", "cell ", "pickup ", "counts ", "hint ", "panel "})
                    if (line.rfind(prefix, 0) == 0) got.push_back(line);
            EXPECT_EQ(got, c.lines) << c.script << " at " << fps << " fps";
            fs::remove_all(m_Dir / "data");
        }
    }
}

// Two inputs of one frame are taken in the order they came, a swipe and a key as well as two keys: the
// second turn is refused while the first one runs, and a restart first leaves the new board to turn.
TEST_F(ProgramTest, InputsOfOneFrameAreTakenInTheOrderTheyCame) {
    RunResult r = Start("--headless --assets '" + std::string(QT_FIXTURES_DIR) + "/session_res' --script '" +
                        Fixture("input_order.qts") + "'");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_EQ(LinesWith(r.out, "board "),
              (std::vector<std::string>{"board 7 dir=Down level=1 moves=0 passed=0",    // Space, then a swipe
                                        "board 7 dir=Left level=1 moves=1 passed=0",    // a swipe, then Space
                                        "board 7 dir=Down level=1 moves=0 passed=0",    // R, then Space
                                        "board 7 dir=Top level=1 moves=0 passed=0"}));  // Space, then R
}

// Skip passes at once without a ready rewarded ad, and after one only when it ends well.
TEST_F(ProgramTest, SkipWithAndWithoutAReadyAd) {
    RunResult r = Start("--headless" + Assets() + " --script '" + Fixture("skip_level.qts") + "'");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_EQ(LinesWith(r.out, "board "),
              (std::vector<std::string>{"board 7 dir=Top level=1 moves=0 passed=1",     // no ad: at once
                                        "board 7 dir=Top level=2 moves=0 passed=0",     // ad failed
                                        "board 7 dir=Top level=2 moves=0 passed=0",     // ad still showing
                                        "board 7 dir=Top level=2 moves=0 passed=1"}));  // ad skipped
    std::string analytics = ReadAll(m_Dir / "data" / "analytics.jsonl");
    auto count = [&](const std::string& event) {
        size_t n = 0;
        for (size_t at = analytics.find(event); at != std::string::npos; at = analytics.find(event, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(count("\"SkipRewardAd\""), 2u) << "only skips with a ready ad are reported";
    EXPECT_EQ(count("\"LevelPassed1\""), 1u);
    EXPECT_EQ(count("\"LevelPassed2\""), 1u);
}

// The sound switch swaps its two buttons and stores both switches.
TEST_F(ProgramTest, SoundSwitchSwapsItsButtonsAndIsStored) {
    RunResult r = Start("--headless" + Assets() + " --script '" + Fixture("sound_switch.qts") + "'");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    std::string prefs = ReadAll(m_Dir / "data" / "prefs.json");
    EXPECT_NE(prefs.find("\"SoundEnable\": -1"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("\"MusicEnable\": -1"), std::string::npos) << prefs;
}

namespace {

// The samples of next_level.qts: one per tenth of a second after Next, each the dumped board line and
// whether the wipe panel was open.
struct Sample {
    std::string board;
    bool wipe = false;
    bool passedPanel = false;
};

std::vector<Sample> Samples(const std::string& out) {
    std::vector<Sample> samples;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("board ", 0) == 0)
            samples.push_back({line});
        else if (line == "panel UIClipPanel" && !samples.empty())
            samples.back().wipe = true;
        else if (line == "panel LevelPassedPanel" && !samples.empty())
            samples.back().passedPanel = true;
    }
    return samples;
}

// Tenths of a second until the screen is clear of the wipe for good.
int WipeTenths(const std::vector<Sample>& samples) {
    int last = 0;
    for (size_t i = 0; i < samples.size(); ++i)
        if (samples[i].wipe) last = static_cast<int>(i) + 1;
    return last;
}

}  // namespace

// Next on the level-passed panel: one wipe, and level 2 is on the board under it.
TEST_F(ProgramTest, NextAfterAPassPutsTheNextLevelOnTheBoardThroughOneWipe) {
    RunResult r = Start("--headless" + Assets() + " --script '" + Fixture("next_level.qts") + "'");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    auto samples = Samples(r.out);
    ASSERT_EQ(samples.size(), 40u) << r.out;
    EXPECT_TRUE(samples.front().passedPanel) << "shown under the closing wipe";
    EXPECT_FALSE(samples.back().passedPanel);
    int runs = 0;
    for (size_t i = 0; i < samples.size(); ++i) runs += samples[i].wipe && (i == 0 || !samples[i - 1].wipe);
    EXPECT_EQ(runs, 1) << "one wipe";
    EXPECT_EQ(samples.back().board, "board 7 dir=Top level=2 moves=0 passed=0");
    EXPECT_NE(r.out.find("{\"level\":1,"), std::string::npos);
}

// Reduced motion, switched on in one run and remembered by the next, makes the change from one level
// to the next at least three times shorter in game time; the level still arrives the same.
TEST_F(ProgramTest, ReducedMotionMakesGoingToTheNextLevelAtLeastThreeTimesShorter) {
    RunResult full = Start("--headless" + Assets() + " --script '" + Fixture("next_level.qts") + "'");
    ASSERT_EQ(full.code, 0) << full.err << full.out;
    fs::remove_all(m_Dir / "data");
    RunResult toggle = Start("--headless" + Assets() + " --script '" + Fixture("reduce_motion.qts") + "'");
    ASSERT_EQ(toggle.code, 0) << toggle.err << toggle.out;
    RunResult reduced = Start("--headless" + Assets() + " --script '" + Fixture("next_level.qts") + "'");
    ASSERT_EQ(reduced.code, 0) << reduced.err << reduced.out;

    auto a = Samples(full.out), b = Samples(reduced.out);
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    int slow = WipeTenths(a), quick = WipeTenths(b);
    EXPECT_GT(quick, 0) << "the screen change still shows";
    EXPECT_GE(slow, 3 * quick) << slow << " vs " << quick << " tenths of a second";
    EXPECT_EQ(a.back().board, b.back().board);
}

// The editor's share code of a level, given to --play, opens the program straight into that level; it
// plays and passes as in the table, Home leads to the level selection, and nothing of it is stored:
// a fresh run finds no progress and the analytics heard of no pass.
TEST_F(ProgramTest, TheEditorsShareCodePlaysAndPassesWithNothingStored) {
    RunResult editor =
        Start("--design --level 1 --headless" + Assets() + " --script '" + Fixture("editor_level.qts") + "'");
    ASSERT_EQ(editor.code, 0) << editor.err << editor.out;
    auto codes = LinesWith(editor.out, "ShareCode: ");
    ASSERT_EQ(codes.size(), 1u) << editor.out;
    const std::string code = codes[0].substr(std::string("ShareCode: ").size());
    fs::remove_all(m_Dir / "data");

    RunResult r = Start("--headless" + Assets() + " --play " + code + " --script '" + Fixture("play_shared.qts") + "'");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_EQ(LinesWith(r.out, "panel "),
              (std::vector<std::string>{"panel MainGamePanel",                               // straight in
                                        "panel MainGamePanel", "panel LevelPassedPanel",     // passed
                                        "panel MainGamePanel", "panel LevelSelectPanel"}));  // home
    EXPECT_EQ(LinesWith(r.out, "board ").size(), 1u);
    EXPECT_NE(r.out.find("moves=1 passed=1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("{\"level\":0,\"levelDataList\":[]}"), std::string::npos) << r.out;
    std::string analytics = ReadAll(m_Dir / "data" / "analytics.jsonl");
    EXPECT_EQ(analytics.find("LevelPassed"), std::string::npos) << analytics;

    RunResult again = Start("--headless" + Assets() + " --script '" + WriteScript("wait 2\ndump progress\n") + "'");
    ASSERT_EQ(again.code, 0) << again.err;
    EXPECT_NE(again.out.find("{\"level\":0,\"levelDataList\":[]}"), std::string::npos) << again.out;
}

// The first Collect level introduces its coins and its mode once: a tap goes from card to card, a swipe
// puts the last one away and turns; after a restart of the program the level shows no card at all.
TEST_F(ProgramTest, TheFirstCollectLevelsCardShowsOnceAndNeverAfterARestart) {
    RunResult first = Start("--headless --dev" + Assets() + " --script '" + Fixture("collect_card.qts") + "'");
    ASSERT_EQ(first.code, 0) << first.err << first.out;
    EXPECT_EQ(LinesWith(first.out, "Teaching card: "),
              (std::vector<std::string>{"Teaching card: HalfTurn", "Teaching card: MovableBoard", "Teaching card: Star",
                                        "Teaching card: Coin", "Teaching card: Collect"}));
    EXPECT_EQ(LinesWith(first.out, "board "), std::vector<std::string>{"board 7 dir=Right level=4 moves=1 passed=0"});

    RunResult again = Start("--headless" + Assets() + " --script '" + Fixture("collect_card_again.qts") + "'");
    ASSERT_EQ(again.code, 0) << again.err << again.out;
    EXPECT_TRUE(LinesWith(again.out, "Teaching card: ").empty()) << again.out;
    EXPECT_EQ(LinesWith(again.out, "board "), std::vector<std::string>{"board 7 dir=Right level=4 moves=1 passed=0"});
}

// `--day N` opens day N's level at once and logs it as the editor logs a layout; played through, its pass
// lands in the day's own record (not the progress), which a restart reads back, and its share code plays
// the same board as any shared level. The selection's Today opens the level of the day taken as today.
TEST_F(ProgramTest, DayOpensTheLevelOfTheDayAndItsPassIsKept) {
    std::string solution;
    for (char move : std::string("RLLLLLLRRRRR"))
        solution += std::string(move == 'L' ? "swipe left" : "swipe right") + "\nwait 1\n";
    RunResult r = Start("--headless --day 20812 --today 20812 --script '" +
                        WriteScript("wait 1\nexpect LevelConfig: \ndump panels\n" + solution +
                                    "wait 2\ndump board\ndump days\ndump progress\n") +
                        "'");
    ASSERT_EQ(r.code, 0) << r.err << r.out;
    EXPECT_EQ(LinesWith(r.out, "LevelConfig: "),
              std::vector<std::string>{"LevelConfig: Player|0_4;Door|2_5;StaticBoard|1_2;StaticBoard|4_4;"
                                       "MovableBoard|5_4;LimitedMovableBoard|0_3_0_3_4_3;Star|6_5;Star|3_5;Star|6_4;"});
    EXPECT_EQ(LinesWith(r.out, "DailyLevel: "),
              std::vector<std::string>{"DailyLevel: day 20812, Escape, stars 12|15|18, optimum 12, solution "
                                       "R L L L L L L R R R R R"});
    EXPECT_EQ(LinesWith(r.out, "panel ").front(), "panel MainGamePanel") << "straight into the level";
    EXPECT_NE(r.out.find("level=-1 moves=12 passed=1"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"({"dayDataList":[{"day":20812,"star":3}]})"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(R"({"level":0,"levelDataList":[]})"), std::string::npos) << r.out;
    EXPECT_NE(ReadAll(m_Dir / "data" / "analytics.jsonl").find("\"DailyPassed20812\""), std::string::npos);

    RunResult again = Start("--headless --today 20813 --script '" +
                            WriteScript("wait 1\ndump days\nclick LevelSelectPanel.m_TodayBtn\nwait 2\n"
                                        "expect Playing the level of day 20813\ndump board\n") +
                            "'");
    ASSERT_EQ(again.code, 0) << again.err << again.out;
    EXPECT_NE(again.out.find(R"({"dayDataList":[{"day":20812,"star":3}]})"), std::string::npos) << again.out;
    EXPECT_NE(again.out.find("board 7 dir=Top level=-1 moves=0 passed=0"), std::string::npos) << again.out;

    auto codes = LinesWith(r.out, "ShareCode: ");
    ASSERT_EQ(codes.size(), 1u) << r.out;
    RunResult shared = Start("--headless --play " + codes[0].substr(std::string("ShareCode: ").size()) + " --script '" +
                             WriteScript("wait 1\n" + solution + "wait 2\ndump board\n") + "'");
    ASSERT_EQ(shared.code, 0) << shared.err << shared.out;
    EXPECT_NE(shared.out.find("level=0 moves=12 passed=1"), std::string::npos) << shared.out;
}
