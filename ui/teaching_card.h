// The small card above the board that introduces something new: the piece's picture and one short line.
// It never blocks play: a tap on it (or anywhere that is not a move) shows the next new thing of the
// level or puts the card away, and a swipe, key or turn button puts it away and makes its move as
// always. It shows only before the level's first move, never during a turn; a card counts as seen as
// soon as it is shown. Part of the in-game panel, hidden until a level brings something new.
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

    // Shows the cards one after another, from the first; none hides the card.
    void Show(std::vector<const TDTeaching*> cards);
    void Hide();
    // A tap: the next card (in the next frame, once the tap's own move, if any, has started), or away.
    void OnTap();

    bool isShowing() const;
    // The topic on the card, or empty.
    std::string topic() const;

    // The card's line broken at spaces into lines of at most `width` characters (longer words stand alone).
    static std::string WrapLine(const std::string& line, size_t width);
    static constexpr size_t LINE_WIDTH = 26;

    // --- set by the template ---
    engine::Button* m_CardBtn = nullptr;
    engine::Image* m_PictureImg = nullptr;
    engine::Text* m_BadgeText = nullptr;
    engine::Text* m_LineText = nullptr;

private:
    void ShowCurrent();
    // Whether the level has been played on (a turn, a move, the pass) or left: the card then goes.
    static bool LevelTouched();
    static bool LevelLeft();

    std::vector<const TDTeaching*> m_Cards;
    size_t m_Index = 0;
    bool m_TapPending = false;
    engine::ScopedSubscription m_TouchEnd;
};
