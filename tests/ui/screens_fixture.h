// A fresh install of the game in a fresh world: the shipped level table, board and panel templates,
// a silent recording sound backend, the stand-in ads, a private data folder, the panel manager and
// the level manager. Panels are reached and pressed as a player would, on the virtual clock.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "assets/audio_mgr.h"
#include "assets/motion_mgr.h"
#include "board/daily_mgr.h"
#include "board/level_mgr.h"
#include "content/board_templates.h"
#include "content/panel_templates.h"
#include "content/sound_synth.h"
#include "content/sprite_art.h"
#include "engine/audio.h"
#include "engine/camera.h"
#include "engine/log.h"
#include "engine/prefs.h"
#include "engine/storage.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_find.h"
#include "engine/world.h"
#include "frame/event_system.h"
#include "save/daily_data_mgr.h"
#include "save/data_class_handler.h"
#include "save/file_path.h"
#include "save/game_data_mgr.h"
#include "sdk/ad_mgr.h"
#include "sdk/ads_service.h"
#include "tables/td_level_table.h"
#include "tables/td_teaching_table.h"
#include "ui/teaching_mgr.h"
#include "ui/ui_config.h"
#include "ui/ui_mgr.h"

class ScreensTest : public ::testing::Test {
protected:
    static constexpr int TODAY = 20812;

    ScreensTest() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        m_Folder = std::filesystem::temp_directory_path() / ("qt_screens_" + std::to_string(::getpid())) / name;
        std::filesystem::remove_all(m_Folder);
        std::filesystem::create_directories(m_Folder);
        Forget();
        engine::Storage::SetDataFolder(m_Folder.string());
        engine::Storage::SetAssetFolder(std::string(QT_SOURCE_DIR) + "/res");
        engine::PlayerPrefs::Reload();

        std::ifstream in(std::string(QT_SOURCE_DIR) + "/res/config/Level.txt", std::ios::binary);
        TableBytes bytes((std::istreambuf_iterator<char>(in)), {});
        TDLevelTable::Parse(bytes);

