// The bookkeeping of the level editor: the board being edited, the placements in the order they were
// made (what the layout string is written from and the board rebuilt from), and the tracks, stars and
// coins put down, so that erasing a cell removes their pictures and a track block finds its track.
#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/board_rules.h"
#include "board/filled_obj_config.h"
#include "board/filled_obj_type.h"
#include "board/level_mode.h"
#include "board/level_play.h"
#include "board/level_solver.h"
#include "board/session_board.h"
#include "editor/design_mode.h"
#include "editor/star_item.h"
#include "editor/track_item.h"
#include "engine/gestures.h"
#include "engine/math.h"
#include "engine/ref.h"
#include "frame/mono_singleton.h"

class Grid;
class GridItem;

class LevelDesignMgr : public GameFrame::MonoSingleton<LevelDesignMgr> {
public:
    static constexpr const char* FULL_NAME = "LevelDesignMgr";
    // Clicks count for a cell only this close to its centre, in world units.
    static constexpr float PICK_DISTANCE = 1.0f;
    // The copy of the last layout written on every switch to play-testing, under the data folder.
    static constexpr const char* LAST_LEVEL_FILE = "editor/last-level.txt";
    // The invisible pad over the board that the pointer probe hits.
    static constexpr const char* PICK_AREA_NAME = "EditArea";
    // A shared level's thresholds start from its proven fewest moves; when the proof finds none (the
    // layout cannot be passed, or the search stopped at its bound) they start from this.
    static constexpr int DEFAULT_SHARE_OPTIMUM = 3;

    // Builds the board: empty, or the level chosen with SetStartLevel.
    void Init();
    void SpawnGrid();

    // The cell under a screen point (pixels, origin top left), or null beside the board.
    GridItem* GetSelectedGridItem(engine::Vec2 screenPos) const;
    void SpawnFilledObj(FilledObjType type, GridItem* cell);
    void ClearFilledObj(GridItem* cell);

    // While play-testing the board is played like a level: turns, undo, hints and the stuck state go
    // through the play-test's session (board/session_board.h). Nothing turns while editing.
    void RotateGrid(bool clockwise);
    void FlipGrid();
    void OnRotateEnd();
    bool Undo();
    bool CanUndo() const;
    HintKind GetHint() const;
    HintKind GetHintNow();
    bool IsStuck() const;
    // While play-testing: the hint's search still has work for the coming frames.
    bool isHintSearching() const;
    // Changes with every accepted move and undo of the play-test.
    unsigned long positionSerial() const;

    void OnEnterPlayMode();
    void OnEnterEditorMode();

    // The level's mode: the one chosen with the mode switch or brought by the level opened for editing,
    // else Collect for coins without a door and Escape otherwise. It decides what passes the layout
    // when it is proven and shared.
    LevelMode levelMode() const;
    void SetLevelMode(LevelMode mode) { m_ChosenMode = mode; }
    // What the level checker's rules prove of the placements, in the level table's words ("Escape:
    // optimum 4, stars 4|6|8"), or why the layout cannot be passed. Written and logged on every switch
    // to play-testing.
    const std::string& levelProof() const { return m_LevelProof; }

    // Taps and long presses reach the editor panel as clicks; a swipe turns the board while play-testing,
    // the way it does in play (left clockwise, right counter-clockwise).
    void OnTouchStart(engine::Vec3 /*position*/) {}
    void OnTouchUp() {}
    void OnSwipe(engine::SwipeDirection dir);
    // Every frame: a slice of the play-test's hint search.
    void OnUpdate();
    bool isPlayTesting() const { return m_IsPlayTesting; }

    // A level of the table to open for editing instead of an empty board; 0 for none. Read by Init.
    static void SetStartLevel(int level) { s_StartLevel = level; }
    static int startLevel() { return s_StartLevel; }
    // Where a switch to play-testing copies the share code besides the log; by default the system
    // clipboard when a window is up. Tests and tools put their own in; an empty one copies nothing.
    using ClipboardWriter = std::function<void(const std::string&)>;
    static void SetClipboardWriter(ClipboardWriter writer);
    static void ResetClipboardWriter();

    DesignMode curMode = DesignMode::Design;

    Grid* grid() const { return m_Grid.get(); }
    // The play-test's session; null while editing.
    const LevelPlay* play() const;
    bool isRotating() const;
    const std::string& levelConfig() const { return m_LevelConfig; }
    // The share code written beside the layout at the last switch to play-testing.
    const std::string& shareCode() const { return m_ShareCode; }
    // The mode the level travels with: levelMode() in the level table's word.
    std::string ShareMode() const;
    const FilledObjConfigList& filledObjConfigList() const { return m_FilledObjConfigList; }
    const std::vector<TrackItem>& trackList() const { return m_TrackList; }
    const std::vector<StarItem>& starList() const { return m_StarList; }
    const std::vector<StarItem>& coinList() const { return m_CoinList; }

private:
    // The one search of the layout made on each switch to play-testing: its report, or why the rules
    // cannot read the layout.
    struct Proof {
        SolveReport report;
        std::string error;
    };
    Proof SolveLayout() const;
    std::string ProofText(const Proof& proof) const;
    // The thresholds the level travels with: the table row's while its layout is unchanged, else from
    // the proven fewest moves.
    std::string ShareStars(const Proof& proof) const;
    // A rebuilt board brings new objects: record its tracks, stars and coins afresh so that erasing
    // and track blocks keep working after a round of play-testing.
    void RebuildRecords();
    void AddPickArea();
    // Builds the board from the placements, with the pad the pointer probe hits.
    void SpawnGrid(const FilledObjConfigList& list);
    // Where the designer's tracks stand, and the same tracks drawn again on the board there is now.
    struct TrackAt {
        FilledObjType type;
        int row, col;
    };
    std::vector<TrackAt> TracksNow() const;
    void RespawnTracks(const std::vector<TrackAt>& tracks);
    // The play-test's board built again for an undo, its records with it.
    Grid* RebuildForUndo(const FilledObjConfigList& list);
    // Hands the share code to the clipboard and the layout string to the last-level file.
    void ExportLevelConfig() const;

    engine::Ref<Grid> m_Grid;
    // The play-test's session: one per switch to play-testing.
    std::unique_ptr<SessionBoard> m_Session;
    bool m_IsPlayTesting = false;
    FilledObjConfigList m_FilledObjConfigList;
    std::vector<TrackItem> m_TrackList;
    std::vector<StarItem> m_StarList;
    std::vector<StarItem> m_CoinList;
    std::string m_LevelConfig;
    std::string m_ShareCode;
    // The row the editor opened with (`--design --level N`), to share with its own mode and stars.
    std::string m_StartLayout, m_StartMode, m_StartStars;
    std::optional<LevelMode> m_ChosenMode;
    std::string m_LevelProof;

    static inline int s_StartLevel = 0;
};
