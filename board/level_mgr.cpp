#include "board/level_mgr.h"

#include <algorithm>

#include "assets/audio_mgr.h"
#include "assets/motion_mgr.h"
#include "board/define.h"
#include "board/grid.h"
#include "board/grid_item.h"
#include "board/layout_reader.h"
#include "board/level_playability.h"
#include "board/level_play.h"
#include "board/player_controller.h"
#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/tween.h"
#include "engine/world.h"
#include "frame/delay_extensions.h"
#include "frame/enum_names.h"
#include "frame/event_system.h"
#include "frame/log.h"
#include "save/game_data_mgr.h"
#include "sdk/ad_mgr.h"
#include "sdk/analytics_mgr.h"
#include "tables/td_level_table.h"

using GameFrame::EventId;
using GameFrame::EventSystem;
using GameFrame::Log;

// --- starting levels -----------------------------------------------------------------------------

namespace {

// The board's own angle when it stands in `dir`: a clockwise quarter turn is -90 degrees.
float AngleOf(GridDir dir) {
    switch (dir) {
        case GridDir::Top: return 0.f;
        case GridDir::Right: return -90.f;
        case GridDir::Down: return 180.f;
        case GridDir::Left: return 90.f;
    }
    return 0.f;
}

// Stands the board at `angle` with its heroes upright, as if it had turned there.
void StandBoard(Grid& grid, float angle) {
    grid.transform().SetLocalRotation(angle);
    for (const auto& hero : grid.playerList())
        if (hero) hero->transform().SetLocalRotation(engine::WrapDeg(-angle));
}

// With reduced motion on, undo shows the earlier position at once.
bool ReducedMotion() { return MotionMgr::Instance()->IsReducedMotion(); }

}  // namespace

bool LevelMgr::StartLevel(int level) {
    m_Play.reset();
    if (!BeginLevel(level)) return false;
    LevelLayout layout{m_LevelMode, {}, m_FilledObjConfigList, m_MaxCoinCount};
    std::string why;
    m_Play = LevelPlay::Create(layout, m_Grid ? m_Grid->size() : LevelSolver::BOARD_SIZE, &why);
    if (!why.empty()) Log::w("Level " + std::to_string(m_Level) + " is played without hints: " + why);
    EventSystem::Instance()->Send(EventId::OnNextLevel, GameFrame::EventParam{static_cast<int>(m_Level)});
    return true;
}

bool LevelMgr::BeginLevel(int level) {
    Log::i("Start level");
    DestroyGrid();
    m_Level = level;
    if (level != SHARED_LEVEL) m_SharedLevel.reset();
    // A turn cut short by the board's destruction never reports back; the new board must turn.
    m_IsRotating = false;
    ++m_LevelSerial;
    ++m_PositionSerial;
    if (!LoadLevelConfig()) return false;
    return SpawnGrid();
}

bool LevelMgr::RestartLevel() {
    // Taken at once, also while a turn runs: the board goes with its animation, and the history keeps
    // the position the move reached. A passed level (also one whose winning fall is still shown) has no
    // way back to undo into: its restart begins afresh.
    if (!m_Play || !m_Grid || !m_Play->Restart()) return StartLevel(m_Level);
    if (!BeginLevel(m_Level)) {
        m_Play.reset();
        return false;
    }
    EventSystem::Instance()->Send(EventId::OnNextLevel, GameFrame::EventParam{static_cast<int>(m_Level)});
    return true;
}

bool LevelMgr::StartSharedLevel(const LevelLayout& layout) {
    m_SharedLevel = layout;
    return StartLevel(SHARED_LEVEL);
}

bool LevelMgr::StartNextLevel() {
    ++m_Level;
    return StartLevel(m_Level);
}

// --- undo and hints ------------------------------------------------------------------------------

bool LevelMgr::CanUndo() const { return m_Play && m_Play->canUndo() && !m_IsRotating && m_Grid.get(); }

bool LevelMgr::Undo() {
    if (!CanUndo() || !m_Play->Undo()) return false;
    Log::i("Undo");
    const bool built = RebuildAt(m_Play->position());
    EventSystem::Instance()->Send(EventId::OnMoveCountChange);
    SendStarCount();
    return built;
}

void LevelMgr::SendStarCount() {
    EventSystem::Instance()->Send(EventId::OnGetStar, GameFrame::EventParam{static_cast<int>(starCount())});
}

