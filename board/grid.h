// The board: a square of cells (GridItem) with the pieces standing on it. It builds itself from a
// level's placements, answers which cell holds what, turns a quarter or half turn with the heroes
// counter-turning to stay upright, and after each turn shows the fall the rules gave for it.
// Rows count from 0 at the bottom, columns from 0 at the left, in the board's own frame as built.
// The board owns its cells, pieces and decorations: destroying it destroys them and every timed move
// and delayed call they host, so a turn cut short never reports back.
#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "board/board_dir.h"
#include "board/board_rules.h"
#include "board/filled_obj_config.h"
#include "board/gravity.h"
#include "board/grid_dir.h"
#include "board/turn_tracker.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {
class GameObject;
}
class GridItem;
class FilledObjBase;
class PlayerController;
class Door;
class Pickup;

class Grid : public engine::Component {
public:
    using GridDir = ::GridDir;
    using Callback = std::function<void()>;

    static constexpr const char* TEMPLATE_PATH = "Grid";
    static constexpr const char* CELL_TEMPLATE_PATH = "Grid/Cell";
    // Cells along each side of the game's board.
    static constexpr int SIZE = 7;

    // Lays out the cells, builds every placement in order and announces OnGridSpawned. False (with an
    // error in the log) when a filling piece lies outside the board: the rest is not built and
    // nothing is announced.
    bool Init(const FilledObjConfigList& list);
    bool SpawnItems(const FilledObjConfigList& list);
    // The created object, or null for None and for a filling piece outside the board.
    engine::GameObject* SpawnFilledObj(const FilledObjConfig& config);
    // A piece of the kind from its row's template, recorded in its cell when the kind fills one.
    engine::GameObject* SpawnKind(FilledObjType kind, int row, int col);
    engine::GameObject* SpawnDoor(int row, int col);
    engine::GameObject* SpawnPlayer(int row, int col);
    engine::GameObject* SpawnStaticBoard(int row, int col);
    engine::GameObject* SpawnMovableBoard(int row, int col);
    engine::GameObject* SpawnLimitedMovableBoard(int row, int col, int startItemRow, int startItemCol, int endItemRow,
                                                 int endItemCol);
    engine::GameObject* SpawnVerticalTrack(int row, int col);
    engine::GameObject* SpawnHorizontalTrack(int row, int col);
    engine::GameObject* SpawnStar(int row, int col);
    engine::GameObject* SpawnCoin(int row, int col);
    engine::GameObject* SpawnPolice(int row, int col);
    engine::GameObject* SpawnOneSideBoard(int row, int col, BoardDir dir);
    void SpawnTracks(GridItem* startItem, GridItem* endItem);

    // Null outside the board.
    GridItem* GetGridItem(int row, int col) const;
    // Column by column, each from row 0 up.
    std::vector<GridItem*> GetGridItemList() const;
    GridDir GetCurDir() const { return m_CurDir; }
    std::vector<GridItem*> GetEmptyGridItemList(bool playerInvolve) const;
    // The whole line through cell along which pieces fall now, from its down end.
    std::vector<GridItem*> GetVerticalGridItems(const GridItem& cell) const;

    // A quarter turn, then the fall the rules gave for it (see RunFall); callback (may be empty) when
    // the turn is over, 1 s after it starts.
    void Rotate(bool clockWise, FallReport fall, Callback callback = {}, unsigned long fallSerial = 0);
    // A half turn; callback once, when the turn is over, 1 s after it starts (as for a quarter turn, so
    // that no turn can start before this one's pieces have been sent on their way).
    void Flip(FallReport fall, Callback callback = {}, unsigned long fallSerial = 0);
    void ResetDirAfterRotate(bool clockwise);
    void ResetDirAfterFlip();
    // Shows a fall the rules decided (Apply or Fall in board/board_rules.h): what is left of the fall
    // before is ended first (FinishFall), then every piece starts sliding to the cell it was given, and
    // each star, coin and door learns which piece is theirs. The board decides nothing itself.
    void RunFall(const FallReport& fall, unsigned long fallSerial = 0);
    // Ends the fall being shown at once: running slides land, and the pick-ups and swallows the fall
    // gave and the board has not shown yet happen now, without their effects.
    void FinishFall();
    // A slide of the fall is still running.
    bool isFalling() const;

    // Who plays the board hears, as the fall is shown, when a slide reaches the pick-up it was given
    // (its index in the fall's report) and when a piece goes through the door (its order's index).
    struct FallProgress {
        std::function<void(unsigned long fallSerial, size_t pickup)> reached;
        std::function<void(unsigned long fallSerial, size_t order)> swallowed;
    };
    void SetFallProgress(FallProgress progress) { m_Progress = std::move(progress); }

    // A piece reached the door: it stops in the door's cell, shrinks and is removed from the board.
    void OnFilledObjEnterDoor(FilledObjBase* obj, GridItem* doorGridItem);
    // A slide reached the pick-up the fall gave it: the pick-up leaves the board.
    void OnPickupTaken(Pickup* pickup);

    // The cells' records as the gravity rules read them, for the current direction.
    GravityBoard GetGravityBoard() const;
    // The cell under a point of the board's own frame.
    CellPos CellAtLocal(engine::Vec3 local) const;

    int size() const { return gridWidth; }
    // Heroes in spawn order; a hero swallowed by the door stays listed and reads as null.
    const std::vector<engine::Ref<PlayerController>>& playerList() const { return m_PlayerList; }
    Door* door() const;
    const std::vector<engine::Ref<FilledObjBase>>& filledObjList() const { return m_FilledObjList; }
    void RemoveFilledObj(FilledObjBase* obj);
    // The cell's position in the board's frame.
    engine::Vec3 CellLocalPos(int row, int col) const;

    // Set by the board template.
    GridDir m_CurDir = GridDir::Top;
    std::string gridItemPrefab = CELL_TEMPLATE_PATH;
    int gridWidth = SIZE;
    int gridHeight = SIZE;
    float gridCellSize = 1;
    engine::Vec3 centerPos;
    float m_RotateTime = 0.5f;
    float m_WaitTime = 0.5f;
    // After the board's turn completes, the gravity pass waits this long.
    static constexpr float GRAVITY_DELAY = 0.1f;

private:
    // Makes a piece from its template and records it in the cell; null (and an error) outside the board.
    FilledObjBase* SpawnFilling(const std::string& path, int row, int col);
    // Places a decoration or pick-up at the cell without recording it.
    engine::GameObject* SpawnLoose(const std::string& path, int row, int col);
    void AfterTurn(Callback callback, FallReport fall, unsigned long fallSerial);
    // The piece's swallow by the door: gone from the board's lists, shrinking away.
    void Swallow(FilledObjBase* obj, GridItem* doorGridItem);
    // The star or coin standing at the cell, or null.
    Pickup* PickupAt(CellPos at, FilledObjType kind) const;
    void FinishSlides();

    std::vector<std::vector<engine::Ref<GridItem>>> m_GridItemArray;
    std::vector<engine::Ref<PlayerController>> m_PlayerList;
    engine::Ref<Door> m_Door;
    std::vector<engine::Ref<FilledObjBase>> m_FilledObjList;
    TurnTracker m_Turns;
    FallProgress m_Progress;
    // The fall being shown: its pick-ups not yet reached and its pieces not yet through the door, each
    // with its index in the fall's report.
    unsigned long m_FallSerial = 0;
    std::vector<std::pair<engine::Ref<Pickup>, size_t>> m_Claimed;
    std::vector<std::pair<engine::Ref<FilledObjBase>, size_t>> m_DoorBound;
};
