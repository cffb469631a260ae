// The level selection: the chapter it opens on, the marks of each button, starting a level through
// the wipe, and the sound, music and motion switches.
#include "ui/level_select_panel.h"

#include "engine/input.h"
#include "engine/prefs.h"
#include "engine/system_settings.h"
#include "tests/ui/screens_fixture.h"
#include "ui/btn_level.h"
#include "ui/logo_panel.h"
#include "ui/main_game_panel.h"
#include "ui/ui_clip_panel.h"

namespace {

class LevelSelectTest : public ScreensTest {
protected:
    BtnLevel* Btn(int level) {
        engine::GameObject* go = Find(UIId::LevelSelectPanel, BtnLevel::ObjectName(level));
        return go ? go->GetComponent<BtnLevel>() : nullptr;
    }
    bool Shown(int level, const std::string& part) {
        BtnLevel* btn = Btn(level);
        engine::Transform* t = btn ? FindDeep(btn->transform(), part) : nullptr;
        return t && t->gameObject().activeSelf();
    }
    std::string Face(int level) { return Btn(level)->gameObject()->GetComponent<engine::Image>()->sprite(); }
    int StarsShown(int level) {
        int n = 0;
        for (auto* s : Btn(level)->m_StarList) n += s->activeSelf();
        return n;
    }
};

TEST_F(LevelSelectTest, OpensOnTheChapterOfTheNextLevel) {
    struct Case {
        int passed, page;
    };
    for (Case c : {Case{0, 0}, Case{8, 0}, Case{9, 1}, Case{44, 4}, Case{45, 4}}) {
        Forget();
        GameDataMgr::Instance()->Init();
        PassUpTo(c.passed);
        OpenSelection(LevelMgr::GetChaperByLevel(c.passed));
        auto* panel = Panel<LevelSelectPanel>(UIId::LevelSelectPanel);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->scrollSnap(), nullptr);
        EXPECT_EQ(panel->scrollSnap()->currentPage(), c.page) << "passed " << c.passed;
        int next = std::min(c.passed + 1, 45);
        if (c.passed < 45) {
            EXPECT_EQ(Face(next), "ui/button") << "the next level is highlighted";
        }
        ui->ClosePanel(UIId::LevelSelectPanel);
        Frame();
    }
}

TEST_F(LevelSelectTest, MarksLockedNextAndPassedLevelsWithTheirStars) {
    engine::ScopedLogCapture log;
    Progress().OnLevelPassed(1, 3);
    Progress().OnLevelPassed(2, 2);
    Progress().OnLevelPassed(3, 0);
    OpenSelection(1);
    EXPECT_TRUE(log->Contains("Btn level count: 9"));

    EXPECT_EQ(StarsShown(1), 3);
    EXPECT_EQ(StarsShown(2), 2);
    EXPECT_EQ(StarsShown(3), 0);
    EXPECT_EQ(StarsShown(4), 0);
    EXPECT_TRUE(Shown(3, "StarSlot0")) << "a passed level shows its empty slots";

    // Level 4 is the next level, highlighted, without its number; level 5 is the first locked one.
    EXPECT_EQ(Face(4), "ui/button");
    EXPECT_TRUE(Shown(4, "Current"));
    EXPECT_FALSE(Shown(4, "Lock"));
    EXPECT_TRUE(Btn(4)->isEnabled());
    EXPECT_EQ(Face(5), "board/frame");
    EXPECT_TRUE(Shown(5, "Lock"));
    EXPECT_FALSE(Btn(5)->isEnabled());
    EXPECT_EQ(Face(1), "ui/panel");
    EXPECT_FALSE(Shown(1, "Current"));

    // Each button draws the mode of the shipped level: a door instead of the number on Escape levels.
    for (int chapter : {1, 5}) {
        ui->ClosePanel(UIId::LevelSelectPanel);
        OpenSelection(chapter);
        for (int level = 9 * chapter - 8; level <= 9 * chapter; ++level) {
            const TDLevel* row = TDLevelTable::GetData(level);
            if (!row) continue;  // a level not shipped yet keeps the template's look
            bool escape = row->levelMode() == "Escape";
            EXPECT_EQ(Btn(level)->levelMode(), escape ? LevelMode::Escape : LevelMode::Collect) << level;
            EXPECT_EQ(Shown(level, "Door"), escape) << level;
            EXPECT_EQ(Shown(level, "Number"), !escape && level != 4) << level;
        }
    }
}

