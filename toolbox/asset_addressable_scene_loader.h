// A loader object for one scene by address, added on top of the scenes already loaded. Release
// unloads it.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/resources.h"

namespace GameFrame {

class AssetAddressableSceneLoader {
public:
    // Scene loads go before other pending loads where the loader supports priorities.
    static constexpr int LOAD_PRIORITY = 100;
    using SceneCallback = std::function<void(engine::GameObject*)>;

    AssetAddressableSceneLoader() = default;
    AssetAddressableSceneLoader(const AssetAddressableSceneLoader&) = delete;
    AssetAddressableSceneLoader& operator=(const AssetAddressableSceneLoader&) = delete;

    // The callback gets the loaded scene's root (null when the load failed).
    void LoadSceneAsync(const std::string& name, SceneCallback callback);
    void OnLoadDone(const engine::AddressableHandle& handle);
    void Release();

    const std::optional<engine::AddressableHandle>& loadHandler() const { return m_LoadHandler; }

private:
    SceneCallback m_LoadCallback;
    std::optional<engine::AddressableHandle> m_LoadHandler;
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace GameFrame
