// The program run as a player's shell would run it, against input made to hurt it: share codes and
// scripts with control bytes, files that are huge, FIFOs or folders where a file should be, a lock path
// that is not a file, table ids that do not fit. Each case ends in a clear status and line, never a hang
// (every run has a time limit), and nothing the player had is lost.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include "board/share_code.h"
#include "tests/app/program_run.h"

namespace fs = std::filesystem;

namespace {

using program_run::ReadAll;
using program_run::RunResult;

void WriteFile(const fs::path& p, const std::string& text) {
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << text;
}

// A file of `bytes` bytes that takes no room on the disk.
void SparseFile(const fs::path& p, uintmax_t bytes) {
    WriteFile(p, "");
    fs::resize_file(p, bytes);
}

// The one error line a refused run prints: exactly one line, no control byte in it.
::testing::AssertionResult OneCleanLine(const std::string& text) {
    if (std::count(text.begin(), text.end(), '\n') != 1 || text.back() != '\n')
        return ::testing::AssertionFailure() << "not one line: " << text;
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c == 0x7f) return ::testing::AssertionFailure() << "control byte " << int(c) << " in: " << text;
    }
    return ::testing::AssertionSuccess();
}

class HostileInputTest : public program_run::ProgramFolderTest {
protected:
    std::string Assets(const fs::path& folder = fs::path(QT_FIXTURES_DIR) / "app_res") {
        return " --assets '" + folder.string() + "'";
    }
    // Level 1 of the tests' table passed with one turn, from whatever progress is there.
    std::string PassLevel1() { return Script("wait 2\nclick level 1\nwait 2\nswipe left 3\nwait 3\ndump board\n"); }
    std::string Script(const std::string& text) {
        WriteFile(m_Dir / "script.qts", text);
        return " --script '" + (m_Dir / "script.qts").string() + "'";
    }
    // The progress file of a data folder: the one file in cache/ that is not a copy kept aside.
    fs::path ProgressFile() {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(Data() / "cache", ec))
            if (e.path().filename().string().find('.') == std::string::npos) return e.path();
        return {};
    }
};

constexpr const char* STARS = "3|5|8";

}  // namespace

// A code that does not make a playable level is refused before anything starts: status 2 and one line
// that quotes the code's text escaped and cut, whatever bytes it holds.
TEST_F(HostileInputTest, ShareCodesThatCannotBePlayedAreRefusedOnOneLine) {
    const struct {
        std::string code;
        std::string mentions;
    } cases[] = {
        {ShareCode::Encode("Escape", STARS, "StaticBoard|6_1;Door|6_6;"), "it has no hero"},
        {ShareCode::Encode("Collect", STARS, "Coin|2_2;"), "it has no hero"},
        {ShareCode::Encode("Escape", STARS, "Player|3_3;Star|1_1;"), "an Escape level without a door"},
        {ShareCode::Encode("Escape", STARS, "Player|3_3;Door|9_9;"), "does not fit the board"},
        {ShareCode::Encode("Escape", STARS, "Player|-1_3;Door|6_6;"), "--play:"},
        // A line break and a terminal's title sequence inside the texts.
        {"engndngdCgndngndnb", "--play:"},
        {ShareCode::Encode("Esc\x1b]0;owned\x07"
                           "ape",
                           STARS, "Player|3_3;Door|6_6;"),
         "\\e]0;owned\\x07"},
        {ShareCode::Encode("Esc\nape", STARS, "Player|3_3;Door|6_6;"), "'Esc\\nape'"},
        // A long bad entry is quoted by its start and its size.
        {ShareCode::Encode("Escape", STARS, "Player|3_3;" + std::string(5000, 'Q') + ";"), "bytes)"},
    };
    for (const auto& c : cases) {
        RunResult r = Start("--headless --play '" + c.code + "'");
        EXPECT_EQ(r.code, 2) << c.mentions << ": " << r.err;
        EXPECT_TRUE(OneCleanLine(r.err)) << c.mentions;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        EXPECT_LT(r.err.size(), 800u) << r.err;
        EXPECT_EQ(r.out.find("Start level"), std::string::npos) << c.mentions;
    }
    // A playable code still plays.
    RunResult ok = Start("--headless --play '" + ShareCode::Encode("Escape", STARS, "Player|3_3;Door|6_6;") + "'" +
                         Script("wait 2\nexpect Start level\n"));
    EXPECT_EQ(ok.code, 0) << ok.err;
}

