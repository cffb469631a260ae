/*
 * Gives callers one place to allocate and recycle by pool name, forwarding to a default group that
 * is built on demand. Since group() runs Init itself, the pool methods work in any order relative
 * to Init. CreatePoolGroup and CreatePool instead return objects that the caller owns.
 */
#include "assets/game_object_pool_mgr.h"

namespace GameFrame {

void GameObjectPoolMgr::Init() {
    // The null strategy is passed down to each pool, where InitPool replaces it with
    // DefaultPoolStrategy.
    if (!m_Group) m_Group = std::make_unique<GameObjectPoolGroup>(&transform(), nullptr);
}

GameObjectPoolGroup& GameObjectPoolMgr::group() {
    Init();
    return *m_Group;
}

std::unique_ptr<GameObjectPoolGroup> GameObjectPoolMgr::CreatePoolGroup(IGameObjectPoolStrategy* strategy) {
    return std::make_unique<GameObjectPoolGroup>(&transform(), strategy);
}

std::unique_ptr<GameObjectPool> GameObjectPoolMgr::CreatePool(const std::string& poolName,
                                                              const engine::Template* prefab, int maxCount,
                                                              int initCount, IGameObjectPoolStrategy* strategy) {
    auto pool = std::make_unique<GameObjectPool>();
    // This pool is not entered in the default group, so its copies go back through its own
    // Recycle, not by name through the manager. The owner calls RemoveAllObject to clear its
    // container from the scene.
    pool->InitPool(poolName, &transform(), prefab, maxCount, initCount, strategy);
    return pool;
}

void GameObjectPoolMgr::AddPool(const std::string& poolName, const engine::Template* prefab, int maxCount,
                                int initCount) {
    group().AddPool(poolName, prefab, maxCount, initCount);
}

void GameObjectPoolMgr::RemovePool(const std::string& poolName, bool deletePrefab) {
    group().RemovePool(poolName, deletePrefab);
}

void GameObjectPoolMgr::RemoveAllPool(bool deletePrefab) { group().RemoveAllPool(deletePrefab); }

engine::GameObject* GameObjectPoolMgr::Allocate(const std::string& poolName) { return group().Allocate(poolName); }

void GameObjectPoolMgr::Recycle(const std::string& poolName, engine::GameObject* obj) {
    group().Recycle(poolName, obj);
}

void GameObjectPoolMgr::Recycle(engine::GameObject* obj) {
    // The name is read from the object next, so null has to stop here.
    if (!obj) return;
    group().Recycle(obj->name(), obj);
}

}  // namespace GameFrame
