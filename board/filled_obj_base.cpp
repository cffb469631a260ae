/*
 * Keeps a piece, its cell and its slide in agreement. SetGridItem changes the record: it clears
 * the old cell, then moves the piece and marks the new one. SlideTo leaves the record alone until
 * its tween completes, so a sliding piece still belongs to the cell it is leaving.
 */
#include "board/filled_obj_base.h"

#include <cmath>

#include "board/grid.h"
#include "board/grid_item.h"
#include "engine/game_object.h"
#include "engine/tween.h"
#include "engine/world.h"

void FilledObjBase::SetGrid(Grid* grid) {
    m_Grid = grid;
    if (grid) transform().SetParent(&grid->transform(), true);
}

void FilledObjBase::SetGridItem(GridItem* cell) {
    if (GridItem* old = m_CurGridItem.get()) {
        // Leave the old cell only if it still records this piece: a piece arriving there first in the
        // same frame keeps its record.
        if (old->filledObj.get() == this || !old->filledObj) old->SetFilled(false, nullptr);
    }
    m_CurGridItem = cell;
    if (!cell) return;
    transform().SetPosition(cell->GetPos());
    cell->SetFilled(true, this);
}

void FilledObjBase::Clear() {
    // Qualified, so a subclass's override does not run while the piece is being removed.
    FilledObjBase::SetGridItem(nullptr);
    world().Destroy(gameObject());
}

void FilledObjBase::Rotate(bool clockwise) {
    m_Turns.Turn(*this, clockwise ? m_DownAngle.z : -m_DownAngle.z, m_RotateTime);
}

void FilledObjBase::Flip() { m_Turns.Turn(*this, 2 * m_DownAngle.z, m_RotateTime); }

engine::TweenPtr FilledObjBase::SlideTo(GridItem* cell, std::function<void(float duration)> onArrive) {
    if (!cell) return nullptr;
    float distance = engine::Vec3::Distance(transform().position(), cell->GetPos());
    // 3 units at speed 15 take 0.2 s; a speed of zero or less gives a duration of 0.
    float duration = m_MoveSpeed > 0 ? distance / m_MoveSpeed : 0.f;

    engine::TweenPtr tween;
    if (transform().parent() && transform().parent() == cell->transform().parent())
        tween = engine::DOLocalMove(transform(), cell->GetLocalPos(), duration);
    else
        tween = engine::DOMove(transform(), cell->GetPos(), duration);

    engine::Ref<GridItem> target(cell);
    // The tween dies with this piece, so `this` is alive whenever the completion runs.
    tween->SetEase(engine::Ease::InQuad).OnComplete([this, target, duration, onArrive] {
        // The cell may be gone by now; then nothing is recorded and onArrive is not called.
        if (!target) return;
        SetGridItem(target.get());
        if (onArrive) onArrive(duration);
    });
    // Shared by all pieces and raised before use, so serial 0 means a piece that never slid.
    static unsigned long s_NextSlideSerial = 0;
    m_Slide = tween;
    m_SlideSerial = ++s_NextSlideSerial;
    return tween;
}

bool FilledObjBase::isSliding() const { return m_Slide && m_Slide->isActive(); }

void FilledObjBase::FinishSlide() {
    if (isSliding()) m_Slide->Kill(true);
}

void FilledObjBase::StopStoredMove(GridItem* cell) {
    if (!m_MoveTween) return;
    m_MoveTween->Pause();
    // Killed without completing, so the slide's end does not record the piece in its target; the
    // line below places it on cell instead.
    m_MoveTween->Kill(false);
    m_MoveTween.reset();
    SetGridItem(cell);
}
