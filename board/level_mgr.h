// Runs one level at a time: starts it (reads its row, builds its board, announces it), turns the board
// on the player's request, rates the moves in stars, and handles the pass: stores it, opens the
// level-passed panel half a second later and shows a video ad on every third pass. What the level's
// state is (the position, its moves, the stars and coins picked up, the pass, undo and hints) is the
// play session's (board/level_play.h), one per start: every move is played there first and the board
// animates the fall the rules report; the counts shown rise as the board reaches each pick-up, and the
// pass is announced when it shows the hero at the door. The screens and the play input call in. A
// failed level start leaves no board: turns and flips are then ignored.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "board/board_rules.h"
#include "board/filled_obj_config.h"
#include "board/hint_search.h"
#include "board/layout_reader.h"
#include "board/level_mode.h"
#include "board/level_play.h"
#include "board/session_board.h"
#include "engine/gestures.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "frame/mono_singleton.h"
#include "sdk/ad_result.h"

class Grid;

class LevelMgr : public GameFrame::MonoSingleton<LevelMgr> {
public:
    static constexpr float PASS_FOLLOW_UP_DELAY = 0.5f;
    // The passed panel shows its stars one by one: each this long after the one before, then a pop.
    static constexpr float STAR_REVEAL_INTERVAL = 0.5f;
    static constexpr float STAR_REVEAL_POP = 0.3f;
    static constexpr int PASS_VIBRATION_MS = 60;
    // From the passed panel's opening to its last star at rest: the ad after a pass waits this long.
    static float StarRevealTime(int stars);
    // The level number a shared level plays under; the table's levels count from 1.
    static constexpr int SHARED_LEVEL = 0;
    // The level number the level of the day plays under.
    static constexpr int DAILY_LEVEL = -1;
    static constexpr float UNDO_TIME = SessionBoard::UNDO_TIME;
    static constexpr size_t HINT_SLICE = SessionBoard::HINT_SLICE;

    // Destroys the current board (if any), reads the level's row and builds its board. False (with the
    // error in the log) when the row is missing or its texts do not read: no board, no OnNextLevel.
    // Begins a new undo history.
    bool StartLevel(int level);
    // Starts the level again from its layout; undo right after brings back the position before.
    bool RestartLevel();
    bool StartNextLevel();
    // Starts a level that came as a share code rather than from the table. It plays like any level,
    // but its pass stores nothing in the progress, sends no LevelPassed event and counts toward no ad.
    // Restarting starts it again; starting a level of the table ends it.
    bool StartSharedLevel(const LevelLayout& layout);
    // Starts the level of the day `day`. It plays like any level (undo, hints, teaching) but has no
    // skip; its pass goes into the day's own record, sends DailyPassed with the day number and counts
    // towards the next ad like any pass. Restarting starts it again.
    bool StartDailyLevel(int day, const LevelLayout& layout);

    // Takes back the last move or restart: board, pieces the door took, pick-ups, counts and direction
    // as they were. Refused (false) like a turn while one runs, after the pass (also while the winning
    // fall still runs), and at the start.
    bool Undo();
    bool CanUndo() const;
    // The next move of a shortest way to the pass from the present position, Stuck when there is none,
    // Pending while the search still runs, None without a running level or once it is passed.
    HintKind GetHint() const;
    // The same, finishing the search first (for the script harness and tests).
    HintKind GetHintNow();
    // The last move closed the way to the pass, and the board has come to rest.
    bool IsStuck() const;
    // Changes with every accepted move, undo and level start: what a shown hint belongs to.
    unsigned long positionSerial() const { return m_Session ? m_Session->positionSerial() : m_StartSerial; }

    // Each answers whether the turn was accepted (refused while a turn runs, quarter turns after the pass).
    bool RotateGrid(bool clockwise);
    bool FlipGrid();
    bool OnSwipe(engine::SwipeDirection dir);
    void OnRotateEnd();
    // Every frame: one slice of the hint search.
    void OnUpdate();

    // The skip: the level started last passes without playing; true when it passed now (a level passes
    // once per start). adShown: the player watched an ad to skip it, which stands for this pass's ad.
    bool OnLevelPassed(bool adShown = false);
    void ShowAdCallback(GameSDK::AdShowResult result);

