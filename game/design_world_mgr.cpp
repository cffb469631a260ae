/*
 * Passes frame updates and touches on to the level editor's manager, which is looked up at each
 * call and skipped when there is none. Init opens the editor panel before it starts that manager
 * and sets m_IsInit last; until then Update does nothing.
 */
#include "game/design_world_mgr.h"

#include <limits>

#include "assets/effect_mgr.h"
#include "content/editor_templates.h"
#include "editor/level_design_mgr.h"
#include "ui/ui_mgr.h"

void DesignWorldMgr::Init() {
    // The editor's panel and marker templates, unless the program registered its own.
    RegisterEditorTemplates(false);
    EffectMgr::Instance()->Init(this);
    UIMgr::Instance()->OpenPanel(UIId::DesignGamePanel, PanelArgs{});
    InitTouchInput();
    if (LevelDesignMgr* design = LevelDesignMgr::Instance()) design->Init();
    m_IsInit = true;
}

void DesignWorldMgr::InitTouchInput() {
    // Init has no guard of its own, so this flag keeps a repeated call from subscribing again.
    if (m_TouchSubscribed) return;
    m_TouchSubscribed = true;
    engine::Gestures::OnTouchStart(this, [this](const engine::Gesture& g) { OnTouchStart(g); });
    engine::Gestures::OnTouchEnd(this, [this](const engine::Gesture& g) { OnTouchUp(g); });
    engine::Gestures::OnSwipe(this, [this](const engine::Gesture& g) { OnSwipe(g); });
}

void DesignWorldMgr::Update() {
    if (!m_IsInit) return;
    if (LevelDesignMgr* design = LevelDesignMgr::Instance()) design->OnUpdate();
}

float DesignWorldMgr::StillFor() const {
    LevelDesignMgr* design = LevelDesignMgr::Instance();
    // The whole && chain is the condition: 0 during a hint search, infinity otherwise, also before
    // Init.
    return m_IsInit && design && design->isHintSearching() ? 0.f : std::numeric_limits<float>::infinity();
}

void DesignWorldMgr::OnTouchStart(const engine::Gesture& report) {
    if (LevelDesignMgr* design = LevelDesignMgr::Instance())
        design->OnTouchStart({report.position.x, report.position.y, 0});
}

void DesignWorldMgr::OnTouchUp(const engine::Gesture& /*report*/) {
    // Cleared even without a manager, so the next touch can swipe again.
    m_IsSwiping = false;
    if (LevelDesignMgr* design = LevelDesignMgr::Instance()) design->OnTouchUp();
}

void DesignWorldMgr::OnSwipe(const engine::Gesture& report) {
    // Later swipes of the same touch are dropped until OnTouchUp clears the flag.
    if (m_IsSwiping) return;
    m_IsSwiping = true;
    if (LevelDesignMgr* design = LevelDesignMgr::Instance()) design->OnSwipe(report.direction);
}
