// The editor run as a designer runs the program: `quarterturn --design --headless --script ...`.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct ScriptRun {
    int status = -1;
    std::vector<std::string> lines;
};

ScriptRun RunScript(const std::string& script) {
    namespace fs = std::filesystem;
    fs::path data = fs::temp_directory_path() / ("qt_editor_script_" + std::to_string(::getpid()));
    fs::create_directories(data);
    std::string cmd = "'" + std::string(QT_BINARY_DIR) + "/quarterturn' --design --headless --data '" + data.string() +
                      "' --script '" + std::string(QT_FIXTURES_DIR) + "/scripts/" + script + "' 2>&1";
    ScriptRun run;
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) return run;
    std::string line;
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), buf.size(), pipe)) {
        line += buf.data();
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            run.lines.push_back(line);
            line.clear();
        }
    }
    if (!line.empty()) run.lines.push_back(line);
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
    int found = 0;
    for (const auto& l : run.lines)
        if (l.rfind("LevelConfig:", 0) == 0) {
            ++found;
            EXPECT_EQ(l, "LevelConfig: ");
        }
    EXPECT_EQ(found, 1);
}
