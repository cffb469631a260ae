// The panel manager: first loads in a later frame, cached templates within the call, arguments,
// layering, closing and the warnings.
#include "ui/ui_mgr.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/storage.h"
#include "engine/ui/rect_transform.h"
#include "engine/world.h"
#include "ui/ui_config.h"

namespace {

// What the test panels saw, in order.
std::vector<std::string> s_Calls;

// Writes each lifecycle call to the shared list, so tests can check the order across several
// panels and after a panel has been destroyed.
class ProbePanel : public PanelBase {
public:
    explicit ProbePanel(UIId id) : PanelBase(id) {}
    void OnInit() override { s_Calls.push_back("init"); }
    void OnOpen(const PanelArgs& args) override {
        s_Calls.push_back("open");
        lastArgs = args;
        // Asks the manager from inside OnOpen, the only moment that shows whether the panel is
        // listed yet. The field starts as true, so a false reading proves that this line ran.
        openedWhileListed = UIMgr::Instance()->IsPanelOpened(GetUIId());
    }
    void OnClose() override { s_Calls.push_back("close"); }
    PanelArgs lastArgs;
    bool openedWhileListed = true;
};

// Registers a builder and not a finished object: each call makes a new panel in the world it is
// handed. The id is captured by value because the builder runs long after this function has
// returned.
void RegisterProbe(const std::string& path, UIId id) {
    engine::Resources::Register(path, [id](engine::World& w) {
        engine::GameObject* root = w.CreateObject("Probe");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<ProbePanel>(id);
        return root;
    });
}

class UIMgrTest : public ::testing::Test {
protected:
    // The order matters. The list is registered first, then the old configuration is dropped so
    // the next reader finds the new list, and the manager is renewed last so that it starts with
    // no panels or templates from an earlier test.
    void SetUp() override {
        s_Calls.clear();
        auto config = std::make_shared<UIConfig>();
        // UIClipPanel has an address but no builder, and DesignGamePanel has no entry. These are
        // the two ways an opening can fail.
        config->uiConfigList = {{UIId::LevelSelectPanel, "Test/UI/LevelSelect", true},
                                {UIId::MainGamePanel, "Test/UI/MainGame", true},
                                {UIId::UIClipPanel, "Test/UI/Missing", true}};
        engine::Resources::RegisterAsset<UIConfig>(UIConfig::RESOURCE_NAME, config);
        UIConfig::ResetInstance();
        RegisterProbe("Test/UI/LevelSelect", UIId::LevelSelectPanel);
        RegisterProbe("Test/UI/MainGame", UIId::MainGamePanel);
        mgr = UIMgr::ResetInstance();
        mgr->Init();
    }
    void TearDown() override {
        // Replaces the test list with null and drops the loaded configuration, so the tests that
        // read the shipped file do not see it.
        engine::Resources::RegisterAsset<UIConfig>(UIConfig::RESOURCE_NAME, std::shared_ptr<UIConfig>());
        UIConfig::ResetInstance();
    }
    // Null while the panel is not open, so it can be asked before and after an opening.
    ProbePanel* Probe(UIId id) {
        engine::GameObject* go = mgr->GetPanel(id);
        return go ? go->GetComponent<ProbePanel>() : nullptr;
    }
    void Frame() { world->Tick(1.f / 60); }

