// The panel manager: opens panels by identifier with arguments, keeps the list of open panels and
// closes them. The first opening of a panel kind loads its template asynchronously; the template is
// then cached and later openings copy it within the call. Panels are owned by the manager alone.
#pragma once
#include <map>
#include <utility>
#include <vector>

#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/resources.h"
#include "frame/singleton.h"
#include "ui/panel_base.h"
#include "ui/ui_id.h"

class UIMgr : public GameFrame::Singleton<UIMgr> {
public:
    static constexpr const char* UI_ROOT_NAME = "UIRoot";

    // Finds the scene object "UIRoot" or creates it with a canvas, a scaler and a pointer raycaster.
    void Init();

    // Stores args for id (replacing earlier ones) and loads the panel; it may appear in a later frame.
    void OpenPanel(UIId id, PanelArgs args = {});
    // Attaches an already created panel object under the UI root, initialises and opens it.
    void OpenPanel(engine::GameObject* panelObj);
    // Runs the open panel's OnClose, unlists and destroys it. No effect if it is not open.
    void ClosePanel(UIId id);

    engine::GameObject* GetPanel(UIId id);
    // Unlists every panel with id without destroying anything.
    void RemovePanel(UIId id);
    bool IsPanelOpened(UIId id);
    // The latest arguments stored for id, or null if none were ever stored.
    const PanelArgs* GetOpenArgs(UIId id) const;

    engine::Transform* panelRoot() const { return m_PanelRoot ? &m_PanelRoot->transform() : nullptr; }
    // Open panels in the order they were attached.
    std::vector<UIId> openedPanelIds();
    // Whether a first load of id is still under way.
    bool IsPanelLoading(UIId id) const;

private:
    void LoadPanel(UIId id);
    void OnLoadAssetDone(UIId requested, const engine::Template* tpl);
    // Drops listed panels whose objects are gone (destroyed behind the manager's back or with their world).
    void PruneDeadPanels();
    engine::Transform* EnsureRoot();

    engine::Ref<engine::GameObject> m_PanelRoot;
    std::vector<std::pair<UIId, engine::Ref<engine::GameObject>>> m_OpenedPanelList;
    std::map<UIId, PanelArgs> m_OpenArgsDic;
    // Templates by the identifier their panel carries; copies of the registry entries so that a
    // template replaced or removed later cannot dangle.
    std::map<UIId, engine::Template> m_CachedPanelObj;
    // First loads under way, with the world they were started in.
    std::map<UIId, unsigned long> m_LoadingPanels;
};
