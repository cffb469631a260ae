// A play world for level-flow tests: the board fixture plus a level table, a test panel at the
// level-passed panel's address, the stand-in ads, the progress record, the coin burst pool and a
// recorder of the level events.
#pragma once
#include <any>
#include <fstream>
#include <string>
#include <vector>

#include "assets/effect_mgr.h"
#include "assets/game_object_pool_mgr.h"
#include "board/level_mgr.h"
#include "board_fixture.h"
#include "content/coin_collect_effect.h"
#include "engine/ui/rect_transform.h"
#include "frame/event_system.h"
#include "save/daily_data_mgr.h"
#include "save/file_path.h"
#include "save/game_data_handler.h"
#include "save/game_data_mgr.h"
#include "sdk/ad_mgr.h"
#include "sdk/ads_service.h"
#include "sdk/analytics_service.h"
#include "tables/td_level_table.h"
#include "ui/panel_base.h"
#include "ui/ui_config.h"
#include "ui/ui_mgr.h"

// Stands in for the level-passed panel and remembers when it was opened.
class PassedProbePanel : public PanelBase {
public:
    PassedProbePanel() : PanelBase(UIId::LevelPassedPanel) {}
    void OnOpen(const PanelArgs& args) override {
        s_OpenedAt.push_back(world().time());
        s_ArgCount = static_cast<int>(args.size());
    }
    static inline std::vector<double> s_OpenedAt;
    static inline int s_ArgCount = -1;
};

// Every level event as "Name" or "Name:arg".
class LevelEventLog {
public:
    LevelEventLog() {
        for (auto id : IDS) GameFrame::EventSystem::Instance()->Register(id, Handler());
    }
    ~LevelEventLog() {
        for (auto id : IDS) GameFrame::EventSystem::Instance()->UnRegister(id, Handler());
    }
    void OnEvent(int key, const GameFrame::EventParam& param) {
        std::string text = GameFrame::EnumToString(static_cast<GameFrame::EventId>(key));
        if (!param.empty()) text += ":" + std::to_string(std::any_cast<int>(param[0]));
        events.push_back(text);
    }
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& e : events) n += e == text;
        return n;
    }
    std::vector<std::string> events;

private:
    static constexpr GameFrame::EventId IDS[] = {GameFrame::EventId::OnNextLevel, GameFrame::EventId::OnGetStar,
                                                 GameFrame::EventId::OnMoveCountChange};
    GameFrame::OnEvent Handler() { return GameFrame::OnEvent::Of(this, &LevelEventLog::OnEvent); }
};

// A door no piece can reach (walled into the top right corner), for Escape levels that must not pass.
inline const std::string WALLED_DOOR = "Door|6_6;StaticBoard|5_6;StaticBoard|6_5;";

class LevelTest : public BoardTest {
protected:
    static constexpr const char* PASSED_PANEL_PATH = "Test/UI/LevelPassed";
    struct Host : engine::Component {};

    LevelTest() {
        PassedProbePanel::s_OpenedAt.clear();
        PassedProbePanel::s_ArgCount = -1;
        auto config = std::make_shared<UIConfig>();
        config->uiConfigList = {{UIId::LevelPassedPanel, PASSED_PANEL_PATH, true}};
        engine::Resources::RegisterAsset<UIConfig>(UIConfig::RESOURCE_NAME, config);
        UIConfig::ResetInstance();
        engine::Resources::Register(PASSED_PANEL_PATH, [](engine::World& w) {
            engine::GameObject* root = w.CreateObject("LevelPassedProbe");
            root->AddComponent<engine::RectTransform>();
            root->AddComponent<PassedProbePanel>();
            return root;
        });
        UIMgr::ResetInstance()->Init();
        GameSDK::AdsService::Instance().Reset();
        GameSDK::AdMgr::ResetInstance()->Init();
        // The record is loaded once per process: every test starts as a new install.
        FilePath::Reset();
        DataClassHandler<GameData>::Unload();
        DataClassHandler<DailyData>::Unload();
        GameDataMgr::ResetInstance()->Init();
        DailyDataMgr::ResetInstance()->Init();
        CoinCollectEffect::RegisterTemplate();
        host = world.CreateObject("PlayWorld")->AddComponent<Host>();
        GameFrame::GameObjectPoolMgr::Instance()->Init();
        EffectMgr::ResetInstance()->Init(host);
        mgr = LevelMgr::Instance();
    }
    ~LevelTest() override {
        engine::Resources::RegisterAsset<UIConfig>(UIConfig::RESOURCE_NAME, std::shared_ptr<UIConfig>());
        UIConfig::ResetInstance();
        GameSDK::AdsService::Instance().Reset();
        DataClassHandler<GameData>::Unload();
        DataClassHandler<DailyData>::Unload();
        FilePath::Reset();
    }

    // Rows "id\tmode\tstars\tlayout".
    static void SetLevels(const std::vector<std::string>& rows) {
        std::string text =
            "Level\tMode\tStars\tPieces\nint\tstring\tstring\tstring\n"
            "LevelID\tLevelMode\tStarMoveCount\tFilledObjsConfig\n";
        for (const auto& r : rows) text += r + "\n";
        TDLevelTable::Parse(TableBytes(text.begin(), text.end()));
    }

    // Runs frames until cond holds or `limit` seconds pass; the time it held, or -1.
    template <class F>
    double RunUntil(F cond, float limit = 3.f) {
        const double end = world.time() + limit;
        while (world.time() < end) {
            if (cond()) return world.time();
            world.Tick(1.f / 60);
        }
        return cond() ? world.time() : -1;
    }

    // Takes one move of the rules' kind and runs the frames until the longest slide and the door's
    // swallow have ended; whether the turn was accepted.
    bool PlayToRest(TurnMove move) {
        const bool accepted = move == TurnMove::Half ? mgr->FlipGrid() : mgr->RotateGrid(move == TurnMove::Clockwise);
        world.RunFor(1.6f);
        return accepted;
    }

    static std::vector<std::string> AnalyticsLines() {
        std::ifstream in(GameSDK::AnalyticsService::Instance().filePath());
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    static int AnalyticsCount(const std::string& name) {
        int n = 0;
        for (const auto& l : AnalyticsLines()) n += l.find("\"event\":\"" + name + "\"") != std::string::npos;
        return n;
    }
    static bool AnalyticsHas(const std::string& name) { return AnalyticsCount(name) > 0; }

    Host* host = nullptr;
    LevelMgr* mgr = nullptr;
};