    // Held by pointer so a test can destroy the world and build another under the same manager. It
    // exists before SetUp runs.
    std::unique_ptr<engine::World> world = std::make_unique<engine::World>();
    UIMgr* mgr = nullptr;
};

TEST_F(UIMgrTest, FirstOpeningArrivesInALaterFrameAndLaterOnesWithinTheCall) {
    mgr->OpenPanel(UIId::LevelSelectPanel, {3});
    EXPECT_FALSE(mgr->IsPanelOpened(UIId::LevelSelectPanel));
    Frame();
    ProbePanel* first = Probe(UIId::LevelSelectPanel);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"init", "open"}));
    ASSERT_EQ(first->lastArgs.size(), 1u);
    EXPECT_EQ(std::any_cast<int>(first->lastArgs[0]), 3);
    // Not listed yet while it opens.
    EXPECT_FALSE(first->openedWhileListed);
    // Stretched over the whole root.
    auto* rect = first->gameObject()->GetComponent<engine::RectTransform>();
    EXPECT_EQ(first->transform().parent(), mgr->panelRoot());
    EXPECT_EQ(rect->anchorMin(), engine::Vec2(0, 0));
    EXPECT_EQ(rect->anchorMax(), engine::Vec2(1, 1));
    EXPECT_EQ(rect->offsetMin(), engine::Vec2(0, 0));
    EXPECT_EQ(rect->offsetMax(), engine::Vec2(0, 0));

    // Closing frees the panel within the call, so from there on only this reference may be asked.
    engine::Ref<engine::GameObject> firstObj = first->gameObject();
    mgr->ClosePanel(UIId::LevelSelectPanel);
    EXPECT_FALSE(firstObj);
    EXPECT_FALSE(mgr->IsPanelOpened(UIId::LevelSelectPanel));

    s_Calls.clear();
    mgr->OpenPanel(UIId::LevelSelectPanel, {4});
    // No frame has passed since the request: the template is kept from the first opening. The
    // panel itself is new, which is why init is logged again.
    ProbePanel* second = Probe(UIId::LevelSelectPanel);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"init", "open"}));
    EXPECT_EQ(std::any_cast<int>(second->lastArgs.at(0)), 4);
}

TEST_F(UIMgrTest, OpeningAnOpenPanelOnlyReplacesItsArgumentsAndWarns) {
    mgr->OpenPanel(UIId::MainGamePanel);
    Frame();
    s_Calls.clear();
    engine::ScopedLogCapture log;
    mgr->OpenPanel(UIId::MainGamePanel, {std::string("again")});
    // The open panel is not told about the second request. Only the manager's stored arguments
    // change, as the last check shows.
    EXPECT_TRUE(s_Calls.empty());
    ASSERT_EQ(log->lines().size(), 1u);
    EXPECT_EQ(log->lines()[0].level, engine::LogLevel::Warning);
    EXPECT_EQ(log->lines()[0].text, "Panel has been opened: MainGamePanel");
    ASSERT_NE(mgr->GetOpenArgs(UIId::MainGamePanel), nullptr);
    EXPECT_EQ(std::any_cast<std::string>(mgr->GetOpenArgs(UIId::MainGamePanel)->at(0)), "again");
}

TEST_F(UIMgrTest, ClosingWhatIsNotOpenChangesNothingAndLogsNothing) {
    mgr->OpenPanel(UIId::MainGamePanel);
    Frame();
    engine::ScopedLogCapture log;
    mgr->ClosePanel(UIId::LevelSelectPanel);
    mgr->ClosePanel(UIId::None);
    EXPECT_TRUE(log->lines().empty());
    // Closing another kind, or None, must leave the open panel listed.
    EXPECT_EQ(mgr->openedPanelIds(), std::vector<UIId>{UIId::MainGamePanel});
    EXPECT_EQ(mgr->GetPanel(UIId::None), nullptr);
    EXPECT_FALSE(mgr->IsPanelOpened(UIId::None));
    EXPECT_EQ(mgr->GetOpenArgs(UIId::LevelSelectPanel), nullptr);
}

TEST_F(UIMgrTest, APanelOpenedLaterIsDrawnAbove) {
    mgr->OpenPanel(UIId::MainGamePanel);
    Frame();
    mgr->OpenPanel(UIId::LevelSelectPanel);
    Frame();
    engine::Transform* root = mgr->panelRoot();
    ASSERT_EQ(root->childCount(), 2);
    // The newer panel is the last child of the root, and later siblings are drawn over earlier
    // ones.
    EXPECT_EQ(root->GetChild(1), &mgr->GetPanel(UIId::LevelSelectPanel)->transform());
    EXPECT_EQ(mgr->openedPanelIds(), (std::vector<UIId>{UIId::MainGamePanel, UIId::LevelSelectPanel}));
}

