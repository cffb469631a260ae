/*
 * Keeps spare copies of a template under a container object and reuses them. InitPool has to come
 * first, since it sets the strategy, container and template that the other methods work with.
 * Allocate pops the cache or falls back to CreateNewGameObject, and Recycle moves the copy back
 * under the container and pushes it. A copy handed out stays under the container until the caller
 * gives it another parent.
 */
#include "assets/game_object_pool.h"

#include <algorithm>

#include "assets/default_pool_strategy.h"
#include "engine/world.h"
#include "frame/log.h"

namespace GameFrame {

void GameObjectPool::InitPool(const std::string& poolName, engine::Transform* parent, const engine::Template* prefab,
                              int maxCount, int initCount, IGameObjectPoolStrategy* strategy) {
    if (m_Prefab) {
        Log::e("Already Init GameObjectPool.");
        return;
    }
    if (!prefab) return;
    m_Strategy = strategy ? strategy : DefaultPoolStrategy::Instance();
    m_PoolName = poolName;
    engine::GameObject* container = engine::World::Current().CreateObject(poolName, parent);
    m_Root = container;
    m_Strategy->ProcessContainer(*container);
    m_Prefab = *prefab;
    if (maxCount >= 1) {
        m_MaxCount = std::max(1, maxCount);
        // A starting count above the limit is cut: maxCount 5 with initCount 8 makes 5 copies.
        initCount = std::min(maxCount, initCount);
    } else {
        m_MaxCount = maxCount;
    }
    // The limit must be set by now, because Recycle enforces it: with the default of 10 still in
    // place, the 11th of 36 starting copies would be destroyed.
    for (int i = 0; i < initCount; ++i) Recycle(CreateNewGameObject());
}

engine::GameObject* GameObjectPool::CreateNewGameObject() {
    // The count covers copies ever created, not those still alive, so destroying one frees no
    // place under this limit.
    if (m_MaxCreateCount >= 1 && m_CreateCount >= m_MaxCreateCount) return nullptr;
    if (!m_Prefab) return nullptr;
    // The container may have gone with its parent; a copy then has nowhere to live.
    if (!m_Root) return nullptr;
    ++m_CreateCount;
    engine::GameObject* copy = engine::Resources::Instantiate(&*m_Prefab);
    if (!copy) return nullptr;
    copy->transform().SetParent(&m_Root->transform(), true);
    copy->SetName(m_PoolName);
    return copy;
}

engine::GameObject* GameObjectPool::Allocate() {
    engine::GameObject* result = nullptr;
    // Copies destroyed behind the pool's back (a scene unload, a careless caller) are skipped.
    while (m_CacheStack && !m_CacheStack->empty() && !result) {
        result = m_CacheStack->back().get();
        m_CacheStack->pop_back();
    }
    if (!result) {
        if (!m_Prefab) {
            Log::e("GameObjectPool Not Init With Prefab.");
            return nullptr;
        }
        result = CreateNewGameObject();
    }
    if (result && m_Strategy) m_Strategy->OnAllocate(*result);
    return result;
}

void GameObjectPool::Recycle(engine::GameObject* obj) {
    if (!obj || obj->isDestroyed()) return;
    if (m_CacheStack && m_MaxCount >= 1 && static_cast<int>(m_CacheStack->size()) >= m_MaxCount) {
        obj->world().Destroy(obj);
        return;
    }
    if (!m_Root) {
        // The container is gone (pool removed): nothing can hold the copy.
        obj->world().Destroy(obj);
        return;
    }
    if (!m_CacheStack) m_CacheStack.emplace();
    obj->transform().SetParent(&m_Root->transform(), true);
    if (m_Strategy) m_Strategy->OnRecycle(*obj);
    m_CacheStack->push_back(obj);
}

void GameObjectPool::RemoveAllObject(bool destroySelf, bool destroyPrefab) {
    if (destroyPrefab && m_Prefab) m_Prefab.reset();
    if (destroySelf) {
        // Cached copies hang under the container and go with it, so only their references need
        // clearing. Copies that a caller moved to another parent stay in the scene.
        if (engine::GameObject* root = m_Root.get()) root->world().Destroy(root);
        m_Root.Reset();
        if (m_CacheStack) m_CacheStack->clear();
        return;
    }
    if (!m_CacheStack) return;
    for (auto& ref : *m_CacheStack)
        if (engine::GameObject* go = ref.get()) go->world().Destroy(go);
    m_CacheStack->clear();
}

void GameObjectPool::SetMaxCacheCount(int value) {
    m_MaxCount = value;
    // The cut is at the back, where Allocate takes from: with 5 cached and a new value of 3, the
    // two most recently recycled copies leave the cache.
    if (m_CacheStack && value >= 0 && static_cast<int>(m_CacheStack->size()) > value) m_CacheStack->resize(value);
}

}  // namespace GameFrame
