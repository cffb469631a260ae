#include "board/level_mgr.h"

#include <algorithm>

#include "assets/audio_mgr.h"
#include "assets/motion_mgr.h"
#include "board/define.h"
#include "board/grid.h"
#include "board/grid_item.h"
#include "board/layout_reader.h"
#include "board/level_play.h"
#include "board/level_playability.h"
#include "board/player_controller.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "frame/delay_extensions.h"
#include "frame/enum_names.h"
#include "frame/event_system.h"
#include "frame/log.h"
#include "save/daily_data_mgr.h"
#include "save/game_data_mgr.h"
#include "sdk/ad_mgr.h"
#include "sdk/analytics_mgr.h"
#include "tables/td_level_table.h"

using GameFrame::EventId;
using GameFrame::EventSystem;
using GameFrame::Log;

// --- starting levels -----------------------------------------------------------------------------

bool LevelMgr::StartLevel(int level) {
    m_Session.reset();
    if (!BeginLevel(level)) return false;
    BeginSession();
    EventSystem::Instance()->Send(EventId::OnNextLevel, GameFrame::EventParam{static_cast<int>(m_Level)});
    return true;
}

void LevelMgr::BeginSession() {
    LevelLayout layout{m_LevelMode, {}, m_FilledObjConfigList, m_MaxCoinCount};
    std::string why;
    auto play = LevelPlay::Create(layout, m_Grid ? m_Grid->size() : LevelSolver::BOARD_SIZE, &why);
    if (!why.empty()) Log::w("Level " + std::to_string(m_Level) + " is played without hints: " + why);
    SessionBoard::Hooks hooks;
    hooks.rebuild = [this](const FilledObjConfigList& list) -> Grid* {
        DestroyGrid();
        if (BuildGrid(list)) return m_Grid.get();
        Log::e("Cannot rebuild the board of level " + std::to_string(m_Level) + " for undo");
        return nullptr;
    };
    hooks.starShown = [this] { SendStarCount(); };
    hooks.passShown = [this] { AnnouncePass(false); };
    m_Session = std::make_unique<SessionBoard>(std::move(play), std::move(hooks));
    m_Session->Attach(m_Grid.get());
}

bool LevelMgr::BeginLevel(int level) {
    Log::i("Start level");
    DestroyGrid();
    m_Level = level;
    if (level != SHARED_LEVEL && level != DAILY_LEVEL) m_SharedLevel.reset();
    if (level != DAILY_LEVEL) m_DailyDay.reset();
    ++m_LevelSerial;
    ++m_StartSerial;
    if (!LoadLevelConfig()) return false;
    return SpawnGrid();
}

bool LevelMgr::RestartLevel() {
    // Taken at once, also while a turn runs: the board goes with its animation, and the history keeps
    // the position the move reached. A passed level (also one whose winning fall is still shown) has no
    // way back to undo into: its restart begins afresh.
    if (!m_Session || !m_Grid || !m_Session->play().Restart()) return StartLevel(m_Level);
    if (!BeginLevel(m_Level)) {
        m_Session.reset();
        return false;
    }
    // The new board shows the same session: undo still has the history.
    m_Session->Attach(m_Grid.get());
    EventSystem::Instance()->Send(EventId::OnNextLevel, GameFrame::EventParam{static_cast<int>(m_Level)});
    return true;
}

bool LevelMgr::StartSharedLevel(const LevelLayout& layout) {
    m_SharedLevel = layout;
    return StartLevel(SHARED_LEVEL);
}

bool LevelMgr::StartDailyLevel(int day, const LevelLayout& layout) {
    m_SharedLevel = layout;
    m_DailyDay = day;
    return StartLevel(DAILY_LEVEL);
}

bool LevelMgr::StartNextLevel() {
    ++m_Level;
    return StartLevel(m_Level);
}

// --- undo and hints ------------------------------------------------------------------------------

bool LevelMgr::CanUndo() const { return m_Session && m_Session->CanUndo(); }

bool LevelMgr::Undo() {
    if (!CanUndo()) return false;
    Log::i("Undo");
    const bool built = m_Session->Undo();
    EventSystem::Instance()->Send(EventId::OnMoveCountChange);
    SendStarCount();
    return built;
}

void LevelMgr::SendStarCount() {
    EventSystem::Instance()->Send(EventId::OnGetStar, GameFrame::EventParam{static_cast<int>(starCount())});
}

HintKind LevelMgr::GetHint() const {
    if (!m_Session || !m_Grid.get()) return HintKind::None;
    return m_Session->Hint();
}

HintKind LevelMgr::GetHintNow() {
    if (!m_Session || !m_Grid.get()) return HintKind::None;
    return m_Session->HintNow();
}

bool LevelMgr::IsStuck() const { return m_Session && m_Grid.get() && m_Session->IsStuck(); }

