#include <gtest/gtest.h>

#include "engine/log.h"
#include "save/encrypt_util.h"
#include "save/game_data_handler.h"
#include "save/game_data_mgr.h"
#include "tests/save/save_env.h"

namespace {

class GameProgressTest : public ::testing::Test {
protected:
    static GameData& Progress() {
        GameDataMgr::Instance()->Init();
        return *GameDataMgr::Instance()->GetGameData();
    }
    static std::string FileText() { return SaveEnv::ReadAll(DataClassHandler<GameData>::dataFilePath()); }
    static std::string Stars(const GameData& d) {
        std::string out;
        for (const LevelData& e : d.levelDataList)
            out += "(" + std::to_string(e.level) + "," + std::to_string(e.star) + ")";
        return out;
    }

    SaveEnv m_Env;
};

TEST_F(GameProgressTest, FreshInstallStartsAtLevelZero) {
    EXPECT_EQ(GameDataMgr::Instance()->GetGameData(), nullptr);  // before Init
    GameData& data = Progress();
    EXPECT_EQ(data.GetLevel(), 0);
    EXPECT_TRUE(data.levelDataList.empty());
    EXPECT_EQ(data.GetLevelData(1), nullptr);
    EXPECT_EQ(SerializeHelper::ToJsonText(data), R"({"level":0,"levelDataList":[]})");
    EXPECT_TRUE(data.GetIsDataDirty());
}

TEST_F(GameProgressTest, PassesAreWrittenAtOnceAndKeepTheLatestRating) {
    GameData& data = Progress();
    data.OnLevelPassed(1, 3);
    data.OnLevelPassed(2, 2);
    data.OnLevelPassed(1, 1);
    EXPECT_EQ(data.GetLevel(), 2);
    EXPECT_EQ(Stars(data), "(1,1)(2,2)");

    EXPECT_TRUE(DataClassHandler<GameData>::dataFilePath().ends_with("/cache/1178352740"));
    // K=$(printf plamtorquen | base64 | cut -c1-16 | tr a-z A-Z); I=$(printf brumvelotad | base64 | cut -c1-16 | tr a-z
    // A-Z) printf '%s' '{"level":2,"levelDataList":[{"level":1,"star":1},{"level":2,"star":2}]}' |
    //   openssl enc -aes-128-cbc -K $(printf %s $K | xxd -p) -iv $(printf %s $I | xxd -p) -base64 -A
    EXPECT_EQ(
        FileText(),
        "AVQPkxXHKIqUozS9DwmjO3BQtq0XtEC80JKt8dvQxK+mnIAwvWYKzUhSlcd5Qm1+1g4Ag62QJdNYtU1eUdfrbWVviJXUImXnuXJscWHHKAc=");

    // After a restart the same progress is back.
    SaveEnv::Forget();
    GameData& reloaded = Progress();
    EXPECT_EQ(reloaded.GetLevel(), 2);
    EXPECT_EQ(Stars(reloaded), "(1,1)(2,2)");
    EXPECT_FALSE(reloaded.GetIsDataDirty());
}

TEST_F(GameProgressTest, HighestLevelOnlyRisesWithinTheGame) {
    GameData& data = Progress();
    data.OnLevelPassed(45, 2);
    EXPECT_EQ(data.GetLevel(), 45);
    data.OnLevelPassed(46, 1);  // beyond the last level: listed, but no higher level
    data.OnLevelPassed(3, 0);   // a lower level: only its entry changes
    EXPECT_EQ(data.GetLevel(), 45);
    EXPECT_EQ(Stars(data), "(45,2)(46,1)(3,0)");
    ASSERT_NE(data.GetLevelData(46), nullptr);
    EXPECT_EQ(data.GetLevelData(46)->star, 1);

    data.AddLevel();  // the debug unlock has no upper bound and is written at once
    EXPECT_EQ(data.GetLevel(), 46);
    EXPECT_EQ(SerializeHelper::Decipher(FileText()),
              R"({"level":46,"levelDataList":[{"level":45,"star":2},{"level":46,"star":1},{"level":3,"star":0}]})");
}

TEST_F(GameProgressTest, SecondInitKeepsTheLoadedRecordAndOneAutoSave) {
    GameData* first = &Progress();
    engine::ScopedLogCapture log;
    GameData* second = &Progress();
    EXPECT_EQ(first, second);
    EXPECT_FALSE(log->Contains("Already Register"));

    // A pause saves the changed record once through the first handler's registration.
    first->level = 4;
    first->SetDataDirty();
    GameFrame::EventSystem::Instance()->Send(GameFrame::FrameEventId::OnAfterApplicationPauseChange, {std::any(true)});
    EXPECT_EQ(SerializeHelper::Decipher(FileText()), R"({"level":4,"levelDataList":[]})");
}

TEST_F(GameProgressTest, DamagedProgressFileStartsOverAndIsReplacedOnTheNextPass) {
    std::filesystem::create_directories(DataClassHandler<GameData>::persistentDataPath4Recorder());
    SaveEnv::WriteAll(DataClassHandler<GameData>::dataFilePath(), "{\"level\":9}");  // plain JSON is not Base64
    DataClassHandler<GameData>::Unload();
    engine::ScopedLogCapture log;
    GameData& data = Progress();
    EXPECT_TRUE(log->Contains("DeserializeJson Failed!"));
    EXPECT_EQ(data.GetLevel(), 0);
    data.OnLevelPassed(1, 2);
    EXPECT_EQ(SerializeHelper::Decipher(FileText()), R"({"level":1,"levelDataList":[{"level":1,"star":2}]})");
}

TEST_F(GameProgressTest, AnotherCipherPairReadsOnlyItsOwnFiles) {
    ASSERT_TRUE(SaveCipherSettings::SetTexts("studio-key-text", "studio-iv-text"));
    Progress().OnLevelPassed(1, 3);
    std::string file = FileText();
    EXPECT_EQ(EncryptUtil::UnAesStr(file, "studio-key-text", "studio-iv-text"),
              R"({"level":1,"levelDataList":[{"level":1,"star":3}]})");
    EXPECT_THROW(EncryptUtil::UnAesStr(file, "plamtorquen", "brumvelotad"), CipherError);
    EXPECT_FALSE(SaveCipherSettings::SetTexts("short", "brumvelotad"));
    EXPECT_EQ(SaveCipherSettings::keyText(), "studio-key-text");
}

TEST_F(GameProgressTest, CipherTextsComeFromTheEnvironmentWithoutBeingLogged) {
    engine::ScopedLogCapture log;
    ::setenv(SaveCipherSettings::KEY_ENV, "environment-key", 1);
    ::setenv(SaveCipherSettings::IV_ENV, "tiny", 1);  // too short: the shipped one is used
    SaveCipherSettings::Reset();
    EXPECT_EQ(SaveCipherSettings::keyText(), "environment-key");
    EXPECT_EQ(SaveCipherSettings::ivText(), "brumvelotad");
    ::unsetenv(SaveCipherSettings::KEY_ENV);
    ::unsetenv(SaveCipherSettings::IV_ENV);
    SaveCipherSettings::Reset();
    EXPECT_EQ(SaveCipherSettings::keyText(), "plamtorquen");
    EXPECT_EQ(log->Texts().size(), 1u);
    for (const std::string& line : log->Texts()) EXPECT_EQ(line.find("tiny"), std::string::npos);
}

}  // namespace

