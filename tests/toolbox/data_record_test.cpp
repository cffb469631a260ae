#include "toolbox/data_record.h"

#include <gtest/gtest.h>

#include "engine/prefs.h"
#include "tests/save/save_env.h"
#include "toolbox/data_record_default.h"

namespace {

class DataRecordTest : public ::testing::Test {
protected:
    // As after a restart: the preferences read from disk again, a new store loads them.
    static std::unique_ptr<DataRecord_Default> Restart() {
        engine::PlayerPrefs::Reload();
        auto store = std::make_unique<DataRecord_Default>();
        store->Init();
        return store;
    }
    static std::string Stored() { return engine::PlayerPrefs::GetString(DataRecord_Default::PREFS_KEY, "<none>"); }

    SaveEnv m_Env;
};

TEST_F(DataRecordTest, TypedValuesSurviveARestart) {
    auto store = Restart();
    store->SetBool("a", true);
    store->SetInt("n", 5);
    store->AddInt("n", -7);
    store->SetString("k", "a:b");
    store->SetFloat("f", 0.1f);
    store->AddInt("fresh", 4);
    store->Save();
    EXPECT_EQ(Stored(), "|a:1|n:-2|k:a:b|f:0.1|fresh:4");

    store = Restart();
    EXPECT_TRUE(store->GetBool("a", false));
    EXPECT_EQ(store->GetInt("n", 0), -2);
    EXPECT_EQ(store->GetString("k", ""), "a:b");
    EXPECT_EQ(store->GetFloat("f", 0.f), 0.1f);
    EXPECT_EQ(store->GetInt("fresh", 0), 4);
    EXPECT_EQ(store->GetSerializeData(), "|a:1|n:-2|k:a:b|f:0.1|fresh:4");  // order of first addition
}

// Keys holding ':' and values holding '|' (or the escape itself) read back as they were written, and a
// text of an earlier build, without the escape mark, reads exactly as it did.
TEST_F(DataRecordTest, SeparatorsInKeysAndValuesSurviveARestart) {
    struct {
        std::string key, value;
    } entries[] = {{"time:best", "12|15"}, {"path", "C:\\games\\qt"}, {"plain", "1"}, {"a|b", ":"}, {"", "|"}};
    auto store = Restart();
    for (const auto& e : entries) store->SetString(e.key, e.value);
    store->Save();
    store = Restart();
    EXPECT_EQ(store->cellCount(), std::size(entries));
    for (const auto& e : entries) EXPECT_EQ(store->GetString(e.key, "<none>"), e.value) << e.key;

    // Written by an earlier build: a backslash in a value was plain then and stays plain.
    engine::PlayerPrefs::SetString(DataRecord_Default::PREFS_KEY, "|dir:C:\\x|gold:250");
    store = Restart();
    EXPECT_EQ(store->GetString("dir", ""), "C:\\x");
    EXPECT_EQ(store->GetInt("gold", 0), 250);
    EXPECT_EQ(store->GetSerializeData()[0], '\\') << "rewritten with the mark";
}

TEST_F(DataRecordTest, DefaultsAndEmptyValues) {
    auto store = Restart();
    store->SetSerizlizeData("|e:|word:abc||");
    EXPECT_EQ(store->GetInt("missing", 9), 9);
    EXPECT_EQ(store->GetInt("e", 9), 0);
    EXPECT_EQ(store->GetFloat("e", 9.f), 0.f);
    EXPECT_FALSE(store->GetBool("e", true));
    EXPECT_EQ(store->GetString("e", "dflt"), "");
    EXPECT_EQ(store->GetInt("word", 9), 0);  // text that is no number reads as 0
    EXPECT_EQ(store->GetSerializeData(), "|e:|word:abc");
}

TEST_F(DataRecordTest, DamagedStoredTextKeepsTheGoodEntries) {
    engine::PlayerPrefs::SetString(DataRecord_Default::PREFS_KEY, "|gold:250|broken|gold:300|sound:1");
    engine::ScopedLogCapture log;
    auto store = Restart();
    EXPECT_TRUE(log->Contains("broken"));
    EXPECT_EQ(store->GetSerializeData(), "|gold:300|sound:1");
}

TEST_F(DataRecordTest, SaveWritesOnlyChanges) {
    auto store = Restart();
    store->SetInt("n", 1);
    store->Save();
    engine::PlayerPrefs::SetString(DataRecord_Default::PREFS_KEY, "|outside:1");
    store->Save();  // clean: the preference is left alone
    EXPECT_EQ(Stored(), "|outside:1");

    store->Reset();
    EXPECT_EQ(store->cellCount(), 0u);
    store->Save();
    EXPECT_EQ(Stored(), "");
    store = Restart();
    EXPECT_EQ(store->cellCount(), 0u);
}

TEST_F(DataRecordTest, AccessPointMakesTheDefaultStoreAndAcceptsAReplacement) {
    engine::PlayerPrefs::SetString(DataRecord_Default::PREFS_KEY, "|lives:3");
    IDataRecord* first = DataRecord::S();
    EXPECT_EQ(first->GetInt("lives", 0), 3);
    EXPECT_EQ(DataRecord::S(), first);

    DataRecord::SetInstance(nullptr);
    EXPECT_EQ(DataRecord::S(), first);

    auto other = std::make_shared<DataRecord_Default>();  // not initialised by SetInstance
    DataRecord::SetInstance(other);
    EXPECT_EQ(DataRecord::S(), other.get());
    EXPECT_EQ(DataRecord::S()->GetInt("lives", 0), 0);
}

TEST_F(DataRecordTest, LocalFilePathIsUnderTheRecordFolder) {
    DataRecord_Default store;
    EXPECT_EQ(store.GetLocalFilePath(), FilePath::persistentDataPath() + "Record/dataRecord.bin");
    EXPECT_TRUE(std::filesystem::is_directory(FilePath::persistentDataPath() + "Record/"));
}

}  // namespace