// Files that are not what the game expects at their place: each run ends by itself with a clear status,
// plays when it can, and keeps what was there aside instead of reading it whole or waiting on it.
TEST_F(HostileInputTest, FilesThatAreHugeOrNotFilesNeverHangOrExhaustTheGame) {
    const fs::path assetCopy = m_Dir / "res";
    const struct {
        const char* what;
        std::function<void()> plant;
        std::function<std::string()> args;
        int code;
        std::function<void(const RunResult&)> check;
    } cases[] = {
        {"a progress file of 1 GiB", [&] { SparseFile(ProgressFile(), 1ull << 30); },
         [&] { return "--headless" + Assets() + PassLevel1(); }, 0,
         [&](const RunResult& r) {
             fs::path kept = ProgressFile().string() + ".damaged";
             EXPECT_EQ(fs::file_size(kept), 1ull << 30) << r.out;
             EXPECT_LT(fs::file_size(ProgressFile()), 4096u);
             EXPECT_NE(r.out.find("could not be read; it was kept as "), std::string::npos) << r.out;
             EXPECT_NE(r.out.find("over the limit"), std::string::npos);
         }},
        {"prefs.json of 1 GiB", [&] { SparseFile(Data() / "prefs.json", 1ull << 30); },
         [&] { return "--headless" + Assets() + PassLevel1(); }, 0,
         [&](const RunResult& r) {
             EXPECT_EQ(fs::file_size(Data() / "prefs.json.damaged"), 1ull << 30) << r.out;
             EXPECT_TRUE(!fs::exists(Data() / "prefs.json") || fs::file_size(Data() / "prefs.json") < 4096u);
         }},
        {"a FIFO at analytics.jsonl",
         [&] {
             fs::remove(Data() / "analytics.jsonl");
             ASSERT_EQ(::mkfifo((Data() / "analytics.jsonl").c_str(), 0600), 0);
         },
         [&] { return "--headless" + Assets() + PassLevel1(); }, 0,
         [&](const RunResult& r) {
             EXPECT_NE(r.out.find("moves=1 passed=1"), std::string::npos) << r.out;
             EXPECT_EQ(r.out.find("Analytics: cannot write"), r.out.rfind("Analytics: cannot write")) << "said once";
         }},
        {"a FIFO at an asset the game reads at the first level",
         [&] {
             fs::copy(fs::path(QT_FIXTURES_DIR) / "app_res", assetCopy, fs::copy_options::recursive);
             fs::remove(assetCopy / "config/Teaching.txt");
             ASSERT_EQ(::mkfifo((assetCopy / "config/Teaching.txt").c_str(), 0600), 0);
         },
         [&] { return "--headless" + Assets(assetCopy) + PassLevel1(); }, 0,
         [&](const RunResult& r) { EXPECT_NE(r.out.find("moves=1 passed=1"), std::string::npos) << r.out; }},
        {"a level table of 2.2 GiB",
         [&] {
             fs::copy(fs::path(QT_FIXTURES_DIR) / "app_res", assetCopy, fs::copy_options::recursive);
             SparseFile(assetCopy / "config/Level.txt", 2200ull << 20);
         },
         [&] { return "--headless" + Assets(assetCopy) + Script("wait 2\n"); }, 0,
         [&](const RunResult& r) {
             // Refused from its size: nothing of it is read, so it costs no time and no memory.
             EXPECT_NE(r.out.find("over the limit of 2147483647"), std::string::npos) << r.out;
             EXPECT_EQ(r.out.find("Parse Success TDLevel"), std::string::npos);
         }},
        {"a FIFO as the script", [&] { ASSERT_EQ(::mkfifo((m_Dir / "fifo.qts").c_str(), 0600), 0); },
         [&] { return "--headless --script '" + (m_Dir / "fifo.qts").string() + "'"; }, 2,
         [&](const RunResult& r) {
             EXPECT_TRUE(OneCleanLine(r.err));
             EXPECT_NE(r.err.find("not a plain file"), std::string::npos) << r.err;
         }},
        {"a folder as the script", [&] { fs::create_directories(m_Dir / "folder.qts"); },
         [&] { return "--headless --script '" + (m_Dir / "folder.qts").string() + "'"; }, 2,
         [&](const RunResult& r) { EXPECT_NE(r.err.find("it is a folder"), std::string::npos) << r.err; }},
        {"a script of 65 MiB", [&] { SparseFile(m_Dir / "huge.qts", 65ull << 20); },
         [&] { return "--headless --script '" + (m_Dir / "huge.qts").string() + "'"; }, 2,
         [&](const RunResult& r) {
             EXPECT_TRUE(OneCleanLine(r.err));
             EXPECT_NE(r.err.find("over the limit of 67108864"), std::string::npos) << r.err;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Data());
        fs::remove_all(assetCopy);
        // A first run makes the data folder and its files.
        ASSERT_EQ(Start("--headless" + Assets() + PassLevel1()).code, 0);
        c.plant();
        RunResult r = Start(c.args());
        EXPECT_EQ(r.code, c.code) << r.err;
        c.check(r);
    }
}

// The data folder's lock path holds something that is not a file: it is moved aside, a fresh lock is
// taken, and the pass is saved as usual (never written without the lock).
TEST_F(HostileInputTest, ALockPathThatIsNotAFileIsMovedAsideAndTakenAfresh) {
    const struct {
        const char* what;
        std::function<void(const fs::path&)> plant;
    } cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directories(p / "inner"); }},
        {"a link", [&](const fs::path& p) { fs::create_symlink(m_Dir / "elsewhere", p); }},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(Data());
        fs::create_directories(Data());
        c.plant(Data() / ".lock");
        RunResult r = Start("--headless" + Assets() + PassLevel1());
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(Data() / ".lock"))) << r.out;
        EXPECT_TRUE(fs::exists(fs::symlink_status(Data() / ".lock.moved")));
        EXPECT_NE(r.out.find("was not a plain file; it was moved to"), std::string::npos) << r.out;
        EXPECT_FALSE(ProgressFile().empty()) << "the pass is saved";
        EXPECT_FALSE(fs::exists(m_Dir / "elsewhere")) << "the link was not followed";
    }
}

