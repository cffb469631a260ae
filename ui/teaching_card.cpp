/*
 * Steps through a queue of cards: Show stores the list and brings up the first, then Update checks
 * the level, turns and taps in each frame. A tap leads straight to the next card. A turn or a
 * changed move count instead deactivates the object with m_Waiting set, and since Update does
 * nothing for an inactive card, WhileAway has to be called from outside to bring up the next. Each
 * way out ends in Hide, which empties the queue.
 */
#include "ui/teaching_card.h"

#include <cmath>
#include <limits>

#include "assets/motion_mgr.h"
#include "board/level_mgr.h"
#include "engine/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/world.h"
#include "frame/log.h"
#include "frame/word_wrap.h"
#include "tables/td_teaching.h"
#include "ui/teaching_mgr.h"
#include "ui/ui_mgr.h"

void TeachingCard::Awake() {
    if (m_CardBtn) m_CardBtn->onClick.AddListener([this] { OnTap(); });
    // A tap anywhere counts; a swipe's own move puts the card away first (see Update).
    m_TouchEnd = engine::Gestures::OnTouchEnd(this, [this](const engine::Gesture&) {
        if (isShowing()) OnTap();
    });
}

bool TeachingCard::LevelTouched() {
    LevelMgr* mgr = LevelMgr::Instance();
    // A missing manager counts as touched, so Show hides the card instead of starting without a
    // level.
    return !mgr || !mgr->isLevelRunning() || mgr->IsRotating() || mgr->GetMoveCount() > 0 || mgr->isLevelPassed();
}

namespace {

bool LevelOver() {
    LevelMgr* mgr = LevelMgr::Instance();
    // Also true without a manager, so callers test this first and may then use the manager's
    // pointer unchecked.
    return !mgr || !mgr->isLevelRunning() || mgr->isLevelPassed();
}

}  // namespace

bool TeachingCard::LevelLeft() {
    // A level is started from the selection or the passed panel before they close, so only a card that
    // is already up goes when one of them is open.
    UIMgr* ui = UIMgr::Instance();
    return ui->IsPanelOpened(UIId::LevelSelectPanel) || ui->IsPanelOpened(UIId::LevelPassedPanel);
}

void TeachingCard::Show(std::vector<const TDTeaching*> cards) {
    m_Cards = std::move(cards);
    m_Index = 0;
    m_TapPending = false;
    if (m_Cards.empty() || LevelTouched()) {
        Hide();
        return;
    }
    gameObject()->SetActive(true);
    ShowCurrent();
}

void TeachingCard::ShowCurrent() {
    const TDTeaching* card = m_Cards[m_Index];
    LevelMgr* mgr = LevelMgr::Instance();
    // Baseline for this card: Update and StillFor compare the live count with it, so a change in
    // either direction counts as a move.
    m_MovesAtCard = mgr ? mgr->GetMoveCount() : 0;
    m_PointerTime = 0;
    if (m_SwipePointer) m_SwipePointer->gameObject()->SetActive(card->pointer() == "swipe");
    if (m_ButtonPointer) m_ButtonPointer->gameObject()->SetActive(card->pointer() == "buttons");
    // Runs after the arrows are switched on, because it skips inactive ones; with the time at zero
    // the moving swipe arrow starts at +160.
    MovePointers();
    if (m_PictureImg) m_PictureImg->SetSprite(card->picture());
    if (m_BadgeText) m_BadgeText->SetText(card->badge());
    if (m_LineText) m_LineText->SetText(GameFrame::WrapWords(card->line(), LINE_WIDTH));
    // Marked one card at a time, so cards still queued when the level ends stay unseen and can
    // come up again.
    TeachingMgr::Instance()->MarkSeen(card->topic());
    GameFrame::Log::i("Teaching card: " + card->topic());
}

void TeachingCard::Hide() {
    m_Cards.clear();
    m_Index = 0;
    m_TapPending = false;
    m_Waiting = false;
    gameObject()->SetActive(false);
    if (m_SwipePointer) m_SwipePointer->gameObject()->SetActive(false);
    if (m_ButtonPointer) m_ButtonPointer->gameObject()->SetActive(false);
}

