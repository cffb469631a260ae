#include "ui/ui_mgr.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_input.h"
#include "engine/world.h"
#include "frame/enum_names.h"
#include "frame/event_system.h"
#include "frame/log.h"
#include "ui/ui_config.h"

using GameFrame::EnumToString;

namespace {

// The level announces when its pass is to be shown; whichever panel manager is current opens the
// level-passed panel then. One relay for the process, so a second Init never opens the panel twice.
struct LevelPassedRelay {
    void OnEvent(int /*key*/, const GameFrame::EventParam& /*param*/) {
        UIMgr::Instance()->OpenPanel(UIId::LevelPassedPanel);
    }
};
LevelPassedRelay s_LevelPassedRelay;

}  // namespace

void UIMgr::Init() {
    engine::World& world = engine::World::Current();
    engine::GameObject* root = world.Find(UI_ROOT_NAME);
    if (!root) {
        root = world.CreateObject(UI_ROOT_NAME);
        root->AddComponent<engine::RectTransform>()->Stretch();
        root->AddComponent<engine::Canvas>();
        auto* scaler = root->AddComponent<engine::CanvasScaler>();
        // Portrait phone layout; blend width and height so both tall and wide windows fit.
        scaler->SetReferenceResolution({1080, 1920});
        scaler->SetMatchWidthOrHeight(0.5f);
    }
    // The pointer raycaster of the UI: presses and clicks reach the panels' buttons.
    world.System<engine::UIEventSystem>();
    m_PanelRoot = root;
    // Init runs more than once (the start scene, the world entry, a lost root): one registration stays.
    const auto relay = GameFrame::OnEvent::Of(&s_LevelPassedRelay, &LevelPassedRelay::OnEvent);
    GameFrame::EventSystem::Instance()->UnRegister(GameFrame::EventId::OnShowLevelPassed, relay);
    GameFrame::EventSystem::Instance()->Register(GameFrame::EventId::OnShowLevelPassed, relay);
}

engine::Transform* UIMgr::EnsureRoot() {
    // The root goes with its world; a manager that outlives it finds or makes the next one.
    if (!m_PanelRoot) Init();
    return &m_PanelRoot->transform();
}

void UIMgr::OpenPanel(UIId id, PanelArgs args) {
    m_OpenArgsDic[id] = std::move(args);
    LoadPanel(id);
}

void UIMgr::LoadPanel(UIId id) {
    if (IsPanelOpened(id)) {
        engine::Logger::Warn("Panel has been opened: " + EnumToString(id));
        return;
    }
    UIConfig* config = UIConfig::Instance();
    std::string path = config ? config->GetUIPanelPath(id) : std::string();
    if (path.empty()) {
        GameFrame::Log::e("UI panel: " + EnumToString(id) + " path is not found");
        return;
    }
    auto cached = m_CachedPanelObj.find(id);
    if (cached != m_CachedPanelObj.end()) {
        OpenPanel(engine::Resources::Instantiate(&cached->second));
        return;
    }
    // One load per panel kind: a request while the first load runs only replaced the arguments above,
    // and the one panel that arrives opens with them.
    engine::World& world = engine::World::Current();
    auto loading = m_LoadingPanels.find(id);
    if (loading != m_LoadingPanels.end() && loading->second == world.generation()) return;
    m_LoadingPanels[id] = world.generation();
    engine::Addressables::LoadAssetAsync(path, [this, id](const engine::Template* tpl) { OnLoadAssetDone(id, tpl); });
}

void UIMgr::OnLoadAssetDone(UIId requested, const engine::Template* tpl) {
    m_LoadingPanels.erase(requested);
    if (!tpl) {
        GameFrame::Log::e("UI panel: " + EnumToString(requested) + " template failed to load");
        return;
    }
    engine::GameObject* copy = engine::Resources::Instantiate(tpl);
    if (!copy) return;
    PanelBase* panel = copy->GetComponent<PanelBase>();
    if (!panel) {
        GameFrame::Log::e("UI panel: " + EnumToString(requested) + " template has no panel on its root");
        copy->world().Destroy(copy);
        return;
    }
    // Keyed by the identifier the panel itself carries.
    if (!m_CachedPanelObj.count(panel->GetUIId())) m_CachedPanelObj.emplace(panel->GetUIId(), *tpl);
    OpenPanel(copy);
}

void UIMgr::OpenPanel(engine::GameObject* panelObj) {
    if (!panelObj || panelObj->isDestroyed()) return;
    PanelBase* panel = panelObj->GetComponent<PanelBase>();
    if (!panel) {
        GameFrame::Log::e("UI panel: " + panelObj->name() + " has no panel on its root");
        return;
    }
    UIId id = panel->GetUIId();
    if (IsPanelOpened(id)) return;
    panelObj->transform().SetParent(EnsureRoot(), false);
    auto* rect = panelObj->GetComponent<engine::RectTransform>();
    if (!rect) rect = panelObj->AddComponent<engine::RectTransform>();
    rect->Stretch();

    static const PanelArgs s_NoArgs;
    const PanelArgs* stored = GetOpenArgs(id);
    // A copy: OnOpen may open other panels, which rewrites the argument map.
    PanelArgs args = stored ? *stored : s_NoArgs;
    engine::Ref<PanelBase> alive = panel;
    if (!panel->m_HasInitUI) {
        panel->m_HasInitUI = true;
        panel->OnInit();
    }
    if (alive) alive->OnOpen(args);
    // A panel that closed or destroyed itself while opening is not listed.
    if (alive && !panelObj->isDestroyed()) m_OpenedPanelList.emplace_back(id, panelObj);
}

void UIMgr::ClosePanel(UIId id) {
    engine::GameObject* obj = GetPanel(id);
    if (!obj) return;
    if (PanelBase* panel = obj->GetComponent<PanelBase>()) panel->OnClose();
    RemovePanel(id);
    obj->world().Destroy(obj);
}

void UIMgr::PruneDeadPanels() {
    std::erase_if(m_OpenedPanelList, [](const auto& entry) { return !entry.second; });
}

engine::GameObject* UIMgr::GetPanel(UIId id) {
    PruneDeadPanels();
    for (auto& [pid, obj] : m_OpenedPanelList)
        if (pid == id) return obj.get();
    return nullptr;
}

void UIMgr::RemovePanel(UIId id) {
    std::erase_if(m_OpenedPanelList, [id](const auto& entry) { return entry.first == id; });
}

bool UIMgr::IsPanelOpened(UIId id) { return GetPanel(id) != nullptr; }

const PanelArgs* UIMgr::GetOpenArgs(UIId id) const {
    auto it = m_OpenArgsDic.find(id);
    return it == m_OpenArgsDic.end() ? nullptr : &it->second;
}

std::vector<UIId> UIMgr::openedPanelIds() {
    PruneDeadPanels();
    std::vector<UIId> ids;
    for (auto& entry : m_OpenedPanelList) ids.push_back(entry.first);
    return ids;
}

bool UIMgr::IsPanelLoading(UIId id) const {
    auto it = m_LoadingPanels.find(id);
    engine::World* world = engine::World::CurrentOrNull();
    return it != m_LoadingPanels.end() && world && it->second == world->generation();
}
