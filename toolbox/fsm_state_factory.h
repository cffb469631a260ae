// Makes states by integer id from registered creators, keeping one cached state per id unless asked
// for a fresh one (or built to always create).
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "frame/enum_names.h"
#include "frame/log.h"
#include "toolbox/fsm_state.h"

namespace GameFrame {

template <class T>
class FSMStateFactory {
public:
    using StatePtr = std::shared_ptr<FSMState<T>>;
    using StateCreator = std::function<StatePtr()>;

    explicit FSMStateFactory(bool alwaysCreate) : m_AlwaysCreate(alwaysCreate) {}

    // An empty creator is refused with an error; a second creator for one id throws std::invalid_argument.
    template <class K>
    void RegisterCreator(K key, StateCreator creator) {
        if (!creator) {
            Log::e("Can not register null State Creator.");
            return;
        }
        if (!m_CreatorMap) m_CreatorMap.emplace();
        int id = KeyToInt(key);
        if (!m_CreatorMap->emplace(id, std::move(creator)).second)
            throw std::invalid_argument("A state creator is already registered for " + KeyText(key) + ".");
    }

    template <class K>
    void UnRegisterCreator(K key) {
        if (m_CreatorMap) m_CreatorMap->erase(KeyToInt(key));
    }

    // Caches `state` for the id unless one is cached already (the first stays).
    template <class K>
    void RegisterState(K key, StatePtr state) {
        if (!state) return;
        if (!m_StateCache) m_StateCache.emplace();
        m_StateCache->emplace(KeyToInt(key), std::move(state));
    }

    StatePtr GetStateFromCache(int key) const {
        if (!m_StateCache) return nullptr;
        auto it = m_StateCache->find(key);
        return it == m_StateCache->end() ? nullptr : it->second;
    }

    template <class K>
    StatePtr GetState(K key, bool forceCreate) {
        int id = KeyToInt(key);
        if (!forceCreate && !m_AlwaysCreate) {
            if (StatePtr cached = GetStateFromCache(id)) return cached;
        }
        if (!m_CreatorMap) return nullptr;
        auto it = m_CreatorMap->find(id);
        if (it == m_CreatorMap->end()) {
            Log::w("Not Find State Creator For: " + KeyText(key));
            return nullptr;
        }
        StatePtr created = it->second();
        if (!forceCreate && !m_AlwaysCreate) RegisterState(id, created);
        return created;
    }

    bool alwaysCreate() const { return m_AlwaysCreate; }

private:
    bool m_AlwaysCreate;
    // Made on first use, as "no creators yet" and "none for this id" differ in what gets logged.
    std::optional<std::map<int, StateCreator>> m_CreatorMap;
    std::optional<std::map<int, StatePtr>> m_StateCache;
};

}  // namespace GameFrame
