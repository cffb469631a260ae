// A star or a coin: it stands at a cell without being recorded there and takes no part in falling.
// The fall after each turn decides which piece takes it (board/board_rules.h); the board hands that
// piece over here, and the contact that follows reacts to that piece only. So a piece that merely
// brushes past, or a contact that a long frame delivers late, cannot take a pick-up the rules did not
// give it.
#pragma once
#include "board/filled_obj_base.h"

class Pickup : public FilledObjBase {
public:
    // The piece that takes this pick-up in the present fall; counted when it goes into the level's count.
    void Claim(FilledObjBase* taker, bool counted) {
        m_Taker = taker;
        m_Counted = counted;
    }
    bool IsClaimedBy(const FilledObjBase* piece) const { return piece && m_Taker.get() == piece; }
    bool counted() const { return m_Counted; }

private:
    engine::Ref<FilledObjBase> m_Taker;
    bool m_Counted = false;
};
