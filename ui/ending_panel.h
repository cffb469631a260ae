// The screen after the last level: every board turned, the stars earned over the whole game, and the
// way back to the level selection, where any level can be played again for more stars.
#pragma once
#include <string>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "ui/panel_base.h"

class EndingPanel : public PanelBase {
public:
    static constexpr const char* TITLE = "Every board turned!";

    EndingPanel() : PanelBase(UIId::EndingPanel) {}

    void OnInit() override;
    // "Stars 120 of 135": the stars of every passed level, of all there are.
    static std::string StarLine(int stars);

    // --- set by the template ---
    engine::Text* m_TitleText = nullptr;
    engine::Text* m_StarText = nullptr;
    // Back to the level selection.
    engine::Button* m_HomeBtn = nullptr;
};
