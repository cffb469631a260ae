/*
 * Gives the page's buttons their real level numbers and has each one draw itself.
 */
#include "ui/chapter_screen.h"

#include "engine/game_object.h"
#include "frame/log.h"
#include "ui/btn_level.h"

void ChapterScreen::Start() {
    std::vector<BtnLevel*> buttons = gameObject()->GetComponentsInChildren<BtnLevel>();
    GameFrame::Log::i("Btn level count: " + std::to_string(buttons.size()));
    m_LevelBtnList.assign(buttons.begin(), buttons.end());
    for (auto& ref : m_LevelBtnList) {
        BtnLevel* btn = ref.get();
        if (!btn) continue;  // a click further up the list closed the selection
        // Adds to the current number, so it may run only once: at 9 per chapter, button 2 of
        // chapter 3 becomes 20.
        btn->SetLevel(btn->Level() + m_LevelPerChapter * (m_Chapter - 1));
        btn->Refresh();
    }
}
