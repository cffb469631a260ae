#include "toolbox/asset_addressable_scene_loader.h"

namespace GameFrame {

void AssetAddressableSceneLoader::LoadSceneAsync(const std::string& name, SceneCallback callback) {
    m_LoadCallback = std::move(callback);
    auto slot = std::make_shared<engine::AddressableHandle>();
    std::weak_ptr<bool> alive = m_Alive;
    // Additive: the scenes already loaded stay. The engine's scenes are active as soon as they load.
    *slot = engine::Addressables::LoadSceneAsync(name, true, [this, slot, alive](engine::GameObject*) {
        if (alive.lock()) OnLoadDone(*slot);
    });
}

void AssetAddressableSceneLoader::OnLoadDone(const engine::AddressableHandle& handle) {
    m_LoadHandler = handle;
    if (m_LoadCallback) m_LoadCallback(handle.instance());
}

void AssetAddressableSceneLoader::Release() {
    if (!m_LoadHandler) return;
    engine::Addressables::Release(*m_LoadHandler);
    m_LoadHandler.reset();
}

}  // namespace GameFrame
