/*
 * Checks the class-wide save record of DataClassHandler through a small probe record: how its file
 * is named, when it is written, what a load makes of missing, unreadable or refused content, and
 * how pause and exit events lead to a save. The record, the cipher switch and the path are static,
 * so handlers of one type share them and the fixture has to clear them around each test. A typical
 * test plants a file or starts without one, calls Load, changes data(), calls Save and compares
 * the bytes on disk and the dirty flag. The switch is set before the path or the record is first
 * used. The closing tests call SerializeHelper directly, without a handler.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <memory>

#include "engine/log.h"
#include "frame/event_system.h"
#include "save/data_class_handler.h"
#include "save/file_mgr.h"
#include "save/string_hash.h"
#include "tests/save/probe_record.h"
#include "tests/save/save_env.h"

namespace {

using Probe = DataClassHandler<ProbeRecord>;
using GameFrame::FrameEventId;

class DataClassTest : public ::testing::Test {
protected:
    // m_Env is a member, so it is built before this body runs and destroyed after the destructor's
    // body: both calls of Clear() happen while the test's folder is in force.
    DataClassTest() { Clear(); }
    ~DataClassTest() override { Clear(); }
    // Unload drops the record and the worked-out path, so the next use starts from nothing. The
    // switch and the counters are static too and would otherwise carry over into the next test.
    static void Clear() {
        Probe::Unload();
        Probe::ENCRY = true;
        ProbeRecord::ResetCounters();
    }
    static std::string Path() { return Probe::dataFilePath(); }
    static bool Exists() { return std::filesystem::exists(Path()); }

    SaveEnv m_Env;
};

// The hash becomes the name of an enciphered file, so its values are pinned: GameData must stay
// 1178352740. With another result a load would look under a new name and take an existing save for
// a missing one.
TEST(StringHashTest, MatchesTheFileNamesOfEarlierBuilds) {
    struct {
        const char* name;
        int32_t hash;
    } cases[] = {{"GameData", 1178352740}, {"abc", 1099313834}, {"", 371857150}, {"Tests.ProbeRecord", -762188014}};
    for (auto& c : cases) EXPECT_EQ(StringHash::OfUtf8(c.name), c.hash) << c.name;
    // Hashing stops at a zero code unit.
    EXPECT_EQ(StringHash::Of(std::u16string(u"abc\0def", 7)), 1099313834);
    // Code units, not bytes: a character outside the BMP is two units.
    EXPECT_EQ(StringHash::ToUtf16("é🎲").size(), 3u);
}

// With the cipher on, a file is named by the hash of its type name; with it off, by the type name
// itself.
TEST_F(DataClassTest, FileNamesFollowTheTypeNameAndTheCipherSwitch) {
    const std::string folder = FilePath::persistentDataPath() + "/cache/";
    EXPECT_EQ(DataClassHandler<GameData>::dataFilePath(), folder + "1178352740");
    EXPECT_EQ(Probe::dataFilePath(), folder + "-762188014");
    EXPECT_EQ(Probe::GetDataFilePathByType<GameData>(), folder + "1178352740");

    struct stat info {};
    ASSERT_EQ(::stat(Probe::persistentDataPath4Recorder().c_str(), &info), 0);
    // The mask 0777 strips the file type from st_mode and leaves the permission bits; 0700 gives
    // the folder to its owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);

    // Clear() resets the probe's handler only. The handler of GameData is another instance of the
    // template with its own statics, so it needs its own Unload before its switch is turned.
    Clear();
    DataClassHandler<GameData>::Unload();
    DataClassHandler<GameData>::ENCRY = false;
    EXPECT_EQ(DataClassHandler<GameData>::dataFilePath(), folder + "GameData");

    // The key counts only before the path is first worked out.
    Probe::SetFileNameKey("x");
    EXPECT_EQ(Probe::dataFilePath(), folder + "-762188014x");
    // The path with "x" is already kept, so this key changes nothing until the next Unload.
    Probe::SetFileNameKey("y");
    EXPECT_EQ(Probe::dataFilePath(), folder + "-762188014x");
}

TEST_F(DataClassTest, FreshRecordIsWrittenOnceByUnforcedSaves) {
    engine::ScopedLogCapture log;
    Probe::Load();
    ASSERT_NE(Probe::data(), nullptr);
    EXPECT_EQ(ProbeRecord::s_Inits, 1);
    EXPECT_EQ(ProbeRecord::s_Finishes, 1);
    EXPECT_EQ(Probe::data()->coins, 0);
    // A fresh record starts dirty; that is why the unforced save below writes it although nothing
    // was changed.
    EXPECT_TRUE(Probe::data()->GetIsDataDirty());
    EXPECT_TRUE(log->Texts().empty());  // a missing file is no error

    Probe::Load();  // a second load keeps the record
    EXPECT_EQ(ProbeRecord::s_Finishes, 1);

    EXPECT_TRUE(Probe::Save(false));
    EXPECT_TRUE(Exists());
    EXPECT_FALSE(Probe::data()->GetIsDataDirty());

    // Removing the file makes a write visible. It also shows that the dirty flag decides about an
    // unforced save, not whether the file is there.
    std::filesystem::remove(Path());
    Probe::Save(false);  // clean: nothing written
    EXPECT_FALSE(Exists());
    Probe::Save(true);  // forced: written anyway
    EXPECT_TRUE(Exists());
}

TEST_F(DataClassTest, SavedRecordReadsBackInBothForms) {
    for (bool encry : {false, true}) {
        SCOPED_TRACE(encry);
        // The second round does not meet the first one's file: the plain form is stored under the
        // type name, the enciphered one under the hash.
        Clear();
        Probe::ENCRY = encry;
        Probe::Load();
        Probe::data()->coins = 41;
        Probe::data()->title = "Grüße";
        Probe::data()->items.AddItemCount(3, 5);
        // No SetDataDirty is needed after the assignments, since the fresh record is still dirty.
        ASSERT_TRUE(Probe::Save(false));

        const std::string json = R"({"coins":41,"title":"Grüße","items":{"a":[{"a":3,"b":)";
        std::string file = SaveEnv::ReadAll(Path());
        std::string text = encry ? SerializeHelper::Decipher(file) : file;
        // rfind with position 0 can match only at the start, so this is a prefix test; the next
        // check compares the whole text with the live record.
        EXPECT_EQ(text.rfind(json, 0), 0u) << text;
        EXPECT_EQ(text, SerializeHelper::ToJsonText(*Probe::data()));  // compact, no BOM, no line break
        if (encry) {
            // Unbroken Base64 contains neither braces nor a line break, so finding one would mean
            // plain or wrapped text.
            EXPECT_EQ(file.find_first_of("{}\n"), std::string::npos);
        }

        // Without the Unload, the next Load would keep the record in memory and never read the
        // file.
        Probe::Unload();
        Probe::ENCRY = encry;
        Probe::Load();
        EXPECT_EQ(Probe::data()->coins, 41);
        EXPECT_EQ(Probe::data()->title, "Grüße");
        EXPECT_EQ(Probe::data()->items.GetItemCount(3), 5);
        EXPECT_FALSE(Probe::data()->GetIsDataDirty());  // read records start clean
    }
}

TEST_F(DataClassTest, UnusableFilesGiveAFreshRecordAndStayUntilTheNextSave) {
    const std::string otherKey = EncryptUtil::AesStr(R"({"coins":5})", "anotherkeytext", "brumvelotad");
    struct {
        const char* what;
        std::string bytes;
        bool logged;
    } cases[] = {
        {"zero bytes", "", false},
        {"random text", "\x01\x02 this is not a save file", true},
        {"another key", otherKey, true},
        {"not JSON", EncryptUtil::AesStr("coins=5", "plamtorquen", "brumvelotad"), true},
        {"wrong member kind", EncryptUtil::AesStr(R"({"coins":"many"})", "plamtorquen", "brumvelotad"), true},
    };
    // The last two cases are enciphered with the texts the reader itself uses, so they get past
    // the cipher and fail later: one because it is not JSON, the other because coins is a text and
    // not a number.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        Clear();
        // The whole folder goes, not just the save file: a ".damaged" copy left by the case before
        // would push this one to a numbered name, and the check of the plain ".damaged" name would
        // read the wrong bytes.
        std::filesystem::remove_all(Probe::persistentDataPath4Recorder());
        std::filesystem::create_directories(Probe::persistentDataPath4Recorder());
        SaveEnv::WriteAll(Path(), c.bytes);
        engine::ScopedLogCapture log;
        Probe::Load();
        ASSERT_NE(Probe::data(), nullptr);
        EXPECT_EQ(Probe::data()->coins, 0);
        EXPECT_EQ(ProbeRecord::s_Inits, 1);
        EXPECT_TRUE(Probe::data()->GetIsDataDirty());
        EXPECT_EQ(log->Contains("DeserializeJson Failed!"), c.logged);
        // One error for a file that could not be read, none for an empty one, which is treated
        // like a missing file.
        EXPECT_EQ(log->CountLevel(engine::LogLevel::Error), c.logged ? 1u : 0u);
        // What could not be read is kept aside, out of reach of the save below (an empty file holds nothing).
        if (c.bytes.empty()) {
            EXPECT_EQ(SaveEnv::ReadAll(Path()), c.bytes);
        } else {
            EXPECT_FALSE(Exists());
            EXPECT_EQ(SaveEnv::ReadAll(Path() + ".damaged"), c.bytes);
        }
        Probe::Save(false);
        EXPECT_EQ(SerializeHelper::Decipher(SaveEnv::ReadAll(Path())),
                  R"({"coins":0,"title":"hero","items":{"a":[]}})");
    }
}

// Order does not matter and unknown members are skipped, nested ones included, so a file with more
// or fewer members than the record still loads.
TEST_F(DataClassTest, MembersAreMatchedByName) {
    Probe::ENCRY = false;
    std::filesystem::create_directories(Probe::persistentDataPath4Recorder());
    SaveEnv::WriteAll(Path(), R"({"bonus":[1,{"x":2}],"coins":3,"extra":"skip me"})");
    Probe::Load();
    EXPECT_EQ(Probe::data()->coins, 3);
    EXPECT_EQ(Probe::data()->title, "hero");  // absent: the constructor's value
    // The init step runs for fresh records, not for ones read from a file. A default that must
    // also hold for a file lacking the member therefore belongs in the constructor.
    EXPECT_EQ(ProbeRecord::s_Inits, 0);
}

TEST_F(DataClassTest, RefusedLoadFallsBackToAFreshRecord) {
    Probe::ENCRY = false;
    std::filesystem::create_directories(Probe::persistentDataPath4Recorder());
    SaveEnv::WriteAll(Path(), R"({"coins":3})");
    // Makes the first finishing step fail although the file is well formed. The record read is
    // thrown away, and the fresh one goes through the same step, which gives the count of 2 below.
    ProbeRecord::s_FailFinishes = 1;
    engine::ScopedLogCapture log;
    Probe::Load();
    EXPECT_TRUE(log->Contains("record refused"));
    EXPECT_EQ(Probe::data()->coins, 0);
    EXPECT_EQ(ProbeRecord::s_Finishes, 2);
    EXPECT_TRUE(Probe::data()->GetIsDataDirty());

    Probe handler;
    Probe::Save(true);
    Probe::data()->coins = 9;
    // Called on one handler, but it replaces the record shared by the type.
    handler.ResetAsNew();  // in memory only until the next save
    EXPECT_EQ(Probe::data()->coins, 0);
    // The flag tells that the reset is still unsaved: the file already held coins 0 from the
    // forced save, and the 9 never reached it.
    EXPECT_TRUE(Probe::data()->GetIsDataDirty());
    EXPECT_EQ(SaveEnv::ReadAll(Path()), R"({"coins":0,"title":"hero","items":{"a":[]}})");
}

TEST_F(DataClassTest, FailedWriteKeepsTheOldFileAndTheChange) {
    Probe::Load();
    Probe::data()->coins = 1;
    ASSERT_TRUE(Probe::Save(true));
    const std::string before = SaveEnv::ReadAll(Path());

    // The disk refuses anything longer than a few bytes (works for every user, root included).
    Probe::data()->coins = 2;
    // The forced save left the record clean and assigning coins does not mark it, so without this
    // call the unforced save would skip the write and nothing could fail.
    Probe::data()->SetDataDirty();
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Writing past RLIMIT_FSIZE raises SIGXFSZ, which ends the process by default. Ignored, it
    // turns into a failed write that the code under test can handle; it must be ignored before the
    // limit drops.
    auto oldHandler = signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = old;
    // Only the soft limit is lowered. The hard one stays, so the old value can be put back without
    // special rights.
    tiny.rlim_cur = 8;
    setrlimit(RLIMIT_FSIZE, &tiny);
    engine::ScopedLogCapture log;
    bool written = Probe::Save(false);
    // Restored before the first check, because the limit holds for the whole process and would
    // also hit a test report written to a file.
    setrlimit(RLIMIT_FSIZE, &old);
    signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_GE(log->CountLevel(engine::LogLevel::Error), 1u);
    // Unchanged bytes show that the failed attempt neither emptied nor partly overwrote the live
    // file.
    EXPECT_EQ(SaveEnv::ReadAll(Path()), before);
    EXPECT_TRUE(Probe::data()->GetIsDataDirty());
    EXPECT_EQ(Probe::data()->coins, 2);
    // No temporary file is left behind.
    size_t files = 0;
    // The bool adds 0 or 1 for each entry, so the sum is the number of regular files: the old save
    // alone.
    for (auto& entry : std::filesystem::directory_iterator(Probe::persistentDataPath4Recorder()))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 1u);

    EXPECT_TRUE(Probe::Save(false));  // the next try goes through
    EXPECT_FALSE(Probe::data()->GetIsDataDirty());
}

TEST_F(DataClassTest, AutoSaveFollowsPauseAndExitEvents) {
    auto* bus = GameFrame::EventSystem::Instance();
    Probe::Load();
    engine::ScopedLogCapture log;
    {
        Probe handler;
        handler.EnableAutoSave();
        // Enabling twice must not register twice; the bus would complain with the text looked for
        // below.
        handler.EnableAutoSave();
        EXPECT_FALSE(log->Contains("Already Register"));

        // The argument says whether the game is now paused: false, the return from a pause, must
        // not save.
        bus->Send(FrameEventId::OnAfterApplicationPauseChange, {std::any(false)});
        EXPECT_FALSE(Exists());
        bus->Send(FrameEventId::OnAfterApplicationPauseChange, {std::any(true)});
        EXPECT_TRUE(Exists());

        // With the file gone and the record dirty, a registration that survived DisableAutoSave
        // would show itself by writing the file.
        std::filesystem::remove(Path());
        Probe::data()->SetDataDirty();
        handler.DisableAutoSave();
        bus->Send(FrameEventId::OnApplicationExit);
        EXPECT_FALSE(Exists());

        handler.EnableAutoSave();
        bus->Send(FrameEventId::OnApplicationExit);
        EXPECT_TRUE(Exists());
    }
    // The handler is gone: its registrations went with it, and a new handler can enable again.
    std::filesystem::remove(Path());
    Probe::data()->SetDataDirty();
    bus->Send(FrameEventId::OnApplicationExit);
    EXPECT_FALSE(Exists());
    {
        // Forgetting the class-wide state must not strand this handler's registrations on the bus.
        Probe stranded;
        stranded.EnableAutoSave();
        Probe::Unload();
        Probe::Load();
    }
    // The file was missing at the last Load, so the record is fresh and dirty, and a registration
    // left on the bus would write it here.
    bus->Send(FrameEventId::OnApplicationExit);
    EXPECT_FALSE(Exists());
    Probe again;
    again.EnableAutoSave();
    bus->Send(FrameEventId::OnApplicationExit);
    EXPECT_TRUE(Exists());
}

TEST_F(DataClassTest, SerializeHelperRefusesMissingPathsAndRecords) {
    engine::ScopedLogCapture log;
    ProbeRecord record;
    EXPECT_FALSE(SerializeHelper::SerializeJson<ProbeRecord>("", &record, true));
    EXPECT_FALSE(SerializeHelper::SerializeJson<ProbeRecord>((m_Env.folder() / "p").string(), nullptr, true));
    EXPECT_EQ(SerializeHelper::DeserializeJson<ProbeRecord>("", true), nullptr);
    // The cast picks the stream overload; a null stream is reported as a failed read, not as a
    // missing path.
    EXPECT_EQ(SerializeHelper::DeserializeJson<ProbeRecord>(static_cast<std::istream*>(nullptr), true), nullptr);
    EXPECT_EQ(log->Texts(),
              (std::vector<std::string>{"SerializeJson Without Valid Path.", "SerializeJson obj is Null.",
                                        "DeserializeJson Without Valid Path.", "DeserializeJson Failed!"}));
    EXPECT_EQ(SerializeHelper::DeserializeJson<ProbeRecord>((m_Env.folder() / "missing").string(), true), nullptr);
    EXPECT_EQ(log->Texts().size(), 4u);  // a missing file is silent
}

TEST_F(DataClassTest, RelativePathsAreFoundThroughTheSearchFolders) {
    // The search folders belong to the shared FileMgr instance. It is reset here to start without
    // folders of other tests, and again at the end so that this one is not searched later.
    FileMgr::ResetInstance()->AddSearchPath(m_Env.folder().string());
    SaveEnv::WriteAll((m_Env.folder() / "preset.json").string(), R"({"coins":21})");
    auto loaded = SerializeHelper::DeserializeJsonRelativePath<ProbeRecord>("preset.json", false);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->coins, 21);
    engine::ScopedLogCapture log;
    EXPECT_EQ(SerializeHelper::DeserializeJsonRelativePath<ProbeRecord>("", false), nullptr);
    EXPECT_TRUE(log->Contains("DeserializeJson Without Valid Path."));
    // The same plain file read as an enciphered one: its braces and quotes are not Base64, so
    // deciphering fails.
    EXPECT_EQ(SerializeHelper::DeserializeJsonRelativePath<ProbeRecord>("preset.json", true),
              nullptr);  // not enciphered
    EXPECT_TRUE(log->Contains("DeserializeJson Failed!"));
    FileMgr::ResetInstance();
}

TEST_F(DataClassTest, BinaryAndXmlFormsRoundTrip) {
    ProbeRecord record;
    record.coins = 12;
    // The angle brackets and the ampersand have to be escaped in XML, and the negative count below
    // must keep its sign in both forms.
    record.title = "<a & b>";
    record.items.AddItemCount(4, -3);
    const std::string bin = (m_Env.folder() / "probe.bin").string();
    const std::string xml = (m_Env.folder() / "probe.xml").string();
    ASSERT_TRUE(SerializeHelper::SerializeBinary(bin, &record));
    ASSERT_TRUE(SerializeHelper::SerializeXML(xml, &record));
    std::unique_ptr<ProbeRecord> loads[] = {SerializeHelper::DeserializeBinary<ProbeRecord>(bin),
                                            SerializeHelper::DeserializeXML<ProbeRecord>(xml)};
    for (auto& loaded : loads) {
        ASSERT_NE(loaded, nullptr);
        // Comparing the JSON texts covers the members that form writes, without naming them one by
        // one.
        EXPECT_EQ(SerializeHelper::ToJsonText(*loaded), SerializeHelper::ToJsonText(record));
    }

    engine::ScopedLogCapture log;
    EXPECT_FALSE(SerializeHelper::SerializeBinary<ProbeRecord>("", &record));
    EXPECT_FALSE(SerializeHelper::SerializeBinary<ProbeRecord>(bin, nullptr));
    EXPECT_EQ(SerializeHelper::DeserializeBinary<ProbeRecord>(""), nullptr);
    EXPECT_EQ(SerializeHelper::DeserializeBinary<ProbeRecord>(bin + ".none"), nullptr);
    SaveEnv::WriteAll(bin, "garbage");
    EXPECT_EQ(SerializeHelper::DeserializeBinary<ProbeRecord>(bin), nullptr);
    auto texts = log->Texts();
    // The first four lines and the last one are compared, which leaves the reading of the garbage
    // free to log more in between.
    EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 4),
              (std::vector<std::string>{"SerializeBinary Without Valid Path.", "SerializeBinary obj is Null.",
                                        "DeserializeBinary Without Valid Path.", "DeserializeBinary File Not Exit."}));
    EXPECT_EQ(texts.back(), "DeserializeBinary Failed!");
}

}  // namespace