    // 0 to 3 stars for the moves made so far.
    int32_t GetStar() const;
    // The move budget of the rating still held, or -1 once every threshold is exceeded.
    int32_t GetStarNeedMoveCount() const;
    int32_t GetLevel() const { return m_Level; }
    int32_t GetMoveCount() const { return m_Session ? play()->moves() : 0; }
    bool IsRotating() const { return m_Session && m_Session->isRotating(); }
    // The hint search still has slices to run.
    bool isHintSearching() const { return m_Session && !m_Session->play().searchReady(); }
    // The chapter holding the level after `level`: level / 9 + 1.
    static int32_t GetChaperByLevel(int level);
    // The live level as the rules see it (board/board_rules.h), with its moves, counts and pass: where
    // the last move accepted takes it, whether or not its fall is still being shown. Empty (no
    // furniture) without a board.
    BoardPosition GetPosition() const;
    // The session of the level started last; null without a board.
    const LevelPlay* play() const { return m_Session ? &m_Session->play() : nullptr; }
    // Changes with every level start; a reply that arrives later (an ad) checks it is still the same.
    unsigned long levelSerial() const { return m_LevelSerial; }
    // The chapter page the screens return to from this level: the one after it, or for a shared level
    // the one holding the player's next level.
    int32_t GetHomeChapter() const;

    // Reads the row of m_Level into the fields below; false with an error logged when it cannot.
    bool LoadLevelConfig();
    // Builds the board of m_FilledObjConfigList; false (no board kept) when it could not be built.
    bool SpawnGrid();

    // Destroys the current board with everything on it; nothing when there is none.
    void DestroyGrid();

    Grid* grid() const { return m_Grid.get(); }
    // The pass as shown: from the moment the hero reaches the door (or the skip).
    bool isLevelPassed() const { return m_Session && play()->shown().passed; }
    bool isSharedLevel() const { return m_Level == SHARED_LEVEL && m_SharedLevel.has_value(); }
    // The shared level being played, or null.
    const LevelLayout* sharedLevel() const { return isSharedLevel() ? &*m_SharedLevel : nullptr; }
    bool isDailyLevel() const { return m_Level == DAILY_LEVEL && m_SharedLevel.has_value() && m_DailyDay.has_value(); }
    // The day of the level of the day being played; none for other levels.
    std::optional<int> dailyDay() const { return isDailyLevel() ? m_DailyDay : std::nullopt; }
    // The level of the day being played, or null.
    const LevelLayout* dailyLevel() const { return isDailyLevel() ? &*m_SharedLevel : nullptr; }
    // A level's board exists and the level was started through here (the editor plays without it).
    bool isLevelRunning() const;
    LevelMode levelMode() const { return m_LevelMode; }
    // Stars and coins picked up since the level started, as shown: each counts when its slide reaches it.
    int32_t starCount() const { return m_Session ? play()->shown().stars : 0; }
    int32_t coinCount() const { return m_Session ? play()->shown().coins : 0; }
    int32_t maxCoinCount() const { return m_MaxCoinCount; }
    int32_t passLevelCount() const { return m_PassLevelCount; }
    bool clockwise() const { return m_Clockwise; }
    const FilledObjConfigList& filledObjConfigList() const { return m_FilledObjConfigList; }
    const std::array<int32_t, 3>& configStarMoveCount() const { return m_ConfigStarMoveCount; }

    int32_t m_ShowAdNeedLevelCount = 3;

private:
    void PassFollowUp(bool adShown);
    void ShowPassAd();
    // The pass is shown: stored, reported, and the level-passed panel follows.
    void AnnouncePass(bool adShown);
    void SendStarCount();
    // The session of a new start, on the board just built.
    void BeginSession();
    LayoutResult<LevelLayout> ReadTableLevel() const;
    // The start shared by a new level and a restart.
    bool BeginLevel(int level);
    bool BuildGrid(const FilledObjConfigList& list);

    int32_t m_Level = 1;
    int32_t m_MaxCoinCount = 0;
    engine::Ref<Grid> m_Grid;
    bool m_Clockwise = false;
    FilledObjConfigList m_FilledObjConfigList;
    LevelMode m_LevelMode = LevelMode::Escape;
    std::array<int32_t, 3> m_ConfigStarMoveCount{0, 0, 0};
    int32_t m_PassLevelCount = 0;
    // The level being played when it came from outside the table: a share code or the day's level.
    std::optional<LevelLayout> m_SharedLevel;
    std::optional<int> m_DailyDay;
    // Bumped on every start so that a turn of a destroyed board cannot end a turn of the new one.
    unsigned long m_LevelSerial = 0;
    std::unique_ptr<SessionBoard> m_Session;
    // Stands for the position while no level runs.
    unsigned long m_StartSerial = 0;
};
