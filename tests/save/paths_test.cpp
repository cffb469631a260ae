/*
 * Checks how folder paths are worked out and kept, how a file is looked up among downloaded,
 * search and shipped folders, how it is read over frames or at once, and how the project
 * configuration falls back. FilePath and ProjectPathConfig hold on to what they first worked out,
 * so the fixture points engine::Storage at its own folders and then resets both. After that a test
 * writes the files it needs, asks for a path or a read, and compares the result, often together
 * with the captured log. The text-cutting test touches no folder and does without the fixture.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/log.h"
#include "engine/routine.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "save/file_mgr.h"
#include "save/file_path.h"
#include "save/project_path_config.h"
#include "toolbox/path_helper.h"

namespace fs = std::filesystem;

namespace {

// Data and asset folders of the test's own, so nothing touches the player's files.
class PathsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the test's name, so tests do not share files.
        m_Root =
            fs::path(QT_BINARY_DIR) / "paths_test" / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Removes what an earlier run left, since TearDown does not delete the files.
        fs::remove_all(m_Root);
        fs::create_directories(m_Root / "data");
        fs::create_directories(m_Root / "assets" / "config");
        engine::Storage::SetDataFolder((m_Root / "data").string());
        engine::Storage::SetAssetFolder((m_Root / "assets").string());
        // Without these resets, paths and configuration kept from a test before would still point
        // to its folders.
        FilePath::Reset();
        ProjectPathConfig::Reset();
    }
    void TearDown() override {
        engine::Storage::ResetFolders();
        FilePath::Reset();
        ProjectPathConfig::Reset();
    }
    // Creates missing parent folders first. Binary mode keeps line breaks as given, and the
    // temporary stream closes at the end of the statement, so the file is complete on return.
    static void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    fs::path m_Root;
};

TEST_F(PathsTest, FoldersEndInOneSlashAndAreKept) {
    const std::string data = (m_Root / "data").string() + "/";
    EXPECT_EQ(FilePath::persistentDataPath(), data);
    EXPECT_EQ(FilePath::streamingAssetsPath(), (m_Root / "assets").string() + "/");
    engine::Storage::SetDataFolder((m_Root / "elsewhere").string());
    EXPECT_EQ(FilePath::persistentDataPath(), data);  // worked out once, then kept

    // SetUp made only the data folder itself, so finding Res/ on disk shows that it is created on
    // the way to its path; the same holds for Record below.
    EXPECT_EQ(FilePath::persistentDataPath4Res(), data + "Res/");
    EXPECT_TRUE(fs::is_directory(data + "Res/"));
    EXPECT_EQ(FilePath::persistentDownloadCachePath(), data + "Download/");
    EXPECT_EQ(FilePath::persistentDataPath4Photo(), data + "Photos\\");
    EXPECT_EQ(FilePath::GetPersistentPath("Record/"), data + "Record/");
    EXPECT_TRUE(fs::is_directory(data + "Record"));
}

TEST_F(PathsTest, DownloadedCopyWinsOverTheShippedOne) {
    // No Level.txt has been written at this point: the shipped path is the answer even when
    // nothing is there, so a caller must still expect the read to fail.
    EXPECT_EQ(FilePath::GetResPathInPersistentOrStream("config/Level.txt"),
              FilePath::streamingAssetsPath() + "config/Level.txt");
    // The second lookup gives another answer, so the downloaded copy is looked for on each call
    // and the result is not kept.
    Write(FilePath::persistentDataPath4Res() + "config/Level.txt", "x");
    EXPECT_EQ(FilePath::GetResPathInPersistentOrStream("config/Level.txt"),
              FilePath::persistentDataPath4Res() + "config/Level.txt");
}

TEST_F(PathsTest, FindingFilesAndFoldersByName) {
    Write(m_Root / "tree" / "a" / "x.txt", "1");
    Write(m_Root / "tree" / "b" / "c" / "x.txt", "2");
    Write(m_Root / "tree" / "x.txt.bak", "3");
    fs::create_directories(m_Root / "tree" / "b" / "x.txt");  // a folder of that name is not a file
    std::vector<std::string> files, folders;
    FilePath::GetFileInFolder((m_Root / "tree").string(), "x.txt", files);
    FilePath::GetFolderInFolder((m_Root / "tree").string(), "x.txt", folders);
    // The two are a/x.txt and b/c/x.txt. The name has to match as a whole, which leaves out
    // x.txt.bak, and the folder b/x.txt counts only in the other list.
    EXPECT_EQ(files.size(), 2u);
    EXPECT_EQ(folders.size(), 1u);
    // A missing folder is no error, and the list passed in is not cleared: the two earlier finds
    // stay.
    FilePath::GetFileInFolder((m_Root / "missing").string(), "x.txt", files);
    EXPECT_EQ(files.size(), 2u);
}

TEST(PathText, CuttingNamesAndFolders) {
    // The number says how many parts to cut from the end: 2 takes off c and b, 0 takes nothing,
    // and 5, more than there are, leaves the empty text.
    EXPECT_EQ(FilePath::GetParentDir("a/b/c", 2), "a");
    EXPECT_EQ(FilePath::GetParentDir("a/b/c", 0), "a/b/c");
    EXPECT_EQ(FilePath::GetParentDir("a/b/c", 5), "");
    // A dot at the very start is not a suffix; otherwise only the last suffix goes, so a.b.c keeps
    // a.b.
    EXPECT_EQ(PathHelper::FileNameWithoutSuffix(".hidden"), ".hidden");
    EXPECT_EQ(PathHelper::FileNameWithoutSuffix("a.b.c"), "a.b");
    EXPECT_EQ(PathHelper::FileNameWithoutSuffix("plain"), "plain");
    EXPECT_EQ(PathHelper::FullAssetPath2Name("Assets/UI/Panel.page.txt"), "Panel.page");
    // A slash at position 0 is not cut off as a folder, unlike the later one in the line above.
    EXPECT_EQ(PathHelper::FullAssetPath2Name("/Panel.txt"), "/Panel");
    EXPECT_EQ(PathHelper::GetFolderPath("/tmp/some/file.txt"), "/tmp/some/");
    EXPECT_EQ(ProjectPathConfig::ResourcesPath2Path("Resources/Config/ProjectConfig"), "Config/ProjectConfig");
}

// A bare host for the file routine.
class Host : public engine::Component {};

TEST_F(PathsTest, ReadFileCorDeliversTheWholeTextOnceOrAnError) {
    // Several lines with tabs, so a read that stopped at a line or changed white space would be
    // noticed.
    const std::string text = "h\tt\nint\tstring\nLevelID\tLevelMode\n1\tEscape\n";
    Write(m_Root / "assets" / "config" / "Level.txt", text);
    engine::ScopedLogCapture log;
    engine::World world;
    Host* host = world.CreateObject("host")->AddComponent<Host>();

    std::vector<std::string> got;
    auto keep = [&got](const std::string& t) { got.push_back(t); };
    engine::StartRoutine(host, FileMgr::ReadFileCor(FilePath::streamingAssetsPath() + "config/Level.txt", keep));
    engine::StartRoutine(host,
                         FileMgr::ReadFileCor("file://" + FilePath::streamingAssetsPath() + "config/Level.txt", keep));
    // Starting a routine delivers nothing yet; the text arrives while the world runs its frames,
    // so a caller cannot use it right after StartRoutine.
    EXPECT_TRUE(got.empty());
    world.RunFrames(3);
    EXPECT_EQ(got, (std::vector<std::string>{text, text}));

    // A missing file: the error callback hears the path; without one, the error is logged and the
    // callback gets the empty text, so a waiting caller still goes on.
    std::string error;
    got.clear();
    const std::string missing = FilePath::streamingAssetsPath() + "config/None.txt";
    engine::StartRoutine(host, FileMgr::ReadFileCor(missing, keep, [&error](const std::string& e) { error = e; }));
    engine::StartRoutine(host, FileMgr::ReadFileCor(missing, keep));
    world.RunFrames(3);
    EXPECT_NE(error.find(missing), std::string::npos);
    // A single empty text from two failed reads: the routine with an error callback does not call
    // keep as well, and it leaves the logging to that callback, hence the one logged error.
    EXPECT_EQ(got, (std::vector<std::string>{""}));
    EXPECT_EQ(log->CountLevel(engine::LogLevel::Error), 1u);
}

TEST_F(PathsTest, SynchronousReadsSearchFoldersThenThePackage) {
    Write(m_Root / "ext1" / "a.txt", "one");
    Write(m_Root / "ext2" / "a.txt", "two");
    Write(m_Root / "ext2" / "b.txt", "bee");
    FileMgr mgr;
    // The order of adding is the order of searching: a.txt lies in both folders and is found in
    // ext1, while b.txt is found in ext2.
    mgr.AddSearchPath((m_Root / "ext1").string());
    mgr.AddSearchPath((m_Root / "ext2").string());
    EXPECT_EQ(mgr.FindFilePathInExteral("a.txt"), (m_Root / "ext1").string() + "/a.txt");
    EXPECT_EQ(mgr.FindFilePathInExteral("c.txt"), "");
    EXPECT_TRUE(mgr.FileExists("b.txt"));
    auto bytes = mgr.ReadSync("b.txt");
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "bee");

    engine::ScopedLogCapture log;
    // A name missing from the search folders is tried in the package next, so this call and the
    // direct one below log one line each, which makes the 2.
    EXPECT_FALSE(mgr.ReadSync("c.txt"));
    EXPECT_FALSE(mgr.ReadDataInAndriodApk("config/Level.txt"));
    EXPECT_EQ(log->Count("can't open apk"), 2u);
    EXPECT_EQ(mgr.OpenReadStream(""), nullptr);
    EXPECT_EQ(mgr.OpenReadStream("/x/game.apk/!/assets/a.txt"), nullptr);

    // Not found while the file is missing and the shipped folder has not been made known; after
    // the two steps below the same name is found there.
    EXPECT_FALSE(mgr.FindFilePath("config/Level.txt"));
    Write(m_Root / "assets" / "config" / "Level.txt", "lv");
    mgr.InitStreamingAssetPath();
    EXPECT_EQ(mgr.FindFilePath("config/Level.txt"), FilePath::streamingAssetsPath() + "config/Level.txt");
    EXPECT_FALSE(mgr.ReadSyncByAbsoluteFilePath((m_Root / "nothing").string()));

    EXPECT_EQ(FileMgr::FileRead((m_Root / "ext1" / "a.txt").string()), "one");
    // The log names the file and its size; the text itself is not echoed.
    EXPECT_TRUE(log->Contains("-----FileRead: " + (m_Root / "ext1" / "a.txt").string() + " (3 bytes)"));
    EXPECT_FALSE(log->Contains("-----FileRead: one"));
    EXPECT_FALSE(FileMgr::FileRead((m_Root / "nothing").string()));
}

TEST_F(PathsTest, ProjectConfigFallsBackToDefaultThenToNothing) {
    engine::ScopedLogCapture log;
    // The shipped assets carry the project configuration.
    engine::Storage::ResetFolders();
    EXPECT_EQ(ProjectPathConfig::tableFolder(), "config/");
    EXPECT_EQ(log->lines().size(), 0u);

    // The values loaded from the shipped assets are kept, so changing the folder needs the Reset
    // as well before another file is read.
    engine::Storage::SetAssetFolder((m_Root / "assets").string());
    ProjectPathConfig::Reset();
    // Only the default file is written here, so the project's own one is missed first, which gives
    // the log line checked below.
    Write(m_Root / "assets" / "Resources" / "Config" / "DefaultProjectConfig.json", R"({"m_TableFolder": "tables/"})");
    EXPECT_EQ(ProjectPathConfig::tableFolder(), "tables/");
    EXPECT_EQ(ProjectPathConfig::uiRootPath(), "Resources/UI/UIRoot");  // not in the asset: the default
    EXPECT_TRUE(log->Contains("Not Find Project Config File, Try Load Default Config."));

    ProjectPathConfig::Reset();
    // Valid JSON, but a list and not an object: it counts as no configuration at all. LoadInstance
    // then returns null, and the accessors, which have no value to give, throw.
    Write(m_Root / "assets" / "Resources" / "Config" / "DefaultProjectConfig.json", "[1, 2]");
    EXPECT_EQ(ProjectPathConfig::LoadInstance(), nullptr);
    EXPECT_TRUE(log->Contains("Not Find Default Project Config File!"));
    EXPECT_THROW(ProjectPathConfig::tableFolder(), std::runtime_error);
}

}  // namespace
