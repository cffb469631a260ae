#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/file_request.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/storage.h"
#include "engine/world.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {
// A fresh data folder per test; preferences forget what an earlier test loaded.
class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/qt-storage-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        m_Root = pattern;
        Storage::SetDataFolder(m_Root + "/data");
        PlayerPrefs::Reload();
    }
    void TearDown() override {
        Storage::ResetFolders();
        PlayerPrefs::Reload();
        fs::remove_all(m_Root);
    }
    std::string m_Root;
};

unsigned ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 0777;
}
}  // namespace

TEST_F(StorageTest, DataFolderIsCreatedOwnerOnlyAndDefaultsToXdg) {
    EXPECT_EQ(Storage::dataFolder(), m_Root + "/data");
    EXPECT_TRUE(fs::is_directory(m_Root + "/data"));
    EXPECT_EQ(ModeOf(m_Root + "/data"), 0700u);

    Storage::ResetFolders();
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old ? old : "";
    ::setenv("XDG_DATA_HOME", (m_Root + "/xdg/").c_str(), 1);
    EXPECT_EQ(Storage::dataFolder(), m_Root + "/xdg/quarterturn");
    EXPECT_TRUE(fs::is_directory(m_Root + "/xdg/quarterturn"));
    if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");

    EXPECT_FALSE(Storage::assetFolder().empty());
    Storage::SetAssetFolder("/somewhere/res/");
    EXPECT_EQ(Storage::assetFolder(), "/somewhere/res");
}

TEST_F(StorageTest, AtomicWriteReplacesWholeFileOrLeavesTheOldOne) {
    std::string path = Storage::dataFolder() + "/save.bin";
    ASSERT_TRUE(Storage::WriteFileAtomic(path, std::string("old\0data", 8)));
    ASSERT_TRUE(Storage::WriteFileAtomic(path, "new"));
    EXPECT_EQ(Storage::ReadFile(path), "new");

    ScopedLogCapture log;
    // A folder in the way cannot be replaced by a file; nothing of it is lost and no temp file stays.
    fs::create_directories(m_Root + "/data/busy/inner");
    EXPECT_FALSE(Storage::WriteFileAtomic(m_Root + "/data/busy", "x"));
    EXPECT_TRUE(fs::is_directory(m_Root + "/data/busy/inner"));
    EXPECT_FALSE(Storage::WriteFileAtomic(m_Root + "/missing/file", "x"));
    EXPECT_EQ(log->CountLevel(LogLevel::Error), 2u);
    EXPECT_TRUE(log->Contains(m_Root + "/missing/file"));
    int entries = 0;
    // Beside save.bin only the folder's lock, which the first write into the data folder took.
    for (auto& e : fs::directory_iterator(m_Root + "/data"))
        entries += e.path().filename() != "busy" && e.path().filename() != ".lock";
    EXPECT_EQ(entries, 1) << "only save.bin";
    EXPECT_EQ(Storage::ReadFile(m_Root + "/nothing"), std::nullopt);
}

// The browser copies the data folder to lasting storage when told of a write: it must hear of every
// file that was written (prefs included) and of none whose write failed.
TEST_F(StorageTest, WriteListenerHearsOfEveryWrittenFileOnly) {
    std::vector<std::string> heard;
    Storage::SetWriteListener([&heard](const std::string& path) { heard.push_back(path); });
    std::string path = Storage::dataFolder() + "/save.bin";
    EXPECT_TRUE(Storage::WriteFileAtomic(path, "one"));
    PlayerPrefs::SetInt("SoundEnable", -1);
    {
        ScopedLogCapture log;
        EXPECT_FALSE(Storage::WriteFileAtomic(m_Root + "/missing/file", "x"));
    }
    Storage::SetWriteListener({});
    EXPECT_TRUE(Storage::WriteFileAtomic(path, "two"));
    EXPECT_EQ(heard, (std::vector<std::string>{path, PlayerPrefs::filePath()}));
}

