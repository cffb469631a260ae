// A line (or a few lines) of text on a canvas, drawn in DejaVu Sans at fontSize canvas units.
#pragma once
#include <string>

#include "engine/ui/graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public Graphic {
public:
    // Text is seldom a pointer target; a label on a button lets the button take the press.
    Text() { SetRaycastTarget(false); }

    const std::string& text() const { return m_Text; }
    void SetText(std::string t) { m_Text = std::move(t); }
    int fontSize() const { return m_FontSize; }
    void SetFontSize(int s) { m_FontSize = s; }
    TextAnchor alignment() const { return m_Alignment; }
    void SetAlignment(TextAnchor a) { m_Alignment = a; }
    bool bold() const { return m_Bold; }
    void SetBold(bool b) { m_Bold = b; }

private:
    std::string m_Text;
    int m_FontSize = 48;
    TextAnchor m_Alignment = TextAnchor::MiddleCenter;
    bool m_Bold = false;
};

}  // namespace engine
