/*
 * Runs the game's start-up against config files written for each test and checks what it logs,
 * what the level table holds afterwards and that it ends even when a file is bad or absent. Most
 * tests write or copy a config file, open a log capture, create a world and tick it until the
 * closing log line appears, so the log is both the stop signal and the main evidence. Later tests
 * call the table reader directly, with and without a component to host the reads. The last one
 * drives the step container by hand, with no world or files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "engine/log.h"
#include "engine/routine.h"
#include "engine/storage.h"
#include "engine/world.h"
#include "frame/execute_node_container.h"
#include "game/game_mgr.h"
#include "save/file_path.h"
#include "tables/table_config.h"
#include "tables/table_mgr.h"
#include "tables/table_read_thread_work.h"
#include "tables/td_level_table.h"
#include "tests/tables/table_text.h"

namespace fs = std::filesystem;
using GameFrame::GameMgr;

namespace {

// An asset folder of its own per test, holding whatever config files the test writes.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder is named after the running test, so tests do not see each other's config
        // files.
        m_Assets = fs::path(QT_BINARY_DIR) / "startup_test_assets" /
                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an earlier run left behind; otherwise the missing-file test could find an
        // old table. A folder that does not exist yet is no error here.
        fs::remove_all(m_Assets);
        fs::create_directories(m_Assets / "config");
        engine::Storage::SetAssetFolder(m_Assets.string());
        // Comes after the folder change because LevelPath and the tests take their paths from
        // FilePath, which must answer for the new folder.
        FilePath::Reset();
    }
    void TearDown() override {
        engine::Storage::ResetFolders();
        FilePath::Reset();
    }
    void WriteConfig(const std::string& name, const std::string& text) {
        // Binary mode keeps each newline a single byte on every platform, which the byte counts
        // expected in the log depend on. The temporary stream closes at the end of the statement,
        // so the file is complete before start-up reads it.
        std::ofstream(m_Assets / "config" / name, std::ios::binary) << text;
    }
    void CopyFixture(const std::string& fixture) {
        // Whatever the fixture is called, it lands as Level.txt. Overwriting is needed because one
        // test copies several fixtures into the same folder in turn.
        fs::copy_file(fs::path(QT_FIXTURES_DIR) / "tables" / fixture, m_Assets / "config" / "Level.txt",
                      fs::copy_options::overwrite_existing);
    }
    // Joined without a separator, so the streaming assets path has to end in one. The tests
    // compare this text with the log character for character.
    std::string LevelPath() const { return FilePath::streamingAssetsPath() + "config/Level.txt"; }

    fs::path m_Assets;
};

// Runs the start scene until start-up is over (or gives up after a second of frames).
void RunStartUp(engine::World& world, engine::ScopedLogCapture& log) {
    world.CreateObject("GameMgr")->AddComponent<GameMgr>();
    // The log is checked before each tick, so ticking stops after the frame that logged the end.
    // Giving up is silent: a test that cares must check for the line itself.
    for (int i = 0; i < 60 && !log->Contains("On StartProgress Done"); ++i) world.Tick(1.f / 60.f);
}

// Three header rows (titles, types, field names) come before the data, with tabs between columns.
// Two data rows follow, hence the count of 2 in the tests that load this text.
const char* const LEVELS =
    "Level\tMode\tStar "
    "moves\tPieces\nint\tstring\tstring\tstring\nLevelID\tLevelMode\tStarMoveCount\tFilledObjsConfig\n"
    "1\tEscape\t1|2|3\tPlayer|0_0;Door|0_6;\n2\tCollect\t1|2|3\tPlayer|0_0;Coin|0_3;\n";

TEST_F(StartupTest, NormalStartLogsEachStageInOrderAndEndsOnce) {
    WriteConfig("Level.txt", LEVELS);
    engine::ScopedLogCapture log;
    engine::World world;
    RunStartUp(world, log);
    world.RunFrames(5);

    const std::vector<std::string> expected = {
        "Init game",
        "ExecuteNode:LoadTableNode",
        "Table module init",
        "Table module preread all",
        "Table read thread work()",
        "Table read thread work, path is: " + LevelPath() + "data is: " + LEVELS + " (" +
            std::to_string(std::string(LEVELS).size()) + " bytes)",
        "Parse Success TDLevel",
        "Load table finished",
        "#BaseStartProcess: OnAllExecuteNodeEnd",
        "On StartProgress Done",
    };
    // Start-up comes first, clean; the world entry follows it (this bare asset folder has no panels,
    // so what the play world says after its first line is not start-up's business).
    auto texts = log->Texts();
    // Strictly greater, because the line just past the expected ones is read below by index.
    ASSERT_GT(texts.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + expected.size()), expected);
    EXPECT_EQ(texts[expected.size()], "GameWorldMgr init");
    // The captured lines and their texts share the same order, so an index into one fits the
    // other.
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(log->lines()[i].level, engine::LogLevel::Info);
    EXPECT_EQ(TDLevelTable::count(), 2);
    EXPECT_EQ(TDLevelTable::GetData(2)->levelMode(), "Collect");

    GameMgr* mgr = GameMgr::Instance();
    ASSERT_NE(mgr, nullptr);
    EXPECT_FALSE(mgr->isDesignMode());
    // Once start-up is over the progress object no longer holds a step container.
    EXPECT_EQ(mgr->startProgress()->executeContainer(), nullptr);
}

// A long table is logged by its size and its first few hundred bytes, not copied whole into the log.
TEST_F(StartupTest, LongTableIsLoggedByItsSizeAndItsStart) {
    std::string text = LEVELS;
    // Ids 3 to 19999 add 19997 rows to the two in LEVELS, which gives the 19999 expected below.
    for (int id = 3; id < 20000; ++id) text += std::to_string(id) + "\tEscape\t1|2|3\tPlayer|0_0;Door|0_6;\n";
    WriteConfig("Level.txt", text);
    engine::ScopedLogCapture log;
    engine::World world;
    RunStartUp(world, log);
    EXPECT_EQ(TDLevelTable::count(), 19999);
    for (const std::string& line : log->Texts())
        if (line.rfind("Table read thread work, path is: ", 0) == 0) {
            // The 400 bytes beyond the path have to cover the fixed wording, the quoted start of
            // the table and the size note.
            EXPECT_LT(line.size(), LevelPath().size() + 400);
            EXPECT_TRUE(line.ends_with("... (" + std::to_string(text.size()) + " bytes)")) << line;
            EXPECT_NE(line.find(std::string(LEVELS).substr(0, 100)), std::string::npos);
            // Only the first matching line is judged; leaving here keeps the failure after the
            // loop for the case where none was logged.
            return;
        }
    ADD_FAILURE() << "no table read line";
}

TEST_F(StartupTest, ShippedLevelTableLoadsCleanly) {
    // Undoes the folder choice made in SetUp, so this test reads the default asset folder instead
    // of its own empty one.
    engine::Storage::ResetFolders();
    FilePath::Reset();
    engine::ScopedLogCapture log;
    engine::World world;
    RunStartUp(world, log);
    ASSERT_TRUE(log->Contains("On StartProgress Done"));
    EXPECT_TRUE(log->Contains("Parse Success TDLevel"));
    EXPECT_EQ(log->CountLevel(engine::LogLevel::Error), 0u);
    // A lower bound, so levels can be added to the table without touching this test.
    EXPECT_GE(TDLevelTable::count(), 5);
    for (const auto& row : TDLevelTable::dataList()) {
        EXPECT_TRUE(row->levelMode() == "Escape" || row->levelMode() == "Collect") << row->levelID();
        EXPECT_NE(row->filledObjsConfig().find("Player|"), std::string::npos) << row->levelID();
    }
}

TEST_F(StartupTest, BadLevelFilesStillFinishStartUp) {
    struct Case {
        const char* fixture;
        bool parseFails;
    };
    // A false flag does not claim that the file parses: for those two fixtures only the end of
    // start-up is checked.
    for (Case c : {Case{"level_short_row.txt", true}, Case{"level_missing_header.txt", true},
                   Case{"random_bytes.bin", false}, Case{"level_bom.txt", false}}) {
        SCOPED_TRACE(c.fixture);
        CopyFixture(c.fixture);
        engine::ScopedLogCapture log;
        engine::World world;
        RunStartUp(world, log);
        EXPECT_TRUE(log->Contains("Load table finished"));
        EXPECT_EQ(log->Count("On StartProgress Done"), 1u);
        if (c.parseFails) {
            auto texts = log->Texts();
            auto at = std::find(texts.begin(), texts.end(), "Parse table error TDLevel");
            // Has to pass before the next line may step the iterator on; a failed ASSERT leaves
            // the test at once.
            ASSERT_NE(at, texts.end());
            ASSERT_NE(at + 1, texts.end());
            EXPECT_FALSE((at + 1)->empty());  // the failure's own text follows
            // The two lines of the failed parse, and one for each level kept that cannot be played.
            EXPECT_EQ(log->CountLevel(engine::LogLevel::Error) - log->Count(" cannot be played: "), 2u);
            EXPECT_FALSE(log->Contains("Parse Success TDLevel"));
        }
    }
    // What the short-row file had before its bad row is kept.
    CopyFixture("level_short_row.txt");
    engine::ScopedLogCapture log;
    engine::World world;
    RunStartUp(world, log);
    EXPECT_EQ(TDLevelTable::count(), 1);
}

// Nothing is written to the config folder here, so the read itself fails, and the error must carry
// the full path.
TEST_F(StartupTest, MissingLevelFileIsAnErrorNamingItAndStartUpEnds) {
    engine::ScopedLogCapture log;
    engine::World world;
    RunStartUp(world, log);
    EXPECT_TRUE(log->Contains("On StartProgress Done"));
    bool named = false;
    for (const auto& line : log->lines())
        if (line.level == engine::LogLevel::Error && line.text.find(LevelPath()) != std::string::npos) named = true;
    EXPECT_TRUE(named);
    EXPECT_FALSE(log->Contains("Parse Success TDLevel"));
}

// A bare host for the loading routines.
class Host : public engine::Component {};

TEST_F(StartupTest, EveryQueuedTableReachesItsOwnParseFunction) {
    WriteConfig("Alpha.txt", "alpha text\n");
    WriteConfig("Beta.txt", "beta text\n");
    engine::ScopedLogCapture log;
    engine::World world;
    Host* host = world.CreateObject("host")->AddComponent<Host>();
    std::map<std::string, std::string> seen;
    // The name is captured by value because the argument is gone once parser returns. Text is
    // appended rather than assigned, so a table delivered twice would show up doubled in the final
    // comparison.
    auto parser = [&seen](std::string name) {
        return [&seen, name](const TableBytes& data) { seen[name] += std::string(data.begin(), data.end()); };
    };
    std::vector<TDTableMetaData> a{{parser("Alpha"), "Alpha"}}, b{{parser("Beta"), "Beta"}, {nullptr, "Skipped"}};
    auto run = TableMgr::CreateTableReadJobs(&a, &b);
    // Three entries are passed in, but the one without a parse function is not queued, which
    // leaves two.
    EXPECT_EQ(run->queuedCount(), 2);
    run->Start(host);
    // Starting does not finish the reads on the spot; they need the frames run next.
    EXPECT_FALSE(run->IsDone);
    world.RunFrames(2);
    EXPECT_TRUE(run->IsDone);
    EXPECT_EQ(run->finishedCount(), 2);
    EXPECT_EQ(seen, (std::map<std::string, std::string>{{"Alpha", "alpha text\n"}, {"Beta", "beta text\n"}}));
}

TEST_F(StartupTest, RunsThatCannotReadStillEnd) {
    engine::ScopedLogCapture log;
    engine::World world;
    auto empty = TableMgr::CreateTableReadJobs(nullptr, nullptr);
    empty->Start(nullptr);
    // With nothing queued the run is done as soon as it starts, even without a host.
    EXPECT_TRUE(empty->IsDone);

    // No host to run the read on: counted as finished with an error naming the file.
    std::vector<TDTableMetaData> one{{[](const TableBytes&) { FAIL() << "no contents can arrive"; }, "Level"}};
    auto orphan = TableMgr::CreateTableReadJobs(&one, nullptr);
    orphan->Start(nullptr);
    EXPECT_TRUE(orphan->IsDone);
    EXPECT_TRUE(log->Contains("config/Level.txt"));
}

TEST_F(StartupTest, ReadAllTracksLoadingAndReloadReportsCompletion) {
    WriteConfig("Level.txt", LEVELS);
    WriteConfig("Other.txt", "x\n");
    engine::ScopedLogCapture log;
    engine::World world;
    RunStartUp(world, log);
    TableMgr* mgr = TableMgr::Instance();
    ASSERT_EQ(mgr->mono(), GameMgr::Instance());

    int parsed = 0;
    std::vector<TDTableMetaData> two{{[&parsed](const TableBytes&) { ++parsed; }, "Level"},
                                     {[&parsed](const TableBytes&) { ++parsed; }, "Other"}};
    bool finished = false;
    engine::StartRoutine(GameMgr::Instance(), mgr->ReadAll(two, [&finished] { finished = true; }));
    // Checked before any frame has run: loading must already be flagged when the routine has just
    // been started.
    EXPECT_TRUE(mgr->isLoading());
    EXPECT_EQ(mgr->tableReadProgress(), 0.f);
    world.RunFrames(3);
    EXPECT_TRUE(finished);
    EXPECT_FALSE(mgr->isLoading());
    EXPECT_EQ(parsed, 2);
    EXPECT_LT(mgr->tableReadProgress(), 1.f);  // never set to 1 on completion

    bool reloaded = false;
    TableConfig::preLoadTableArray() = {TDLevelTable::metaData()};
    // Feeds in a table with header rows but no data, so that the two rows counted at the end come
    // from reading the file again.
    TDLevelTable::Parse(Bytes("a\nint\nLevelID\n"));
    EXPECT_TRUE(mgr->ReloadAll([&reloaded] { reloaded = true; }));
    // The callback arrives in a later frame, not from inside ReloadAll.
    EXPECT_FALSE(reloaded);
    world.RunFrames(3);
    EXPECT_TRUE(reloaded);
    EXPECT_EQ(TDLevelTable::count(), 2);
}

// A step that counts what the container does with it.
struct CountingNode : GameFrame::ExecuteNode {
    // Borrowed from the test, which must keep the vector alive as long as the node is in use.
    std::vector<std::string>* events;
    // When false the node never finishes by itself, so the container stays on it and its progress
    // can be set by hand.
    bool finishAtOnce;
    CountingNode(std::vector<std::string>* e, bool done, std::string tip = {}) : events(e), finishAtOnce(done) {
        // An empty tip leaves the base class's text in place, which the container test sees as
        // "Default".
        if (!tip.empty()) m_Tips = tip;
    }
    void OnBegin() override { events->push_back("begin"); }
    void OnExecute() override {
        events->push_back("execute");
        if (finishAtOnce) SetIsFinish(true);
    }
    void OnEnd() override { events->push_back("end"); }
};

TEST(ExecuteNodeContainer, StepOrderCallbacksAndProgress) {
    using GameFrame::ExecuteNodeContainer;
    std::vector<std::string> events;
    ExecuteNodeContainer one;
    one.Append(std::make_unique<CountingNode>(&events, true));
    one.On_ExecuteScheduleEvent = [&events](float p) { events.push_back("schedule " + std::to_string(p)); };
    one.On_ExecuteContainerEndEvent = [&events] { events.push_back("container end"); };
    one.Start();
    // Start only begins the first step; executing it waits for Update.
    EXPECT_EQ(events, (std::vector<std::string>{"begin"}));
    one.Update();
    one.Update();
    one.MoveToNextUpdateFunc();
    // The calls after the step has ended add no second end or callback. The schedule event still
    // reports 0 although the step finished in that same execute, while the total read afterwards
    // is 1.
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "execute", "schedule 0.000000", "end", "container end"}));
    EXPECT_EQ(one.totalSchedule(), 1.f);
    EXPECT_EQ(one.currentNode(), nullptr);

    std::vector<std::string> tips, steps;
    int begins = 0;
    ExecuteNodeContainer three;
    three.Append(std::make_unique<CountingNode>(&steps, true, "first"));
    three.Append(std::make_unique<CountingNode>(&steps, false));
    three.Append(std::make_unique<CountingNode>(&steps, true));
    three.On_ExecuteTipsEvent = [&tips](std::string t) { tips.push_back(t); };
    three.On_ExecuteContainerBeginEvent = [&begins] { ++begins; };
    three.Start();
    three.Update();  // the first step finishes, the second begins
    three.currentNode()->SetProgress(0.5f);
    three.Update();
    // One finished step plus half of the second, out of three: (1 + 0.5) / 3 = 0.5.
    EXPECT_FLOAT_EQ(three.totalSchedule(), 0.5f);
    EXPECT_EQ(begins, 1);
    // The third step has not begun, so only two tips were announced.
    EXPECT_EQ(tips, (std::vector<std::string>{"first", "Default"}));
}

}  // namespace
