// The small card above the board that introduces something new: the piece's picture and one short line,
// and for the swipe and the turn buttons a small moving arrow that shows where. A level that brings
// several new things shows their cards one at a time. It never blocks play: a tap on it (or anywhere
// that is not a move) shows the next card at once, and a swipe, key or turn button puts away only the
// card in front and makes its move as always; the next card comes once that turn is over. A card counts
// as seen as soon as it is shown. Part of the in-game panel, hidden until a level brings something new.
#pragma once
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/gestures.h"

namespace engine {
class Button;
class Image;
class Text;
}  // namespace engine
class TDTeaching;

class TeachingCard : public engine::Component {
public:
    void Awake() override;
    void Update() override;
    // Shown, its arrows move every frame (unless motion is reduced).
    float StillFor() const override;

    // Shows the cards one after another, from the first; none hides the card.
    void Show(std::vector<const TDTeaching*> cards);
    void Hide();
    // A tap: the next card (in the next frame, once the tap's own move, if any, has started), or away.
    void OnTap();
    // Called every frame by the panel while the card is put away between two cards: brings the next
    // one once the turn that put the last away is over.
    void WhileAway();
    // A card is waiting for a turn to end.
    bool isWaiting() const { return m_Waiting; }

    bool isShowing() const;
    // The topic on the card, or empty.
    std::string topic() const;
    static constexpr size_t LINE_WIDTH = 26;
    // The arrows' moves: the swipe arrow from +reach to -reach each period, the button arrow up and down
    // by the height about its place above the buttons.
    static constexpr float SWIPE_PERIOD = 1.2f;
    static constexpr float SWIPE_REACH = 160;
    static constexpr float BOB_PERIOD = 0.8f;
    static constexpr float BOB_HEIGHT = 18;
    static constexpr float BUTTON_POINTER_Y = 150;

    // --- set by the template ---
    engine::Button* m_CardBtn = nullptr;
    engine::Image* m_PictureImg = nullptr;
    engine::Text* m_BadgeText = nullptr;
    engine::Text* m_LineText = nullptr;
    // The arrows: one that slides across the board for a swipe, one that bobs above the turn buttons.
    engine::Image* m_SwipePointer = nullptr;
    engine::Image* m_ButtonPointer = nullptr;

private:
    void ShowCurrent();
    // Puts the card in front away; the next comes when the board is still (or none is left).
    void PutAwayFront();
    void MovePointers();
    // Whether the level has been played on (a turn, a move, the pass) or left: the card then goes.
    static bool LevelTouched();
    static bool LevelLeft();

    std::vector<const TDTeaching*> m_Cards;
    size_t m_Index = 0;
    bool m_TapPending = false;
    bool m_Waiting = false;
    // The move count and whether a turn ran when the card in front came up.
    int m_MovesAtCard = 0;
    float m_PointerTime = 0;
    engine::ScopedSubscription m_TouchEnd;
};
