// The editor run as a designer runs the program: `quarterturn --design --headless --script ...`.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The status stays -1 when the program could not be started; otherwise it is what pclose returns,
// a wait status rather than the bare exit code, with 0 for a normal exit with code 0. Lines are
// kept without their newline.
struct ScriptRun {
    int status = -1;
    std::vector<std::string> lines;
};

// Runs the program to its end and collects its output, with stderr merged in so that warnings are
// found among the lines too. The extra arguments go to the shell as they are, so callers quote
// their own paths.
ScriptRun RunScript(const std::string& script, const std::string& extraArgs = "") {
    namespace fs = std::filesystem;
    // The process id keeps test processes running side by side out of each other's data; runs
    // within one process take turns with the same folder.
    fs::path data = fs::temp_directory_path() / ("qt_editor_script_" + std::to_string(::getpid()));
    fs::create_directories(data);
    std::string cmd = "'" + std::string(QT_BINARY_DIR) + "/quarterturn' --design --headless --data '" + data.string() +
                      "' --script '" + std::string(QT_FIXTURES_DIR) + "/scripts/" + script + "' " + extraArgs + " 2>&1";
    ScriptRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    std::string line;
    std::array<char, 4096> buf{};
    // fgets hands over at most 4095 characters, so a longer line arrives in pieces and is joined
    // until its newline comes.
    while (fgets(buf.data(), buf.size(), pipe)) {
        line += buf.data();
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            run.lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty()) run.lines.push_back(line);
    // pclose waits for the program to end, so the data folder is removed only once nothing is
    // using it.
    run.status = pclose(pipe);
    fs::remove_all(data);
    return run;
}

bool HaveProgram() { return std::filesystem::exists(std::string(QT_BINARY_DIR) + "/quarterturn"); }

}  // namespace

TEST(EditorScript, ScriptsPassThroughTheProgram) {
    if (!HaveProgram()) GTEST_SKIP() << "the quarterturn program is not built";
    for (const char* script : {"editor_tracks.qts", "editor_star.qts", "editor_playtest.qts"}) {
        ScriptRun run = RunScript(script);
        std::string all;
        for (const auto& l : run.lines) all += l + "\n";
        EXPECT_EQ(run.status, 0) << script << "\n" << all;
    }
}

TEST(EditorScript, EmptyBoardLogsAnEmptyLayoutLine) {
    if (!HaveProgram()) GTEST_SKIP() << "the quarterturn program is not built";
    ScriptRun run = RunScript("editor_empty.qts");
    ASSERT_EQ(run.status, 0);
    // Counting catches a missing line as well as a repeated one; the comparison alone would pass
    // if no layout line were printed.
    int found = 0;
    for (const auto& l : run.lines)
        if (l.rfind("LevelConfig:", 0) == 0) {
            ++found;
            EXPECT_EQ(l, "LevelConfig: ");
        }
    EXPECT_EQ(found, 1);
}

// `--level N` opens a level of the table for editing; the fixture table keeps the test off the shipped
// levels. A level the table lacks warns and leaves the board empty.
TEST(EditorScript, LevelOptionOpensThatLevelForEditing) {
    if (!HaveProgram()) GTEST_SKIP() << "the quarterturn program is not built";
    const std::string assets = "--assets '" + std::string(QT_FIXTURES_DIR) + "/app_res'";
    struct Case {
        int level;
        std::vector<std::string> dump;  // the board lines of each dump, cells in the board's list order
        std::string layout;
    };
    // The dump has cell 3 0 before 1 3 and the layout line has them the other way round, so each
    // order is spelled out.
    const Case cases[] = {
        {1,
         {"board 7 dir=Top level=0 moves=0 passed=0", "cell 0 0 Player", "cell 3 0 MovableBoard",
          "cell 1 3 StaticBoard", "cell 0 6 Door", "pickup 0 3 Star"},
         "LevelConfig: Player|0_0;Door|0_6;StaticBoard|1_3;MovableBoard|3_0;Star|0_3;"},
        {99, {"board 7 dir=Top level=0 moves=0 passed=0"}, "LevelConfig: "},
    };
    for (const Case& c : cases) {
        ScriptRun run = RunScript("editor_level.qts", assets + " --level " + std::to_string(c.level));
        std::string all;
        for (const auto& l : run.lines) all += l + "\n";
        ASSERT_EQ(run.status, 0) << all;
        std::vector<std::string> board;
        bool warned = false, layoutSeen = false;
        for (const auto& l : run.lines) {
            if (l.rfind("board ", 0) == 0 || l.rfind("cell ", 0) == 0 || l.rfind("pickup ", 0) == 0) board.push_back(l);
            if (l.find("no level " + std::to_string(c.level)) != std::string::npos) warned = true;
            // Each layout line overwrites the result, so the last one printed decides.
            if (l.rfind("LevelConfig:", 0) == 0) layoutSeen = l == c.layout;
        }
        // Both dumps show the level: play-testing goes on on the same board.
        std::vector<std::string> twice = c.dump;
        // Level 1 expects its 6 lines twice, 12 in all, and level 99 its single board line twice.
        twice.insert(twice.end(), c.dump.begin(), c.dump.end());
        EXPECT_EQ(board, twice) << "level " << c.level << "\n" << all;
        // Checked both ways: level 99 must warn and level 1 must not.
        EXPECT_EQ(warned, c.level == 99) << all;
        EXPECT_TRUE(layoutSeen) << all;
    }
}