void LevelMgr::OnUpdate() {
    if (m_Session) m_Session->OnUpdate();
}

void LevelMgr::DestroyGrid() {
    if (Grid* grid = m_Grid.get()) grid->world().Destroy(grid->gameObject());
    m_Grid = nullptr;
}

bool LevelMgr::isLevelRunning() const { return m_Grid.get() != nullptr; }

bool LevelMgr::LoadLevelConfig() {
    m_FilledObjConfigList.clear();
    m_MaxCoinCount = 0;
    std::optional<LevelLayout> shared = isSharedLevel() || isDailyLevel() ? m_SharedLevel : std::nullopt;
    auto layout = shared ? LayoutResult<LevelLayout>::Ok(*shared) : ReadTableLevel();
    if (!layout) {
        Log::e("Cannot start level " + std::to_string(m_Level) + ": " + layout.error());
        return false;
    }
    if (std::string why = LevelPlayability::Check(*layout, Grid::SIZE); !why.empty()) {
        Log::e("Cannot start level " + std::to_string(m_Level) + ": " + why);
        return false;
    }
    m_LevelMode = layout->mode;
    // The reader guarantees at least three, ascending; the rating reads the first three.
    for (size_t i = 0; i < m_ConfigStarMoveCount.size(); ++i)
        m_ConfigStarMoveCount[i] = i < layout->starMoveCount.size() ? layout->starMoveCount[i] : 0;
    m_FilledObjConfigList = layout->filledObjs;
    m_MaxCoinCount = layout->maxCoinCount;
    return true;
}

LayoutResult<LevelLayout> LevelMgr::ReadTableLevel() const {
    const TDLevel* row = TDLevelTable::GetData(m_Level);
    if (!row) return LayoutResult<LevelLayout>::Fail("the level table has no row for it");
    return LayoutReader::ReadLevel(row->levelMode(), row->starMoveCount(), row->filledObjsConfig());
}

bool LevelMgr::SpawnGrid() {
    Log::i("Spawn grid");
    if (!BuildGrid(m_FilledObjConfigList)) return false;
    Log::i("Spawn grid finished");
    return true;
}

bool LevelMgr::BuildGrid(const FilledObjConfigList& list) {
    engine::GameObject* go = engine::Resources::Instantiate(Grid::TEMPLATE_PATH);
    if (!go) {
        Log::e(std::string("Cannot build the board: no template ") + Grid::TEMPLATE_PATH);
        return false;
    }
    Grid* grid = go->GetComponent<Grid>();
    if (!grid) {
        Log::e(std::string("Cannot build the board: template ") + Grid::TEMPLATE_PATH + " holds no board");
        go->world().Destroy(go);
        return false;
    }
    m_Grid = grid;
    if (!grid->Init(list)) {
        // A half-built board would be played with pieces missing: none is better.
        Log::e("Cannot build the board of level " + std::to_string(m_Level));
        DestroyGrid();
        return false;
    }
    return true;
}

// --- turning -------------------------------------------------------------------------------------

bool LevelMgr::RotateGrid(bool clockwise) {
    if (!m_Session || !m_Grid.get()) {
        Log::w("No board to turn");
        return false;
    }
    // Quarter turns end with the pass: the rules' pass, which may still be on its way to the door.
    if (!m_Session->Turn(clockwise ? TurnMove::Clockwise : TurnMove::CounterClockwise)) return false;
    m_Clockwise = clockwise;
    EventSystem::Instance()->Send(EventId::OnMoveCountChange);
    return true;
}

bool LevelMgr::FlipGrid() {
    if (!m_Session || !m_Grid.get()) {
        Log::w("No board to turn");
        return false;
    }
    // Allowed after the pass too: the pieces move, but nothing they pick up counts.
    return m_Session->Turn(TurnMove::Half);
}

void LevelMgr::OnRotateEnd() {
    if (m_Session) m_Session->OnTurnEnd();
}

bool LevelMgr::OnSwipe(engine::SwipeDirection dir) {
    if (IsRotating()) return false;
    using engine::SwipeDirection;
    switch (dir) {
        case SwipeDirection::Left:
        case SwipeDirection::UpLeft:
        case SwipeDirection::DownLeft:
            return RotateGrid(true);
        case SwipeDirection::Right:
        case SwipeDirection::UpRight:
        case SwipeDirection::DownRight:
            return RotateGrid(false);
        default:
            return false;
    }
}

// --- rating --------------------------------------------------------------------------------------

int32_t LevelMgr::GetStar() const {
    const int32_t moves = GetMoveCount();
    if (moves <= m_ConfigStarMoveCount[0]) return 3;
    if (moves <= m_ConfigStarMoveCount[1]) return 2;
    if (moves <= m_ConfigStarMoveCount[2]) return 1;
    return 0;
}

