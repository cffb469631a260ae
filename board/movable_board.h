// A loose block: falls to the bottom of its line and can be stopped by the door. Loose kinds differ
// only in their row (picture, palette, teaching card): the police block is a loose block whose kind
// is Police, set by its template.
#pragma once
#include "board/filled_obj_base.h"

class MovableBoard : public FilledObjBase {
public:
    FilledObjType GetFilledObjType() const override { return m_Kind; }
    void MoveTo(GridItem* cell) override;
    void StopMove(GridItem* cell) override { StopStoredMove(cell); }

    // A loose kind (MovableBoard or Police).
    void SetKind(FilledObjType kind) { m_Kind = kind; }

private:
    FilledObjType m_Kind = FilledObjType::MovableBoard;
};

// Logs a block's move from its cell to cell, in the words of its kind's row.
void LogBlockMove(FilledObjType kind, GridItem* from, GridItem* to);