TEST_F(StorageTest, PrefsSurviveARestart) {
    PlayerPrefs::SetInt("SoundEnable", -1);
    PlayerPrefs::SetString("DataRecord", "line \"one\"\nline two");
    PlayerPrefs::SetInt("Gone", 3);
    PlayerPrefs::DeleteKey("Gone");
    PlayerPrefs::Reload();
    EXPECT_EQ(PlayerPrefs::GetInt("SoundEnable"), -1);
    EXPECT_EQ(PlayerPrefs::GetString("DataRecord"), "line \"one\"\nline two");
    EXPECT_FALSE(PlayerPrefs::HasKey("Gone"));
    EXPECT_EQ(PlayerPrefs::GetInt("MusicEnable", 1), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("DataRecord", 7), 7) << "a text is not an integer";
    EXPECT_EQ(PlayerPrefs::GetString("SoundEnable", "d"), "d");
    PlayerPrefs::DeleteAll();
    PlayerPrefs::Reload();
    EXPECT_FALSE(PlayerPrefs::HasKey("SoundEnable"));
}

TEST_F(StorageTest, DamagedPrefsFileGivesEmptyStoreAndAWarning) {
    const char* damaged[] = {"{\"SoundEnable\": 1, \"Mus", "\x01\x02\xff garbage", "[1, 2]", ""};
    for (size_t i = 0; i < std::size(damaged); ++i) {
        const char* text = damaged[i];
        ASSERT_TRUE(Storage::WriteFileAtomic(PlayerPrefs::filePath(), text));
        PlayerPrefs::Reload();
        ScopedLogCapture log;
        EXPECT_FALSE(PlayerPrefs::HasKey("SoundEnable")) << text;
        EXPECT_EQ(log->CountLevel(LogLevel::Warning), 1u) << text;
        // Each damaged file is kept in a copy of its own, never written over by a later one.
        const std::string aside = PlayerPrefs::filePath() + ".damaged" + (i == 0 ? "" : "-" + std::to_string(i + 1));
        EXPECT_EQ(Storage::ReadFile(aside).value_or("missing"), text);
        EXPECT_TRUE(log->Contains("kept as " + aside)) << text;
        // The store keeps working and writes a good file again.
        PlayerPrefs::SetInt("MusicEnable", -1);
        PlayerPrefs::Reload();
        EXPECT_EQ(PlayerPrefs::GetInt("MusicEnable"), -1) << text;
    }
}

TEST_F(StorageTest, FileRequestCompletesInTheNextFrame) {
    std::string path = Storage::dataFolder() + "/Level.txt";
    ASSERT_TRUE(Storage::WriteFileAtomic(path, "LevelID\t1\n"));
    World world;
    auto ok = FileRequest::Read(path);
    auto missing = FileRequest::Read(m_Root + "/config/Nope.txt");
    int callbacks = 0;
    ok->OnDone([&](FileRequest& r) { callbacks += r.error().empty(); });
    EXPECT_FALSE(ok->isDone());
    world.Tick(0.1f);
    EXPECT_TRUE(ok->isDone());
    EXPECT_EQ(ok->error(), "");
    EXPECT_EQ(ok->bytes(), "LevelID\t1\n");
    EXPECT_EQ(callbacks, 1);
    EXPECT_TRUE(missing->isDone());
    EXPECT_NE(missing->error().find(m_Root + "/config/Nope.txt"), std::string::npos);
    EXPECT_EQ(missing->bytes(), "");
}

TEST_F(StorageTest, AtomicWriteClearsTempFilesOfWritersThatDied) {
    std::string folder = Storage::dataFolder();
    // A child that has exited stands for a writer killed mid-save; our parent is a writer still running.
    pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    std::string dead = folder + "/.save.bin.tmp" + std::to_string(child) + "-0";
    std::string live = folder + "/.save.bin.tmp" + std::to_string(::getppid()) + "-0";
    std::string other = folder + "/.other.bin.tmp" + std::to_string(child) + "-0";
    for (const auto& p : {dead, live, other}) std::ofstream(p) << "torn";
    ASSERT_TRUE(Storage::WriteFileAtomic(folder + "/save.bin", "new"));
    EXPECT_FALSE(fs::exists(dead));
    EXPECT_TRUE(fs::exists(live));
    EXPECT_TRUE(fs::exists(other));  // only the file being written is tidied
}