int32_t LevelMgr::GetStarNeedMoveCount() const {
    for (int32_t budget : m_ConfigStarMoveCount)
        if (budget >= GetMoveCount()) return budget;
    return -1;
}

int32_t LevelMgr::GetChaperByLevel(int level) { return level / Define::LEVEL_PER_CHAPTER + 1; }

BoardPosition LevelMgr::GetPosition() const { return m_Session && m_Grid.get() ? play()->position() : BoardPosition{}; }

int32_t LevelMgr::GetHomeChapter() const {
    if (!isSharedLevel() && !isDailyLevel()) return GetChaperByLevel(m_Level);
    GameData* data = GameDataMgr::Instance()->GetGameData();
    return GetChaperByLevel(data ? data->GetLevel() : 0);
}

// --- pick-ups and the pass -----------------------------------------------------------------------

bool LevelMgr::OnLevelPassed(bool adShown) {
    if (!isLevelRunning() || !m_Session) {
        Log::w("Level passed with no level started: nothing stored");
        return false;
    }
    // One start, one pass: a skip after the pass changes nothing, and the door after a skip neither.
    if (!m_Session->play().Skip()) return false;
    AnnouncePass(adShown);
    return true;
}

void LevelMgr::AnnouncePass(bool adShown) {
    AudioMgr::Instance()->PlaySound(Define::SOUND_WIN);
    AudioMgr::Instance()->Vibrate(PASS_VIBRATION_MS);
    // A shared level is someone else's: the player's own progress, the pass reports and the count
    // towards the next ad are not about it.
    const bool shared = isSharedLevel();
    const std::optional<int> day = dailyDay();
    if (day) {
        // The day's level has its own record, apart from the progress through the table.
        if (DailyData* record = DailyDataMgr::Instance()->GetDailyData())
            record->OnDayPassed(*day, GetStar());
        else
            Log::w("No record of the days loaded: the pass of day " + std::to_string(*day) + " is not stored");
    } else if (!shared) {
        if (GameData* data = GameDataMgr::Instance()->GetGameData())
            data->OnLevelPassed(m_Level, GetStar());
        else
            Log::w("No progress record loaded: the pass of level " + std::to_string(m_Level) + " is not stored");
    }
    // The follow-up belongs to this start: a restart or another level within the delay cancels it.
    const unsigned long serial = m_LevelSerial;
    GameFrame::DelayExtensions::CallWithDelay(this, PASS_FOLLOW_UP_DELAY, [this, serial, adShown, shared] {
        if (serial != m_LevelSerial) return;
        if (shared)
            GameFrame::EventSystem::Instance()->Send(GameFrame::EventId::OnShowLevelPassed);
        else
            PassFollowUp(adShown);
    });
    if (day)
        GameSDK::AnalyticsMgr::CustomEvent("DailyPassed" + std::to_string(*day));
    else if (!shared)
        GameSDK::AnalyticsMgr::CustomEvent("LevelPassed" + std::to_string(m_Level));
}

void LevelMgr::PassFollowUp(bool adShown) {
    GameFrame::EventSystem::Instance()->Send(GameFrame::EventId::OnShowLevelPassed);
    // An ad watched to skip the level is this pass's ad: no second one follows it, and the count of
    // passes towards the next ad starts again from here.
    if (adShown) {
        m_PassLevelCount = 0;
        return;
    }
    ++m_PassLevelCount;
    if (m_PassLevelCount < m_ShowAdNeedLevelCount) return;
    m_PassLevelCount = 0;
    // The ad waits until the passed panel has shown its stars; it is this pass's ad even when the
    // player has gone on meanwhile.
    GameFrame::DelayExtensions::CallWithDelay(this, StarRevealTime(GetStar()), [this] { ShowPassAd(); });
}

float LevelMgr::StarRevealTime(int stars) {
    stars = std::clamp(stars, 0, 3);
    return stars == 0 ? 0.f : stars * STAR_REVEAL_INTERVAL + STAR_REVEAL_POP;
}

void LevelMgr::ShowPassAd() {
    GameSDK::AdMgr* ads = GameSDK::AdMgr::Instance();
    // The ads report back later; the manager may be gone by then.
    engine::Ref<LevelMgr> self(this);
    if (ads->IsRewardAdReady()) {
        GameSDK::AnalyticsMgr::CustomEvent("LevelPassRewardAd");
        ads->ShowRewardAd([self](const GameSDK::AdShowResult& result) {
            if (self) self->ShowAdCallback(result);
        });
    } else if (ads->IsInterstitialAdReady()) {
        ads->ShowInterstitialAd([self](const GameSDK::AdShowResult& result) {
            if (self) self->ShowAdCallback(result);
        });
    }
}

void LevelMgr::ShowAdCallback(GameSDK::AdShowResult result) {
    Log::i("Result is: " + GameFrame::EnumToString(result.result));
}