TEST_F(LevelSelectTest, AnUnknownModeInTheTableKeepsThePageDrawingAndWarns) {
    std::string text =
        "Level number\tMode\tMoves\tPieces\nint\tstring\tstring\tstring\n"
        "LevelID\tLevelMode\tStarMoveCount\tFilledObjsConfig\n"
        "1\tEscap\t1|2|3\tPlayer|0_0;Door|6_6;\n"
        "2\tEscape\t1|2|3\tPlayer|0_0;Door|6_6;\n";
    TDLevelTable::Parse(TableBytes(text.begin(), text.end()));
    engine::ScopedLogCapture log;
    OpenSelection(1);
    ASSERT_NE(Btn(1), nullptr);
    EXPECT_TRUE(log->Contains("Level 1 has the unknown mode 'Escap'"));
    EXPECT_EQ(Btn(1)->levelMode(), LevelMode::Collect) << "the page's own drawing";
    EXPECT_EQ(Btn(2)->levelMode(), LevelMode::Escape) << "the rest of the page is drawn from the table";
    // A level whose mode does not read cannot be started: it is shown as such rather than offered.
    EXPECT_TRUE(Btn(1)->isUnplayable());
    EXPECT_FALSE(Btn(1)->isEnabled());
    EXPECT_FALSE(Btn(2)->isUnplayable());
}

TEST_F(LevelSelectTest, FirstOpeningRemovesTheLogo) {
    // Held by reference: the removed logo is freed at the end of the frame.
    engine::Ref<engine::GameObject> logo(engine::Resources::Instantiate(LOGO_PANEL_PATH));
    ASSERT_NE(logo.get(), nullptr);
    OpenSelection(1);
    EXPECT_EQ(logo.get(), nullptr);
}

TEST_F(LevelSelectTest, AnUnlockedLevelWipesThenStartsTheLevelUnderTheInGamePanel) {
    OpenSelection(1);
    // A locked level: nothing at all.
    EXPECT_TRUE(Click(UIId::LevelSelectPanel, BtnLevel::ObjectName(2)));
    Frame();
    EXPECT_EQ(ButtonSounds(), 0);
    EXPECT_FALSE(ui->IsPanelOpened(UIId::UIClipPanel) || ui->IsPanelLoading(UIId::UIClipPanel));

    // Two quick taps: one wipe, two clicks heard.
    BtnLevel* first = Btn(1);
    first->OnClick();
    first->OnClick();
    EXPECT_EQ(ButtonSounds(), 2);
    Frame();
    ASSERT_TRUE(ui->IsPanelOpened(UIId::UIClipPanel));
    EXPECT_EQ(world.FindObjectsOfType<UIClipPanel>().size(), 1u);
    EXPECT_FALSE(Levels()->isLevelRunning()) << "nothing starts before the screen is covered";

    RunWipe();
    EXPECT_EQ(Open(), std::vector<UIId>{UIId::MainGamePanel});
    EXPECT_TRUE(Levels()->isLevelRunning());
    EXPECT_EQ(Levels()->GetLevel(), 1);
    auto* game = Panel<MainGamePanel>(UIId::MainGamePanel);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->m_LevelText->text(), "Level1") << "filled from the level manager on the first opening";
    EXPECT_EQ(game->m_MoveCountText->text(), "0");
}