// Scripts: a byte-order mark is read past; binary bytes are quoted escaped; a file of nothing but bad
// lines is refused by its first few and a count, not echoed whole.
TEST_F(HostileInputTest, ScriptsWithAMarkBinaryBytesOrEndlessBadLines) {
    RunResult bom = Start("--headless" + Assets() + Script("\xEF\xBB\xBFwait 1\nexpect Init game\n"));
    EXPECT_EQ(bom.code, 0) << bom.err;

    RunResult binary = Start("--headless" + Script("wait 1\n\x1b[31m\xff\xfe\x01 \x9b\n"));
    EXPECT_EQ(binary.code, 2);
    EXPECT_TRUE(OneCleanLine(binary.err));
    EXPECT_NE(binary.err.find("line 2: unknown command '\\e[31m\\xff\\xfe\\x01'"), std::string::npos) << binary.err;
    EXPECT_EQ(binary.err.find('\xff'), std::string::npos);

    std::string flood;
    for (int i = 0; i < 200000; ++i) flood += "bogus" + std::to_string(i) + "\n";
    RunResult many = Start("--headless" + Script(flood));
    EXPECT_EQ(many.code, 2);
    EXPECT_TRUE(OneCleanLine(many.err));
    EXPECT_LT(many.err.size(), 4000u);
    EXPECT_NE(many.err.find("line 1: unknown command 'bogus0'"), std::string::npos) << many.err;
    EXPECT_NE(many.err.find("and 199980 more bad lines"), std::string::npos) << many.err;
}

// Level numbers that do not fit 32 bits once read as 0 with no word; now each such row is refused by the
// cell's own text and the other levels play.
TEST_F(HostileInputTest, TableIdsOutOfRangeAreRefusedByName) {
    const fs::path res = m_Dir / "res";
    fs::copy(fs::path(QT_FIXTURES_DIR) / "app_res", res, fs::copy_options::recursive);
    std::string table = ReadAll(res / "config/Level.txt");
    for (const char* id : {"2147483648", "1e30", "seven"})
        table += std::string(id) + "\tEscape\t1|2|3\tPlayer|0_0;Door|0_6;\n";
    WriteFile(res / "config/Level.txt", table);
    RunResult r = Start("--headless --log-tags" + Assets(res) + PassLevel1());
    EXPECT_EQ(r.code, 0) << r.err;
    for (const char* id : {"2147483648", "1e30", "seven"})
        EXPECT_NE(r.out.find("E Level table: a row with LevelID '" + std::string(id) + "' is refused"),
                  std::string::npos)
            << id << "\n"
            << r.out;
    EXPECT_EQ(r.out.find("already exists"), std::string::npos) << r.out;
}

// A fresh data folder that cannot be made: a run of three levels says each fault once (and counts
// repeats) instead of once per write.
TEST_F(HostileInputTest, AFolderThatCannotBeWrittenIsSaidOnceNotPerWrite) {
    WriteFile(Data(), "a file where the folder should be");
    RunResult r = Start("--headless --log-tags --script '" + std::string(QT_SOURCE_DIR) + "/scripts/demo.qts'");
    EXPECT_EQ(r.code, 3) << r.err;
    std::istringstream lines(r.out);
    std::map<std::string, int> seen;
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("E ", 0) == 0) ++seen[line];
    for (const auto& [line, count] : seen) EXPECT_EQ(count, 1) << line;
    EXPECT_LT(seen.size(), 12u);
}
