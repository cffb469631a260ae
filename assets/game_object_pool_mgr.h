// The scene-wide pool manager: a component on the start-up object with one default group whose pools
// hang under the manager's own object and use the default strategy.
#pragma once
#include <memory>
#include <string>

#include "assets/game_object_pool.h"
#include "assets/game_object_pool_group.h"
#include "frame/mono_singleton.h"

namespace GameFrame {

class GameObjectPoolMgr : public MonoSingleton<GameObjectPoolMgr> {
public:
    static constexpr const char* FULL_NAME = "GameFrame.GameObjectPoolMgr";

    // Creates the default group (once; a second call keeps the pools made so far).
    void Init();
    // The default group; made on first use if Init has not run.
    GameObjectPoolGroup& group();

    // A new group / pool under the manager's object; the manager keeps no reference to it.
    std::unique_ptr<GameObjectPoolGroup> CreatePoolGroup(IGameObjectPoolStrategy* strategy);
    std::unique_ptr<GameObjectPool> CreatePool(const std::string& poolName, const engine::Template* prefab,
                                               int maxCount, int initCount, IGameObjectPoolStrategy* strategy);

    void AddPool(const std::string& poolName, const engine::Template* prefab, int maxCount, int initCount);
    void RemovePool(const std::string& poolName, bool deletePrefab);
    void RemoveAllPool(bool deletePrefab);
    engine::GameObject* Allocate(const std::string& poolName);
    void Recycle(const std::string& poolName, engine::GameObject* obj);
    void Recycle(engine::GameObject* obj);

private:
    std::unique_ptr<GameObjectPoolGroup> m_Group;
};

}  // namespace GameFrame