TEST_F(LevelSelectTest, TheSoundSwitchTurnsSoundAndMusicTogetherAndSwapsButtons) {
    OpenSelection(1);
    engine::GameObject* on = Find(UIId::LevelSelectPanel, "m_SoundDisableBtn");
    engine::GameObject* off = Find(UIId::LevelSelectPanel, "m_SoundEnableBtn");
    EXPECT_TRUE(on->activeSelf());
    EXPECT_FALSE(off->activeSelf());

    ASSERT_TRUE(Click(UIId::LevelSelectPanel, "m_SoundDisableBtn"));
    EXPECT_FALSE(AudioMgr::Instance()->IsSoundEnable());
    EXPECT_FALSE(AudioMgr::Instance()->IsMusicEnable());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AudioMgr::SOUND_ENABLE_KEY), -1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AudioMgr::MUSIC_ENABLE_KEY), -1);
    EXPECT_FALSE(on->activeSelf());
    EXPECT_TRUE(off->activeSelf());

    // A new selection shows the stored switch.
    ui->ClosePanel(UIId::LevelSelectPanel);
    OpenSelection(1);
    EXPECT_TRUE(Find(UIId::LevelSelectPanel, "m_SoundEnableBtn")->activeSelf());
    ASSERT_TRUE(Click(UIId::LevelSelectPanel, "m_SoundEnableBtn"));
    EXPECT_TRUE(AudioMgr::Instance()->IsSoundEnable());
    EXPECT_TRUE(AudioMgr::Instance()->IsMusicEnable());
    EXPECT_TRUE(Find(UIId::LevelSelectPanel, "m_SoundDisableBtn")->activeSelf());
}

}  // namespace

// The one failure the player is told about: progress that could not be written. The notice shows while a
// write fails and goes once a write goes through.
TEST_F(LevelSelectTest, ShowsTheSaveNoticeOnlyWhileProgressCannotBeWritten) {
    engine::ScopedLogCapture log;
    Progress().OnLevelPassed(1, 3);
    OpenSelection(1);
    auto* panel = Panel<LevelSelectPanel>(UIId::LevelSelectPanel);
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->m_SaveFailedText, nullptr);
    EXPECT_FALSE(panel->m_SaveFailedText->gameObject()->activeSelf());

    std::filesystem::path cache = std::filesystem::path(DataClassHandler<GameData>::dataFilePath()).parent_path();
    std::filesystem::remove_all(cache);
    std::ofstream(cache) << "in the way";
    Progress().OnLevelPassed(2, 3);
    Frame();
    EXPECT_TRUE(panel->m_SaveFailedText->gameObject()->activeInHierarchy());
    EXPECT_EQ(panel->m_SaveFailedText->text(), "Progress could not be saved");

    std::filesystem::remove(cache);
    std::filesystem::create_directories(cache);
    EXPECT_TRUE(DataClassHandler<GameData>::Save(false));
    Frame();
    EXPECT_FALSE(panel->m_SaveFailedText->gameObject()->activeSelf());
}

// Music and motion have switches of their own beside the sound switch; each shows one of its two
// buttons, stores its preference at once, and a restart (a fresh manager reading the store) keeps it.
TEST_F(LevelSelectTest, MusicAndMotionSwitchesSwapTheirButtonsAndAreStored) {
    OpenSelection(1);
    auto shown = [&](const char* name) { return Find(UIId::LevelSelectPanel, name)->activeSelf(); };
    EXPECT_TRUE(shown("m_MusicDisableBtn"));
    EXPECT_FALSE(shown("m_MusicEnableBtn"));
    EXPECT_TRUE(shown("m_MotionReduceBtn"));
    EXPECT_FALSE(shown("m_MotionFullBtn"));

    ASSERT_TRUE(Click(UIId::LevelSelectPanel, "m_MusicDisableBtn"));
    EXPECT_FALSE(AudioMgr::Instance()->IsMusicEnable());
    EXPECT_TRUE(AudioMgr::Instance()->IsSoundEnable()) << "effects keep playing";
    EXPECT_EQ(engine::PlayerPrefs::GetInt(AudioMgr::MUSIC_ENABLE_KEY), -1);
    EXPECT_TRUE(shown("m_MusicEnableBtn"));
    EXPECT_FALSE(shown("m_MusicDisableBtn"));

    ASSERT_TRUE(Click(UIId::LevelSelectPanel, "m_MotionReduceBtn"));
    EXPECT_TRUE(MotionMgr::Instance()->IsReducedMotion());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(MotionMgr::REDUCED_MOTION_KEY), 1);
    EXPECT_TRUE(shown("m_MotionFullBtn"));
    EXPECT_FALSE(shown("m_MotionReduceBtn"));

    // The sound switch still turns both; the music button follows it.
    ASSERT_TRUE(Click(UIId::LevelSelectPanel, "m_SoundDisableBtn"));
    ASSERT_TRUE(Click(UIId::LevelSelectPanel, "m_SoundEnableBtn"));
    EXPECT_TRUE(AudioMgr::Instance()->IsMusicEnable());
    EXPECT_TRUE(shown("m_MusicDisableBtn"));

    engine::PlayerPrefs::Reload();
    MotionMgr::ResetInstance()->Init();
    EXPECT_TRUE(MotionMgr::Instance()->IsReducedMotion()) << "remembered across a restart";
    ui->ClosePanel(UIId::LevelSelectPanel);
    OpenSelection(1);
    EXPECT_TRUE(shown("m_MotionFullBtn"));
    ASSERT_TRUE(Click(UIId::LevelSelectPanel, "m_MotionFullBtn"));
    EXPECT_FALSE(MotionMgr::Instance()->IsReducedMotion());
    EXPECT_EQ(engine::PlayerPrefs::GetInt(MotionMgr::REDUCED_MOTION_KEY), -1);
}

