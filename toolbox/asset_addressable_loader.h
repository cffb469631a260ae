// A loader object for one addressable request at a time: a fresh copy of a template, or the template
// itself, by address. The handle is kept once the request has completed, so Release before then releases
// nothing. A new request replaces the stored callback.
#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/resources.h"

namespace GameFrame {

class AssetAddressableLoader {
public:
    using InstanceCallback = std::function<void(engine::GameObject*)>;
    using AssetCallback = std::function<void(const engine::Template*)>;

    AssetAddressableLoader() = default;
    virtual ~AssetAddressableLoader() = default;
    AssetAddressableLoader(const AssetAddressableLoader&) = delete;
    AssetAddressableLoader& operator=(const AssetAddressableLoader&) = delete;

    // A copy of the asset with no parent; the callback gets it (null when the load failed).
    void InstantiateAsync(const std::string& name, InstanceCallback callback);
    // The template itself; the callback gets it (null when the load failed).
    void LoadAssetAsync(const std::string& name, AssetCallback callback);
    // Stores the finished handle and hands its result to the stored callback.
    void OnLoadDone(const engine::AddressableHandle& handle);
    // Releases the finished request (a copy it made is destroyed).
    void Release();

    const std::optional<engine::AddressableHandle>& loadHandler() const { return m_LoadHandler; }

private:
    // The result a finished handle gives to the callback of the request that made it.
    std::function<void(const engine::AddressableHandle&)> m_LoadCallback;
    std::optional<engine::AddressableHandle> m_LoadHandler;
    // Completions arriving after this loader is gone are dropped.
    std::shared_ptr<bool> m_Alive = std::make_shared<bool>(true);
};

}  // namespace GameFrame