TEST_F(UIMgrTest, ASecondRequestDuringTheFirstLoadAttachesOnePanelWithTheLatestArguments) {
    mgr->OpenPanel(UIId::LevelSelectPanel, {1});
    mgr->OpenPanel(UIId::LevelSelectPanel, {2});
    EXPECT_TRUE(mgr->IsPanelLoading(UIId::LevelSelectPanel));
    Frame();
    // A second frame gives a duplicate load, if there were one, time to attach another panel.
    Frame();
    EXPECT_EQ(mgr->panelRoot()->childCount(), 1);
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"init", "open"}));
    EXPECT_EQ(std::any_cast<int>(Probe(UIId::LevelSelectPanel)->lastArgs.at(0)), 2);
}

TEST_F(UIMgrTest, MissingAddressOrTemplateIsLoggedAndShowsNothing) {
    engine::ScopedLogCapture log;
    // With no address there is nothing to load, so the error appears within the call. The missing
    // template below is found out only after a frame.
    mgr->OpenPanel(UIId::DesignGamePanel);
    EXPECT_TRUE(log->Contains("UI panel: DesignGamePanel path is not found"));
    mgr->OpenPanel(UIId::UIClipPanel);
    Frame();
    EXPECT_TRUE(log->Contains("UI panel: UIClipPanel template failed to load"));
    EXPECT_TRUE(mgr->openedPanelIds().empty());
    // The failed kind can be asked for again.
    EXPECT_FALSE(mgr->IsPanelLoading(UIId::UIClipPanel));
}

TEST_F(UIMgrTest, PanelsCanCloseThemselvesAndOpenAgainFresh) {
    mgr->OpenPanel(UIId::MainGamePanel);
    Frame();
    ProbePanel* panel = Probe(UIId::MainGamePanel);
    // The pointer is not used after this call; the panel opened next is looked up afresh.
    panel->CloseSelfPanel();
    EXPECT_FALSE(mgr->IsPanelOpened(UIId::MainGamePanel));
    mgr->OpenPanel(UIId::MainGamePanel);
    EXPECT_TRUE(Probe(UIId::MainGamePanel)->hasInitUI());
    EXPECT_EQ(s_Calls, (std::vector<std::string>{"init", "open", "close", "init", "open"}));
}

TEST_F(UIMgrTest, AManagerOutlivingItsWorldStartsCleanInTheNext) {
    mgr->OpenPanel(UIId::MainGamePanel);
    Frame();
    // The manager is left with records of objects that died with the world. It must treat them as
    // closed and not reach into them.
    world.reset();
    world = std::make_unique<engine::World>();
    EXPECT_FALSE(mgr->IsPanelOpened(UIId::MainGamePanel));
    // The cached template opens at once under a new root.
    mgr->OpenPanel(UIId::MainGamePanel);
    ASSERT_TRUE(mgr->IsPanelOpened(UIId::MainGamePanel));
    // The root in use has to belong to the new world, which a search by name in that world
    // confirms.
    EXPECT_EQ(world->Find("UIRoot"), &mgr->panelRoot()->gameObject());
}

TEST(UIConfigTest, ParsesNamesAndNumbersAndRejectsBadRecords) {
    std::string error;
    auto ok = UIConfig::Parse(
        R"({"uiConfigList":[{"id":"LevelSelectPanel","path":"UI/A"},{"id":2,"path":"UI/B","needCache":true}]})", error);
    ASSERT_TRUE(ok) << error;
    // An id may be written as a name or as a number, and 2 stands for LevelPassedPanel. A kind
    // without a record gives an empty path, not an error.
    EXPECT_EQ(ok->GetUIPanelPath(UIId::LevelSelectPanel), "UI/A");
    EXPECT_EQ(ok->GetUIPanelPath(UIId::LevelPassedPanel), "UI/B");
    EXPECT_EQ(ok->GetUIPanelPath(UIId::LogoPanel), "");

    struct Bad {
        const char* json;
        const char* reason;
    };
    // In order: broken JSON, valid JSON without the list, a name whose first letter has the wrong
    // case, and a record without a path. The last two must name the record by its index.
    for (Bad bad : {Bad{"{", "not valid JSON"}, Bad{"[]", "uiConfigList"},
                    Bad{R"({"uiConfigList":[{"id":"mainGamePanel","path":"x"}]})", "uiConfigList[0]"},
                    Bad{R"({"uiConfigList":[{"id":1}]})", "uiConfigList[0]"}}) {
        // The string is shared by all rows, so it is emptied to make sure the reason comes from
        // this one.
        error.clear();
        EXPECT_FALSE(UIConfig::Parse(bad.json, error)) << bad.json;
        EXPECT_NE(error.find(bad.reason), std::string::npos) << error;
    }
}