namespace {

class DamagedProgressTest : public GameProgressTest {};

}  // namespace

// A file that cannot be read may still hold the player's progress: it is moved aside before the fresh
// record's first save, with a line saying where, and a second damage keeps the first copy too.
TEST_F(DamagedProgressTest, UnreadableFileIsKeptAsideBeforeAnythingOverwritesIt) {
    Progress().OnLevelPassed(5, 3);
    const std::string path = DataClassHandler<GameData>::dataFilePath();
    const std::string good = FileText();
    struct Case {
        const char* what;
        std::string bytes;
        bool enciphered;
    } cases[] = {
        {"one byte cut off", good.substr(0, good.size() - 1), true},
        {"another key", EncryptUtil::AesStr(R"({"level":5,"levelDataList":[]})", "other-key-text", "brumvelotad"),
         true},
        {"plain JSON", R"({"level":5})", false},
    };
    std::vector<std::string> kept;
    for (const Case& c : cases) {
        SaveEnv::Forget();
        SaveEnv::WriteAll(path, c.bytes);
        engine::ScopedLogCapture log;
        GameData& data = Progress();
        EXPECT_EQ(data.GetLevel(), 0) << c.what;
        const std::string aside = path + ".damaged" + (kept.empty() ? "" : "-" + std::to_string(kept.size() + 1));
        EXPECT_TRUE(log->Contains("it was kept as " + aside)) << c.what;
        data.OnLevelPassed(1, 1);
        EXPECT_EQ(SaveEnv::ReadAll(aside), c.bytes) << c.what;
        kept.push_back(aside);
    }
    for (const std::string& aside : kept) EXPECT_TRUE(std::filesystem::exists(aside)) << aside;
    // An empty file holds nothing worth keeping.
    SaveEnv::Forget();
    SaveEnv::WriteAll(path, "");
    Progress();
    EXPECT_FALSE(std::filesystem::exists(path + ".damaged-4"));
}

// Numbers outside what the level selection can show are read into it with a warning and written back,
// so a player is never locked out and nothing overflows.
TEST_F(GameProgressTest, OutOfRangeNumbersAreReadIntoTheRangeTheGameShows) {
    struct Case {
        const char* json;
        int level;
        const char* entries;
    } cases[] = {
        {R"({"level":2147483647,"levelDataList":[]})", 45, ""},
        {R"({"level":-7,"levelDataList":[{"level":1,"star":-2}]})", 0, "(1,0)"},
        {R"({"level":1e20,"levelDataList":[{"level":2,"star":9},{"level":1e30,"star":1}]})", 45, "(2,3)"},
        {R"({"level":3,"levelDataList":[{"level":3,"star":3}]})", 3, "(3,3)"},
    };
    for (const Case& c : cases) {
        SaveEnv::Forget();
        std::filesystem::create_directories(DataClassHandler<GameData>::persistentDataPath4Recorder());
        SaveEnv::WriteAll(DataClassHandler<GameData>::dataFilePath(), SerializeHelper::Encipher(c.json));
        engine::ScopedLogCapture log;
        GameData& data = Progress();
        EXPECT_EQ(data.GetLevel(), c.level) << c.json;
        EXPECT_EQ(Stars(data), c.entries) << c.json;
        const bool inRange = c.level == 3;
        EXPECT_EQ(log->CountLevel(engine::LogLevel::Warning) > 0, !inRange) << c.json;
        EXPECT_EQ(data.GetIsDataDirty(), !inRange) << c.json;
    }
}
