// Pools by name, each with its container under one parent and sharing one strategy.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "assets/game_object_pool.h"

namespace GameFrame {

class GameObjectPoolGroup {
public:
    // strategy may be null: every pool then uses DefaultPoolStrategy.
    GameObjectPoolGroup(engine::Transform* parent, IGameObjectPoolStrategy* strategy);

    bool HasPool(const std::string& name) const { return m_PoolMap.count(name) > 0; }
    // A taken name logs "Already Init GameObjectPool:<name>" and changes nothing.
    void AddPool(const std::string& poolName, const engine::Template* prefab, int maxCount, int initCount);
    void AddPool(std::unique_ptr<GameObjectPool> pool);
    void RemovePool(const std::string& poolName, bool destroyPrefab);
    void RemoveAllPool(bool destroyPrefab);
    engine::GameObject* Allocate(const std::string& poolName);
    void Recycle(const std::string& poolName, engine::GameObject* obj);
    // By the object's name.
    void Recycle(engine::GameObject* obj);

    GameObjectPool* GetPool(const std::string& name) const;
    engine::Transform* parent() const;

private:
    engine::Ref<engine::GameObject> m_Parent;
    IGameObjectPoolStrategy* m_Strategy;
    std::map<std::string, std::unique_ptr<GameObjectPool>> m_PoolMap;
};

}  // namespace GameFrame