TEST(UIConfigTest, ShippedConfigurationNamesEveryPanel) {
    // Drops anything loaded earlier so that Instance() reads the shipped file. If that fails, the
    // last log line is printed with the assertion.
    UIConfig::ResetInstance();
    engine::ScopedLogCapture log;
    UIConfig* config = UIConfig::Instance();
    ASSERT_NE(config, nullptr) << (log->Texts().empty() ? "" : log->Texts().back());
    for (UIId id : {UIId::MainGamePanel, UIId::LevelPassedPanel, UIId::DesignGamePanel, UIId::LevelSelectPanel,
                    UIId::UIClipPanel, UIId::LogoPanel})
        EXPECT_FALSE(config->GetUIPanelPath(id).empty()) << static_cast<int>(id);
    EXPECT_EQ(config->GetUIPanelPath(UIId::None), "");
    UIConfig::ResetInstance();
}

// A panel list that is missing or damaged must not leave the game without its level selection: the
// built-in list (the same addresses the shipped file names) stands in, with an error line.
TEST(UIConfigTest, MissingOrDamagedFileFallsBackToTheBuiltInList) {
    UIConfig::ResetInstance();
    UIConfig* shipped = UIConfig::Instance();
    ASSERT_NE(shipped, nullptr);
    const UIConfig builtIn = UIConfig::BuiltIn();
    // The built-in list must be kept in step with the shipped file: changing an address in one of
    // them alone fails here. This runs before the first reset below, while the shipped pointer is
    // still valid.
    for (const UIConfigData& data : shipped->uiConfigList)
        EXPECT_EQ(builtIn.GetUIPanelPath(data.id), data.path) << data.path;

    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's folder.
    fs::path assets = fs::temp_directory_path() / ("qt_uiconfig_" + std::to_string(::getpid()));
    fs::create_directories(assets / "config");
    struct Case {
        const char* what;
        const char* text;  // null: no file
        const char* logged;
    } cases[] = {
        {"missing", nullptr, "cannot read"},
        {"damaged", "{\"uiConfigList\": [", "not valid JSON; using the built-in panel list"},
        {"without the level selection", R"({"uiConfigList":[{"id":"LogoPanel","path":"UI/LogoPanel"}]})",
         "has no entry for MainGamePanel, LevelPassedPanel, DesignGamePanel, LevelSelectPanel, UIClipPanel"},
    };
    for (const Case& c : cases) {
        // Clears the previous row's file, so that a row without text really has none. Removing a
        // file that is not there is not an error.
        fs::remove(assets / UIConfig::FILE_NAME);
        // The stream is a temporary, so the file is written out and closed at the end of this
        // statement, before the configuration is read.
        if (c.text) std::ofstream(assets / UIConfig::FILE_NAME) << c.text;
        engine::Storage::SetAssetFolder(assets.string());
        // Comes after the folder change, so the next Instance() reads from the temporary folder.
        UIConfig::ResetInstance();
        engine::ScopedLogCapture log;
        UIConfig* config = UIConfig::Instance();
        ASSERT_NE(config, nullptr) << c.what;
        // In the third row the file is valid and names only LogoPanel, so this address has to come
        // from the built-in list.
        EXPECT_EQ(config->GetUIPanelPath(UIId::LevelSelectPanel), "UI/LevelSelectPanel") << c.what;
        EXPECT_EQ(config->GetUIPanelPath(UIId::LogoPanel), "UI/LogoPanel") << c.what;
        // Exactly one error line, even where five panels are missing: they are named together.
        EXPECT_EQ(log->CountLevel(engine::LogLevel::Error), 1u) << c.what;
        EXPECT_TRUE(log->Contains(c.logged)) << c.what << ": " << (log->Texts().empty() ? "" : log->Texts()[0]);
    }
    // The normal folders come back before the configuration is dropped, so a later test loads the
    // shipped file and not one from the folder about to be deleted.
    engine::Storage::ResetFolders();
    UIConfig::ResetInstance();
    fs::remove_all(assets);
}

}  // namespace
