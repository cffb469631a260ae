// The progress file survives a game killed while it saves: the torture tool kills a saving child at
// random moments and checks the file after every kill. The same tool with naive in-place writes must
// report a torn file, which shows that the check can fail.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct ToolRun {
    int status = -1;
    std::string out;
};

ToolRun Torture(const std::string& args) {
    std::string tool = std::string(QT_BINARY_DIR) + "/tools/save_torture";
    ToolRun run;
    if (!std::filesystem::exists(tool)) {
        run.out = "no torture tool at " + tool;
        return run;
    }
    std::FILE* pipe = ::popen((tool + " " + args + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(SaveTortureTest, ProgressSurvivesFiftyKillsDuringSaves) {
    ToolRun run = Torture("--kills 50 --seed 7");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("kills survived: 50 of 50"), std::string::npos) << run.out;
}

// The record of the level of the day is written by the same save: it survives the same kills.
TEST(SaveTortureTest, DayRecordSurvivesFiftyKillsDuringSaves) {
    ToolRun run = Torture("--kills 50 --seed 11 --record days");
    EXPECT_EQ(run.status, 0) << run.out;
    EXPECT_NE(run.out.find("kills survived: 50 of 50"), std::string::npos) << run.out;
}

TEST(SaveTortureTest, InPlaceWritesAreCaughtTorn) {
    ToolRun run = Torture("--kills 40 --seed 7 --in-place");
    EXPECT_EQ(run.status, 1) << run.out;
    EXPECT_NE(run.out.find("round "), std::string::npos) << run.out;
}

TEST(SaveTortureTest, BadArgumentsAreRefused) {
    ToolRun run = Torture("--kills zero");
    EXPECT_EQ(run.status, 2) << run.out;
}

}  // namespace
