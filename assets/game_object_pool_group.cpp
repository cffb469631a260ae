/*
 * Maps pool names to the pools it owns and forwards allocation and recycling to the pool found.
 * AddPool either builds a pool under the shared parent or takes over a finished one, which keeps
 * its own container and strategy. An unknown name is logged in Allocate and Recycle, but
 * RemovePool passes over it silently.
 */
#include "assets/game_object_pool_group.h"

#include "frame/log.h"

namespace GameFrame {

GameObjectPoolGroup::GameObjectPoolGroup(engine::Transform* parent, IGameObjectPoolStrategy* strategy)
    : m_Parent(parent ? &parent->gameObject() : nullptr), m_Strategy(strategy) {}

engine::Transform* GameObjectPoolGroup::parent() const { return m_Parent ? &m_Parent->transform() : nullptr; }

void GameObjectPoolGroup::AddPool(const std::string& poolName, const engine::Template* prefab, int maxCount,
                                  int initCount) {
    if (HasPool(poolName)) {
        Log::w("Already Init GameObjectPool:" + poolName);
        return;
    }
    auto pool = std::make_unique<GameObjectPool>();
    pool->InitPool(poolName, parent(), prefab, maxCount, initCount, m_Strategy);
    // The pool is stored even when prefab was null. The name is then taken, and Allocate logs an
    // error and returns null until the pool is removed.
    m_PoolMap.emplace(poolName, std::move(pool));
}

void GameObjectPoolGroup::AddPool(std::unique_ptr<GameObjectPool> pool) {
    if (!pool) {
        Log::e("AddPool: no pool given");
        return;
    }
    if (HasPool(pool->poolName())) {
        Log::w("Already Init GameObjectPool:" + pool->poolName());
        return;
    }
    std::string name = pool->poolName();
    m_PoolMap.emplace(std::move(name), std::move(pool));
}

void GameObjectPoolGroup::RemovePool(const std::string& poolName, bool destroyPrefab) {
    auto it = m_PoolMap.find(poolName);
    if (it == m_PoolMap.end()) return;
    // Erasing the entry alone would leave the container in the scene, since the pool's destructor
    // destroys no objects.
    it->second->RemoveAllObject(true, destroyPrefab);
    m_PoolMap.erase(it);
}

void GameObjectPoolGroup::RemoveAllPool(bool destroyPrefab) {
    for (auto& [name, pool] : m_PoolMap) pool->RemoveAllObject(true, destroyPrefab);
    m_PoolMap.clear();
}

GameObjectPool* GameObjectPoolGroup::GetPool(const std::string& name) const {
    auto it = m_PoolMap.find(name);
    // The group keeps ownership, so the pointer is valid only until the pool is removed.
    return it == m_PoolMap.end() ? nullptr : it->second.get();
}

engine::GameObject* GameObjectPoolGroup::Allocate(const std::string& poolName) {
    GameObjectPool* pool = GetPool(poolName);
    if (!pool) {
        Log::e("Allocate Not Find Pool:" + poolName);
        return nullptr;
    }
    return pool->Allocate();
}

void GameObjectPoolGroup::Recycle(const std::string& poolName, engine::GameObject* obj) {
    GameObjectPool* pool = GetPool(poolName);
    if (!pool) {
        Log::e("Recycle Not Find Pool:" + poolName);
        return;
    }
    pool->Recycle(obj);
}

void GameObjectPoolGroup::Recycle(engine::GameObject* obj) {
    if (!obj) return;
    // Under a name that no pool has, such as after a rename, the lookup logs an error and the
    // object stays where it is.
    Recycle(obj->name(), obj);
}

}  // namespace GameFrame