void TeachingCard::PutAwayFront() {
    m_TapPending = false;
    // With two cards the index goes from 0 to 1 and the second waits; the next call makes it 2,
    // which is the end of the list, and hides the card.
    if (++m_Index >= m_Cards.size()) {
        Hide();
        return;
    }
    m_Waiting = true;
    gameObject()->SetActive(false);
    if (m_SwipePointer) m_SwipePointer->gameObject()->SetActive(false);
    if (m_ButtonPointer) m_ButtonPointer->gameObject()->SetActive(false);
}

void TeachingCard::WhileAway() {
    if (!m_Waiting) return;
    if (LevelOver() || LevelLeft()) {
        Hide();
        return;
    }
    if (LevelMgr::Instance()->IsRotating()) return;
    m_Waiting = false;
    gameObject()->SetActive(true);
    // Reads the move count afresh, so the turn that put the last card away does not count against
    // this one.
    ShowCurrent();
}

// The swipe arrow slides from right to left over a second and starts again; the button arrow bobs
// above the buttons. With reduced motion both stand still.
void TeachingCard::MovePointers() {
    const bool still = MotionMgr::Instance()->IsReducedMotion();
    if (m_SwipePointer && m_SwipePointer->gameObject()->activeSelf())
        if (auto* rt = m_SwipePointer->gameObject()->GetComponent<engine::RectTransform>()) {
            // For example, 1.5 s into a 1.2 s period leaves 0.3 s, a phase of 0.25 and x = 80. The
            // still phase of 0.5 gives x = 0, the middle of the path.
            const float phase = still ? 0.5f : std::fmod(m_PointerTime, SWIPE_PERIOD) / SWIPE_PERIOD;
            rt->SetAnchoredPosition({SWIPE_REACH * (1 - 2 * phase), rt->anchoredPosition().y});
        }
    if (m_ButtonPointer && m_ButtonPointer->gameObject()->activeSelf())
        if (auto* rt = m_ButtonPointer->gameObject()->GetComponent<engine::RectTransform>()) {
            // A full sine wave each period: at 0.2 s of 0.8 s the arrow is 18 above its place, at
            // 0.6 s 18 below.
            const float bob = still ? 0 : BOB_HEIGHT * std::sin(m_PointerTime * 2 * 3.14159265f / BOB_PERIOD);
            rt->SetAnchoredPosition({rt->anchoredPosition().x, BUTTON_POINTER_Y + bob});
        }
}

// Only sets a flag, so several taps before the next Update advance a single card.
void TeachingCard::OnTap() { m_TapPending = true; }

bool TeachingCard::isShowing() const { return gameObject()->activeSelf() && m_Index < m_Cards.size(); }

std::string TeachingCard::topic() const { return isShowing() ? m_Cards[m_Index]->topic() : std::string(); }

// Zero whenever the next Update has something to do or an arrow is moving, otherwise infinity. The
// null test inside LevelOver has to come before the manager is used.
float TeachingCard::StillFor() const {
    if (!isShowing()) return std::numeric_limits<float>::infinity();
    LevelMgr* mgr = LevelMgr::Instance();
    if (m_TapPending || LevelOver() || LevelLeft() || mgr->IsRotating() || mgr->GetMoveCount() != m_MovesAtCard)
        return 0.f;
    const bool arrow = (m_SwipePointer && m_SwipePointer->gameObject()->activeSelf()) ||
                       (m_ButtonPointer && m_ButtonPointer->gameObject()->activeSelf());
    return arrow && !MotionMgr::Instance()->IsReducedMotion() ? 0.f : std::numeric_limits<float>::infinity();
}

void TeachingCard::Update() {
    if (!isShowing()) return;
    if (LevelOver() || LevelLeft()) {
        Hide();
        return;
    }
    // A move (a turn, or a quarter turn counted) puts away only the card in front.
    LevelMgr* mgr = LevelMgr::Instance();
    // Checked before the pending tap: when the tap itself started a turn, PutAwayFront clears the
    // flag and only one card goes.
    if (mgr->IsRotating() || mgr->GetMoveCount() != m_MovesAtCard) {
        PutAwayFront();
        return;
    }
    m_PointerTime += engine::Time::deltaTime();
    MovePointers();
    if (!m_TapPending) return;
    m_TapPending = false;
    if (++m_Index < m_Cards.size())
        ShowCurrent();
    else
        Hide();
}