        audio = std::make_shared<engine::NullAudioBackend>();
        engine::Audio::SetBackend(audio);
        SpriteArt::Register();
        RegisterBoardTemplates();
        RegisterGameSounds();
        RegisterPanelTemplates();
        engine::GameObject* cam = world.CreateObject("Main Camera");
        cam->transform().SetPosition({0, 0, -10});
        auto* camera = cam->AddComponent<engine::Camera>();
        camera->SetOrthographicSize(8);
        camera->SetBackgroundColor(engine::Color::Hex(0x2f2650));
        world.CreateObject("Sound")->AddComponent<engine::AudioSource>();
        AudioMgr::ResetInstance()->Init();
        MotionMgr::ResetInstance()->Init();
        // The teaching cards are read again from the asset folder when a level first needs them.
        TDTeachingTable::Parse({});
        TeachingMgr::ResetInstance();
        GameSDK::AdsService::Instance().Reset();
        GameSDK::AdMgr::ResetInstance()->Init();
        UIConfig::ResetInstance();
        ui = UIMgr::ResetInstance();
        ui->Init();
        GameDataMgr::Instance()->Init();
        DailyDataMgr::Instance()->Init();
        // The Today button and its level are those of one fixed day.
        DailyClock::SetToday(TODAY);
    }
    ~ScreensTest() override {
        GameSDK::AdsService::Instance().Reset();
        engine::Audio::SetBackend(nullptr);
        Forget();
        engine::Storage::ResetFolders();
        engine::PlayerPrefs::Reload();
        MotionMgr::ResetInstance();
        std::error_code ec;
        std::filesystem::remove_all(m_Folder, ec);
    }
    static void Forget() {
        DataClassHandler<GameData>::Unload();
        DataClassHandler<DailyData>::Unload();
        GameDataMgr::ResetInstance();
        DailyDataMgr::ResetInstance();
        DailyMgr::ResetInstance();
        DailyClock::SetToday(std::nullopt);
        FilePath::Reset();
    }

    GameData& Progress() { return *GameDataMgr::Instance()->GetGameData(); }
    // Marks levels 1..highest passed with the given stars each (by default three).
    void PassUpTo(int highest, int stars = 3) {
        for (int l = 1; l <= highest; ++l) Progress().OnLevelPassed(l, stars);
    }
    // The two days before today passed (a streak of two) and today's level made.
    void PlayTwoDaysAndMakeToday() {
        DailyData& days = *DailyDataMgr::Instance()->GetDailyData();
        days.OnDayPassed(TODAY - 2, 3);
        days.OnDayPassed(TODAY - 1, 2);
        ASSERT_NE(DailyMgr::Instance()->MakeNow(TODAY), nullptr);
    }
    LevelMgr* Levels() { return LevelMgr::Instance(); }
    // Replaces the level table with level 1 only: a hero walled into its corner, so that no turn ever
    // passes it and the moves can run past every star threshold (1, 2, 3).
    static void UseStuckLevel() {
        std::string text =
            "Level number\tMode\tMoves\tPieces\nint\tstring\tstring\tstring\n"
            "LevelID\tLevelMode\tStarMoveCount\tFilledObjsConfig\n"
            "1\tEscape\t1|2|3\tPlayer|0_0;Door|6_6;StaticBoard|0_1;StaticBoard|1_0;\n";
        TDLevelTable::Parse(TableBytes(text.begin(), text.end()));
    }

    void Frame() { world.Tick(1.f / 60); }
    // Follows the hints of the running level until it has picked up a coin (or passed).
    void PlayUntilACoin() {
        for (int move = 0; move < 20 && Levels()->coinCount() == 0 && !Levels()->isLevelPassed(); ++move) {
            HintKind hint = Levels()->GetHintNow();
            if (hint == HintKind::Half)
                Levels()->FlipGrid();
            else if (hint == HintKind::Clockwise || hint == HintKind::CounterClockwise)
                Levels()->RotateGrid(hint == HintKind::Clockwise);
            else
                break;
            world.RunFor(1.5f);
        }
    }
    void Run(float seconds) { world.RunFor(seconds); }

    template <class P>
    P* Panel(UIId id) {
        engine::GameObject* go = ui->GetPanel(id);
        return go ? go->GetComponent<P>() : nullptr;
    }
    engine::GameObject* Find(UIId id, const std::string& name) {
        engine::GameObject* root = ui->GetPanel(id);
        if (!root) return nullptr;
        engine::Transform* t = FindDeep(root->transform(), name);
        return t ? &t->gameObject() : nullptr;
    }
    // Presses the button as a player would; false when it is missing or covered.
    bool Click(UIId id, const std::string& name) {
        engine::GameObject* root = ui->GetPanel(id);
        engine::Button* btn = root ? engine::UIFind::FindButton(*root, name) : nullptr;
        return btn && engine::UIFind::PressButton(world, *btn);
    }
    int ButtonSounds() const { return audio->oneShotCount("Button"); }
    std::vector<UIId> Open() { return ui->openedPanelIds(); }

    // Opens the level selection on a chapter and lets its pages start.
    void OpenSelection(int chapter) {
        ui->OpenPanel(UIId::LevelSelectPanel, {chapter});
        Frame();
    }
    // Runs frames until the wipe panel has gone (or a few seconds have passed).
    void RunWipe() {
        for (int i = 0;
             i < 600 && (i < 2 || ui->IsPanelOpened(UIId::UIClipPanel) || ui->IsPanelLoading(UIId::UIClipPanel)); ++i)
            Frame();
    }

    static engine::Transform* FindDeep(engine::Transform& t, const std::string& name) {
        if (t.gameObject().name() == name) return &t;
        for (engine::Transform* c : t.children())
            if (engine::Transform* hit = FindDeep(*c, name)) return hit;
        return nullptr;
    }

    std::filesystem::path m_Folder;
    std::shared_ptr<engine::NullAudioBackend> audio;
    engine::World world;
    UIMgr* ui = nullptr;
};
