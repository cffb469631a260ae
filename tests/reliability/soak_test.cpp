// A short soak: the headless game under a seeded random script of swipes, taps, keys, ads changes and
// waits for a few minutes of game time. It must finish its script, log no error, and keep a progress
// record that reads back.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int Shell(const std::string& cmd) {
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(SoakTest, ThreeMinutesOfRandomPlayEndCleanly) {
    const std::string bin = QT_BINARY_DIR;
    ASSERT_TRUE(fs::exists(bin + "/tools/soak_script")) << "build the soak script writer first";
    ASSERT_TRUE(fs::exists(bin + "/quarterturn")) << "build the game first";
    fs::path dir = fs::temp_directory_path() / ("qt_soak_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);

    for (int seed : {1, 4}) {
        fs::path script = dir / ("soak" + std::to_string(seed) + ".qts");
        fs::path out = dir / "out.txt", err = dir / "err.txt";
        ASSERT_EQ(Shell(bin + "/tools/soak_script --seed " + std::to_string(seed) + " --minutes 3 > '" +
                        script.string() + "'"),
                  0);
        fs::remove_all(dir / "data");
        int code = Shell("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + bin +
                         "/quarterturn' --headless --log-tags --seed " + std::to_string(seed) + " --data '" +
                         (dir / "data").string() + "' --script '" + script.string() + "' > '" + out.string() +
                         "' 2> '" + err.string() + "'");
        std::string log = ReadAll(out);
        EXPECT_EQ(code, 0) << "seed " << seed << ": " << ReadAll(err);
        EXPECT_EQ(ReadAll(err), "") << "seed " << seed;

        // No error lines; the script got into play and the final progress dump is a record.
        std::istringstream lines(log);
        std::string line, lastRecord;
        int turns = 0;
        while (std::getline(lines, line)) {
            EXPECT_NE(line.rfind("E ", 0), 0u) << "seed " << seed << ": " << line;
            if (line.rfind("I Current dir is: ", 0) == 0) ++turns;
            if (line.rfind("{\"level\":", 0) == 0) lastRecord = line;
        }
        // Seed 4 passes the first two levels in five turns and then idles on the level selection.
        EXPECT_GE(turns, 5) << "seed " << seed << ": the random play never got onto a board";
        EXPECT_NE(lastRecord.find("\"levelDataList\":["), std::string::npos) << "seed " << seed;
    }
    fs::remove_all(dir);
}

}  // namespace
