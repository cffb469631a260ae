#include "engine/storage.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <vector>

#include "engine/file_request.h"
#include "engine/log.h"
#include "engine/prefs.h"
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
    if (old)
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");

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

namespace {
// Whether another open of `path` could take the lock now (flock locks belong to one open file, so this
// process's own second open is refused while the game's lock is held).
bool LockIsFree(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0) return true;
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}
}  // namespace

// The player clears the data folder while the game runs: the next write makes it again, with a lock
// file that is held, so a second game started now cannot write there.
TEST_F(StorageTest, ADataFolderRemovedWhileRunningIsMadeAgainWithItsLock) {
    const std::string data = m_Root + "/data";
    ASSERT_TRUE(Storage::LockDataFolder());
    ASSERT_TRUE(Storage::WriteFileAtomic(data + "/cache/progress", "one"));
    EXPECT_FALSE(LockIsFree(data + "/.lock"));
    fs::remove_all(data);
    EXPECT_TRUE(Storage::WriteFileAtomic(data + "/cache/progress", "two"));
    EXPECT_EQ(Storage::ReadFile(data + "/cache/progress"), "two");
    EXPECT_EQ(ModeOf(data), 0700u);
    EXPECT_EQ(ModeOf(data + "/cache"), 0700u);
    ASSERT_TRUE(fs::is_regular_file(data + "/.lock"));
    EXPECT_FALSE(LockIsFree(data + "/.lock"));
}

// A hundred copies kept aside already: the copy kept longest ago goes, so the newest damage is always
// there to look at, and the count stays at a hundred.
TEST_F(StorageTest, DamagedCopiesBeyondAHundredReplaceTheOldest) {
    const std::string path = Storage::dataFolder() + "/record";
    ScopedLogCapture log;
    for (int i = 1; i <= 103; ++i) {
        ASSERT_TRUE(Storage::WriteFileAtomic(path, "damage " + std::to_string(i)));
        ASSERT_TRUE(Storage::KeepAside(path)) << i;
    }
    std::set<std::string> kept;
    int copies = 0;
    for (auto& e : fs::directory_iterator(Storage::dataFolder()))
        if (e.path().filename().string().rfind("record.damaged", 0) == 0) {
            ++copies;
            kept.insert(*Storage::ReadFile(e.path().string()));
        }
    EXPECT_EQ(copies, 100);
    for (int i : {1, 2, 3}) EXPECT_FALSE(kept.contains("damage " + std::to_string(i))) << i;
    for (int i : {4, 50, 101, 102, 103}) EXPECT_TRUE(kept.contains("damage " + std::to_string(i))) << i;
    EXPECT_EQ(log->Count("the oldest"), 3u);
}

// A file read never waits on a FIFO nor reads past its limit: both are refused from what the file is.
TEST_F(StorageTest, ReadsAreRefusedByKindAndSizeBeforeAnythingIsRead) {
    const std::string fifo = m_Root + "/fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string big = m_Root + "/big";
    std::ofstream(big) << std::string(100, 'x');
    const struct {
        std::string path;
        uint64_t limit;
        FileRead::Status status;
        const char* why;
    } cases[] = {
        {fifo, 1000, FileRead::Status::NotAFile, "not a plain file"},
        {m_Root, 1000, FileRead::Status::NotAFile, "folder"},
        {"/dev/zero", 1000, FileRead::Status::NotAFile, "not a plain file"},
        {big, 99, FileRead::Status::TooLarge, "100 bytes, over the limit of 99"},
        {big, 100, FileRead::Status::Read, ""},
        {m_Root + "/none", 100, FileRead::Status::Missing, ""},
    };
    for (const auto& c : cases) {
        FileRead r = Storage::ReadFileLimited(c.path, c.limit);
        EXPECT_EQ(r.status, c.status) << c.path;
        EXPECT_NE(r.why.find(c.why), std::string::npos) << c.path << ": " << r.why;
        EXPECT_EQ(r.bytes.has_value(), c.status == FileRead::Status::Read) << c.path;
    }
}
