// Ready copies of one template under a container object of the pool's own. Copies are named after the
// pool, so that recycling by name finds it. The cache is last in, first out.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "assets/i_game_object_pool_strategy.h"
#include "engine/game_object.h"
#include "engine/ref.h"
#include "engine/resources.h"

namespace GameFrame {

class GameObjectPool {
public:
    GameObjectPool() = default;
    ~GameObjectPool() = default;
    GameObjectPool(const GameObjectPool&) = delete;
    GameObjectPool& operator=(const GameObjectPool&) = delete;

    // maxCount below 1 means no cache limit. A null strategy means DefaultPoolStrategy.
    // A missing template leaves the pool without one, silently.
    void InitPool(const std::string& poolName, engine::Transform* parent, const engine::Template* prefab, int maxCount,
                  int initCount, IGameObjectPoolStrategy* strategy);
    // The most recently recycled copy, else a new one; null when there is no template or the creation
    // limit is reached.
    engine::GameObject* Allocate();
    // Takes a copy back under the container; into a full cache the object is destroyed instead.
    void Recycle(engine::GameObject* obj);
    engine::GameObject* CreateNewGameObject();
    // destroySelf: the container goes with every cached copy. destroyPrefab: the pool forgets its
    // template (the shared template registry is left alone).
    void RemoveAllObject(bool destroySelf, bool destroyPrefab);

    const std::string& poolName() const { return m_PoolName; }
    int currentCount() const { return m_CacheStack ? static_cast<int>(m_CacheStack->size()) : 0; }
    int maxCacheCount() const { return m_MaxCount; }
    // Lowering it below the cached count takes the surplus off the cache (they stay under the container).
    void SetMaxCacheCount(int value);
    int maxCreateCount() const { return m_MaxCreateCount; }
    void SetMaxCreateCount(int value) { m_MaxCreateCount = value; }
    int createCount() const { return m_CreateCount; }
    bool hasPrefab() const { return m_Prefab.has_value(); }
    engine::GameObject* container() const { return m_Root.get(); }
    IGameObjectPoolStrategy* strategy() const { return m_Strategy; }

private:
    std::string m_PoolName;
    engine::Ref<engine::GameObject> m_Root;
    // A copy of the registry entry, so that a template replaced later cannot dangle.
    std::optional<engine::Template> m_Prefab;
    int m_MaxCount = 10;
    int m_MaxCreateCount = -1;
    IGameObjectPoolStrategy* m_Strategy = nullptr;
    std::optional<std::vector<engine::Ref<engine::GameObject>>> m_CacheStack;
    int m_CreateCount = 0;
};

}  // namespace GameFrame
