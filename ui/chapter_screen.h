// One chapter page of the level selection. When it starts it takes its level buttons, turns their
// numbers within the page into level numbers and draws them.
#pragma once
#include <vector>

#include "board/define.h"
#include "engine/component.h"
#include "engine/ref.h"

class BtnLevel;

class ChapterScreen : public engine::Component {
public:
    void Start() override;

    const std::vector<engine::Ref<BtnLevel>>& levelBtnList() const { return m_LevelBtnList; }

    // --- set by the page template ---
    int m_Chapter = 1;
    int m_LevelPerChapter = Define::LEVEL_PER_CHAPTER;

private:
    std::vector<engine::Ref<BtnLevel>> m_LevelBtnList;
};
