/*
 * Routes both kinds of request into one completion path: the caller's typed callback is wrapped in
 * one that takes the finished handle, the engine load starts, and OnLoadDone keeps that handle for
 * Release.
 */
#include "toolbox/asset_addressable_loader.h"

namespace GameFrame {

void AssetAddressableLoader::InstantiateAsync(const std::string& name, InstanceCallback callback) {
    m_LoadCallback = [cb = std::move(callback)](const engine::AddressableHandle& h) {
        if (cb) cb(h.instance());
    };
    // The completion needs the handle that the starting call has yet to return, so both share this
    // heap slot.
    auto slot = std::make_shared<engine::AddressableHandle>();
    std::weak_ptr<bool> alive = m_Alive;
    // Completion always comes in a later frame, after the handle is in its slot.
    *slot = engine::Addressables::InstantiateAsync(name, nullptr, [this, slot, alive](engine::GameObject*) {
        if (alive.lock()) OnLoadDone(*slot);
    });
}

void AssetAddressableLoader::LoadAssetAsync(const std::string& name, AssetCallback callback) {
    m_LoadCallback = [cb = std::move(callback)](const engine::AddressableHandle& h) {
        if (cb) cb(h.asset());
    };
    auto slot = std::make_shared<engine::AddressableHandle>();
    std::weak_ptr<bool> alive = m_Alive;
    *slot = engine::Addressables::LoadAssetAsync(name, [this, slot, alive](const engine::Template*) {
        if (alive.lock()) OnLoadDone(*slot);
    });
}

void AssetAddressableLoader::OnLoadDone(const engine::AddressableHandle& handle) {
    // Stored before the callback runs, so that the callback can already read loadHandler or call
    // Release.
    m_LoadHandler = handle;
    if (m_LoadCallback) m_LoadCallback(handle);
}

void AssetAddressableLoader::Release() {
    if (!m_LoadHandler) return;
    engine::Addressables::Release(*m_LoadHandler);
    m_LoadHandler.reset();
}

}  // namespace GameFrame