// A level that cannot be played stays on its page, marked, and a press on it starts nothing.
TEST_F(LevelSelectTest, AnUnplayableLevelIsMarkedAndRefusesToStart) {
    std::string text =
        "Level number\tMode\tMoves\tPieces\nint\tstring\tstring\tstring\n"
        "LevelID\tLevelMode\tStarMoveCount\tFilledObjsConfig\n"
        "1\tEscape\t1|2|3\tDoor|6_6;\n"
        "2\tEscape\t1|2|3\tPlayer|0_0;Door|6_6;\n";
    TDLevelTable::Parse(TableBytes(text.begin(), text.end()));
    Progress().OnLevelPassed(1, 3);
    OpenSelection(1);
    ASSERT_NE(Btn(1), nullptr);
    EXPECT_TRUE(Btn(1)->isUnplayable());
    EXPECT_TRUE(Shown(1, "Unplayable"));
    EXPECT_FALSE(Shown(1, "Lock"));
    EXPECT_EQ(StarsShown(1), 0);
    EXPECT_FALSE(Shown(2, "Unplayable"));

    engine::ScopedLogCapture log;
    Click(UIId::LevelSelectPanel, BtnLevel::ObjectName(1));
    for (int i = 0; i < 60; ++i) Frame();
    EXPECT_TRUE(log->Contains("Level 1 cannot be played: it has no hero"));
    EXPECT_FALSE(ui->IsPanelOpened(UIId::UIClipPanel));
    EXPECT_FALSE(Levels() && Levels()->isLevelRunning());
    EXPECT_TRUE(ui->IsPanelOpened(UIId::LevelSelectPanel));
}

