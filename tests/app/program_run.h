// The quarterturn program run as a player's shell would run it: in a temporary folder of the test's
// own with its data folder inside, the output kept in files, no input, and a run that hangs ended after
// a minute (status 124).
#pragma once
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace program_run {

struct RunResult {
    int code = -1;
    std::string out, err;
};

inline std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

class ProgramFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        m_Dir = std::filesystem::temp_directory_path() /
                ("qt_" + std::string(test->test_suite_name()) + "_" + std::to_string(::getpid()) + "_" + test->name());
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
    }
    void TearDown() override { std::filesystem::remove_all(m_Dir); }

    std::filesystem::path Data() const { return m_Dir / "data"; }

    RunResult Start(const std::string& args) {
        std::string cmd = "cd '" + m_Dir.string() +
                          "' && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 5 60 '" +
                          std::string(QT_BINARY_DIR) + "/quarterturn' --data '" + Data().string() + "' " + args +
                          " >out.txt 2>err.txt </dev/null";
        RunResult r;
        int status = std::system(cmd.c_str());
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = ReadAll(m_Dir / "out.txt");
        r.err = ReadAll(m_Dir / "err.txt");
        return r;
    }

    std::filesystem::path m_Dir;
};

}  // namespace program_run