bool LevelMgr::RebuildAt(const BoardPosition& position) {
    const float oldAngle = m_Grid ? m_Grid->transform().localRotation() : 0.f;
    DestroyGrid();
    ++m_LevelSerial;
    ++m_PositionSerial;
    m_IsRotating = false;
    FilledObjConfigList taken;
    if (!BuildGrid(m_Play->PlacementsAt(position, &taken))) {
        Log::e("Cannot rebuild the board of level " + std::to_string(m_Level) + " for undo");
        m_Play.reset();
        return false;
    }
    Grid* grid = m_Grid.get();
    grid->m_CurDir = position.dir;
    // A door that swallowed a piece no longer records itself in its cell.
    const auto& doors = position.furniture->doors;
    for (size_t i = 0; i < doors.size() && i < position.doorRecorded.size(); ++i)
        if (!position.doorRecorded[i])
            if (GridItem* cell = grid->GetGridItem(doors[i].row, doors[i].col)) cell->SetFilled(false, nullptr);
    // The tracks of track blocks the door took stay drawn, as they did on the board that played.
    for (const FilledObjConfigPtr& config : taken)
        if (const auto* track = dynamic_cast<const LimitedMovableBoardConfig*>(config.get()))
            grid->SpawnTracks(grid->GetGridItem(track->startRow, track->startCol),
                              grid->GetGridItem(track->endRow, track->endCol));

    const float target = AngleOf(position.dir);
    const float from = target + engine::WrapDeg(oldAngle - target);
    if (ReducedMotion() || from == target) {
        StandBoard(*grid, target);
        return true;
    }
    // Turns are refused while the board turns back, as while it turns.
    StandBoard(*grid, from);
    m_IsRotating = true;
    const unsigned long serial = m_LevelSerial;
    engine::Ref<LevelMgr> self(this);
    engine::Ref<Grid> board(grid);
    engine::DOFloat(*grid, from, target, UNDO_TIME, [board](float angle) {
        if (board) StandBoard(*board, angle);
    })->OnComplete([self, serial] {
        if (self && serial == self->m_LevelSerial) self->OnRotateEnd();
    });
    return true;
}

HintKind LevelMgr::GetHint() const {
    if (!m_Play || !m_Grid.get() || m_Play->passed()) return HintKind::None;
    // The in-game panel asks every frame; the answer changes only with the position (each change bumps
    // the serial) and when the search completes, so it is looked up once for each.
    const bool ready = m_Play->searchReady();
    if (m_HintCache.play != m_Play.get() || m_HintCache.serial != m_PositionSerial || m_HintCache.ready != ready)
        m_HintCache = {m_Play.get(), m_PositionSerial, ready, m_Play->Hint()};
    return m_HintCache.hint;
}

HintKind LevelMgr::GetHintNow() {
    if (m_Play) m_Play->FinishSearch();
    return GetHint();
}

bool LevelMgr::IsStuck() const { return !m_IsRotating && GetHint() == HintKind::Stuck; }

void LevelMgr::OnUpdate() {
    if (m_Play) m_Play->Advance(HINT_SLICE);
}

void LevelMgr::DestroyGrid() {
    if (Grid* grid = m_Grid.get()) grid->world().Destroy(grid->gameObject());
    m_Grid = nullptr;
}

bool LevelMgr::isLevelRunning() const { return m_Grid.get() != nullptr; }

bool LevelMgr::LoadLevelConfig() {
    m_FilledObjConfigList.clear();
    m_MaxCoinCount = 0;
    std::optional<LevelLayout> shared = isSharedLevel() ? m_SharedLevel : std::nullopt;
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
    // The board tells how far it has shown each fall; the session turns that into what is shown.
    engine::Ref<LevelMgr> self(this);
    grid->SetFallProgress({[self](unsigned long fall, size_t index) {
                               if (self) self->OnPickupReached(fall, index);
                           },
                           [self](unsigned long fall, size_t index) {
                               if (self) self->OnPieceSwallowed(fall, index);
                           }});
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
    // Quarter turns end with the pass: the rules' pass, which may still be on its way to the door.
    if (m_IsRotating || (m_Play && m_Play->passed())) return false;
    Grid* grid = m_Grid.get();
    if (!grid || !m_Play) {
        Log::w("No board to turn");
        return false;
    }
    ShowWholeFall();
    std::optional<FallReport> fall = m_Play->Play(clockwise ? TurnMove::Clockwise : TurnMove::CounterClockwise);
    if (!fall) return false;
    m_Clockwise = clockwise;
    m_IsRotating = true;
    ++m_PositionSerial;
    const unsigned long serial = m_LevelSerial;
    engine::Ref<LevelMgr> self(this);
    grid->Rotate(
        clockwise, std::move(*fall),
        [self, serial] {
            if (self && serial == self->m_LevelSerial) self->OnRotateEnd();
        },
        m_Play->fallSerial());
    AudioMgr::Instance()->PlaySound(Define::SOUND_GEAR);
    EventSystem::Instance()->Send(EventId::OnMoveCountChange);
    return true;
}