namespace {

class LevelSelectPhoneTest : public ScreensTest {};

TEST_F(LevelSelectPhoneTest, TheStarTotalAddsEachPassedLevelOnce) {
    struct Case {
        std::vector<std::pair<int, int>> passes;  // level, stars, in order
        const char* shown;
    };
    const Case cases[] = {
        {{}, "0/135"},
        {{{1, 3}, {2, 2}, {3, 0}}, "5/135"},
        // The latest pass counts, also when it rated lower.
        {{{1, 3}, {1, 1}}, "1/135"},
    };
    for (const Case& c : cases) {
        Progress().level = 0;
        Progress().levelDataList.clear();
        for (auto [level, stars] : c.passes) Progress().OnLevelPassed(level, stars);
        OpenSelection(1);
        auto* panel = Panel<LevelSelectPanel>(UIId::LevelSelectPanel);
        ASSERT_NE(panel, nullptr);
        ASSERT_NE(panel->m_StarTotalText, nullptr);
        EXPECT_EQ(panel->m_StarTotalText->text(), c.shown);
        ui->ClosePanel(UIId::LevelSelectPanel);
        Frame();
    }
    // An edited record that names a level twice or rates it past three counts it once, at three.
    Progress().levelDataList = {{4, 9}, {4, 2}, {5, -1}, {0, 3}};
    EXPECT_EQ(Progress().StarTotal(), 3);
}

// The first start follows the device's reduced-motion setting; once the player has used the switch,
// the player's choice holds whatever the device says.
TEST_F(LevelSelectPhoneTest, TheDevicesReducedMotionSettingHoldsUntilThePlayerChooses) {
    struct Case {
        bool system;
        int stored;  // 0: never chosen
        bool reduced;
    };
    const Case cases[] = {{false, 0, false}, {true, 0, true}, {true, -1, false}, {false, 1, true}};
    for (const Case& c : cases) {
        engine::PlayerPrefs::DeleteKey(MotionMgr::REDUCED_MOTION_KEY);
        if (c.stored != 0) engine::PlayerPrefs::SetInt(MotionMgr::REDUCED_MOTION_KEY, c.stored);
        engine::SystemSettings::SetPrefersReducedMotion(c.system);
        MotionMgr::ResetInstance()->Init();
        EXPECT_EQ(MotionMgr::Instance()->IsReducedMotion(), c.reduced) << c.system << " " << c.stored;
    }
    engine::SystemSettings::SetPrefersReducedMotion(false);
    // The switch writes the choice down, so the next start keeps it.
    engine::PlayerPrefs::DeleteKey(MotionMgr::REDUCED_MOTION_KEY);
    engine::SystemSettings::SetPrefersReducedMotion(true);
    MotionMgr::ResetInstance()->Init();
    MotionMgr::Instance()->EnableReducedMotion(false);
    MotionMgr::ResetInstance()->Init();
    EXPECT_FALSE(MotionMgr::Instance()->IsReducedMotion());
    engine::SystemSettings::SetPrefersReducedMotion(false);
}

TEST_F(LevelSelectPhoneTest, ChapterDotsTakeTapsAndArrowKeysTurnThePages) {
    PassUpTo(45);
    OpenSelection(1);
    auto* panel = Panel<LevelSelectPanel>(UIId::LevelSelectPanel);
    ASSERT_NE(panel, nullptr);
    engine::PageList* pages = panel->scrollSnap();
    ASSERT_NE(pages, nullptr);
    Frame();
    // Each dot is a button whose press box is at least the dot pitch square.
    for (int chapter : {4, 2, 5, 1}) {
        engine::GameObject* dot = Find(UIId::LevelSelectPanel, "Dot" + std::to_string(chapter - 1));
        ASSERT_NE(dot, nullptr);
        engine::Button* btn = dot->GetComponent<engine::Button>();
        ASSERT_NE(btn, nullptr);
        ASSERT_TRUE(engine::UIFind::PressButton(world, *btn)) << chapter;
        Run(0.5f);
        EXPECT_EQ(pages->currentPage(), chapter - 1);
    }
    struct Press {
        engine::Key key;
        int page;
    };
    using engine::Key;
    // From the first page: right, right, left, and left twice more stops at the first page.
    for (Press k : {Press{Key::RightArrow, 1}, Press{Key::RightArrow, 2}, Press{Key::LeftArrow, 1},
                    Press{Key::LeftArrow, 0}, Press{Key::LeftArrow, 0}}) {
        engine::InputState::QueueKeyPress(k.key);
        Run(0.5f);
        EXPECT_EQ(pages->currentPage(), k.page);
    }
    // Under a running wipe the keys leave the pages alone.
    struct Caller : UIClipCallbackAdapter {
        void OnCalled() override {}
    } caller;
    ui->OpenPanel(UIId::UIClipPanel, {caller.AsClipCaller()});
    Frame();
    ASSERT_TRUE(ui->IsPanelOpened(UIId::UIClipPanel));
    engine::InputState::QueueKeyPress(engine::Key::RightArrow);
    Frame();
    Frame();
    EXPECT_EQ(pages->currentPage(), 0);
}

}  // namespace
