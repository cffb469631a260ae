// Base of every piece on the board. A piece that overrides nothing is a fixed block: it reports the
// kind StaticBoard and ignores orders to move.
#pragma once
#include <functional>
#include <memory>

#include "board/i_filled_obj.h"
#include "board/turn_tracker.h"
#include "engine/component.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {
class Tween;
using TweenPtr = std::shared_ptr<Tween>;
}  // namespace engine

class FilledObjBase : public engine::Component, public IFilledObj {
public:
    // Stores the board and attaches the piece to it, keeping its world position.
    void SetGrid(Grid* grid) final;
    // Leaves the cell it was recorded in, moves at once onto cell and is recorded there.
    void SetGridItem(GridItem* cell) override;
    FilledObjType GetFilledObjType() const override { return FilledObjType::StaticBoard; }
    void MoveTo(GridItem* /*cell*/) override {}
    void StopMove(GridItem* /*cell*/) override {}

    // Leaves its cell and destroys the piece; its running slide, scaling or turn dies with it.
    void Clear();
    // The counter-turn that keeps a hero upright while the board turns.
    void Rotate(bool clockwise);
    void Flip();

    // A slide still running is brought to its end at once: the piece lands and is recorded there.
    void FinishSlide();
    bool isSliding() const;
    // The present fall takes this piece through a door: the door swallows it on contact, and only then.
    void SetDoorBound(bool bound) { m_DoorBound = bound; }
    bool doorBound() const { return m_DoorBound; }

    Grid* grid() const { return m_Grid.get(); }
    GridItem* curGridItem() const { return m_CurGridItem.get(); }
    const engine::TweenPtr& moveTween() const { return m_MoveTween; }
    unsigned long slideSerial() const { return m_SlideSerial; }

    // Units per second.
    float m_MoveSpeed = 15;

protected:
    // A slide to cell at m_MoveSpeed with InQuad easing. It runs in the board's frame so that a turn
    // started meanwhile cannot pull the piece off its destination. On arrival the piece is recorded in
    // cell and then onArrive gets the slide's duration.
    engine::TweenPtr SlideTo(GridItem* cell, std::function<void(float duration)> onArrive = {});
    // The common stop of the falling pieces: the stored slide is discarded, the piece placed on cell.
    void StopStoredMove(GridItem* cell);

    engine::Ref<Grid> m_Grid;
    engine::Ref<GridItem> m_CurGridItem;
    engine::TweenPtr m_MoveTween;
    // The latest slide of any kind of piece, and when it started among all slides.
    engine::TweenPtr m_Slide;
    unsigned long m_SlideSerial = 0;
    bool m_DoorBound = false;
    TurnTracker m_Turns;
    engine::Vec3 m_TopAngle{0, 0, 0};
    engine::Vec3 m_DownAngle{0, 0, 90};
    engine::Vec3 m_LeftAngle{0, 0, -90};
    engine::Vec3 m_RightAngle{0, 0, 180};
    float m_RotateTime = 0.5f;
};