bool LevelMgr::FlipGrid() {
    if (m_IsRotating) return false;
    Grid* grid = m_Grid.get();
    if (!grid || !m_Play) {
        Log::w("No board to turn");
        return false;
    }
    ShowWholeFall();
    // Allowed after the pass too: the pieces move, but nothing they pick up counts.
    std::optional<FallReport> fall = m_Play->Play(TurnMove::Half);
    if (!fall) return false;
    m_IsRotating = true;
    ++m_PositionSerial;
    const unsigned long serial = m_LevelSerial;
    engine::Ref<LevelMgr> self(this);
    grid->Flip(
        std::move(*fall),
        [self, serial] {
            if (self && serial == self->m_LevelSerial) self->OnRotateEnd();
        },
        m_Play->fallSerial());
    AudioMgr::Instance()->PlaySound(Define::SOUND_GEAR);
    return true;
}

void LevelMgr::OnRotateEnd() {
    m_IsRotating = false;
    // The slides have all ended: whatever a contact did not report is shown now, so that the counts
    // and the pass never wait for a contact that did not come.
    if (Grid* grid = m_Grid.get(); grid && !grid->isFalling()) ShowWholeFall();
}

void LevelMgr::ShowWholeFall() {
    if (!m_Play) return;
    const int stars = starCount();
    const bool passes = m_Play->ShowAll();
    if (starCount() != stars) SendStarCount();
    if (passes) AnnouncePass(false);
}

void LevelMgr::OnPickupReached(unsigned long fall, size_t index) {
    if (m_Play) ApplyReveal(m_Play->Reached(fall, index));
}

void LevelMgr::OnPieceSwallowed(unsigned long fall, size_t index) {
    if (m_Play) ApplyReveal(m_Play->Swallowed(fall, index));
}

void LevelMgr::ApplyReveal(const LevelPlay::Reveal& reveal) {
    if (reveal.counted && reveal.kind == FilledObjType::Star) {
        // A star rings like a coin.
        AudioMgr::Instance()->PlaySound(Define::SOUND_PICKUP_COIN);
        SendStarCount();
    }
    if (reveal.passes) AnnouncePass(false);
}

bool LevelMgr::OnSwipe(engine::SwipeDirection dir) {
    if (m_IsRotating) return false;
    using engine::SwipeDirection;
    switch (dir) {
        case SwipeDirection::Left:
        case SwipeDirection::UpLeft:
        case SwipeDirection::DownLeft: return RotateGrid(true);
        case SwipeDirection::Right:
        case SwipeDirection::UpRight:
        case SwipeDirection::DownRight: return RotateGrid(false);
        default: return false;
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

BoardPosition LevelMgr::GetPosition() const { return m_Play && m_Grid.get() ? m_Play->position() : BoardPosition{}; }

int32_t LevelMgr::GetHomeChapter() const {
    if (!isSharedLevel()) return GetChaperByLevel(m_Level);
    GameData* data = GameDataMgr::Instance()->GetGameData();
    return GetChaperByLevel(data ? data->GetLevel() : 0);
}

// --- pick-ups and the pass -----------------------------------------------------------------------

bool LevelMgr::OnLevelPassed(bool adShown) {
    if (!isLevelRunning() || !m_Play) {
        Log::w("Level passed with no level started: nothing stored");
        return false;
    }
    // One start, one pass: a skip after the pass changes nothing, and the door after a skip neither.
    if (!m_Play->Skip()) return false;
    AnnouncePass(adShown);
    return true;
}

void LevelMgr::AnnouncePass(bool adShown) {
    AudioMgr::Instance()->PlaySound(Define::SOUND_WIN);
    AudioMgr::Instance()->Vibrate(PASS_VIBRATION_MS);
    // A shared level is someone else's: the player's own progress, the pass reports and the count
    // towards the next ad are not about it.
    const bool shared = isSharedLevel();
    if (!shared) {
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
    if (!shared) GameSDK::AnalyticsMgr::CustomEvent("LevelPassed" + std::to_string(m_Level));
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
