// Templates by resource path. A template is a builder that makes a fresh object tree; Resources::Load
// finds one, Instantiate runs it. Addressables load or copy templates by address and complete in a
// later frame, as a real asset system would.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/game_object.h"

namespace engine {

class World;

struct Template {
    std::string path;
    // Builds the tree's root (named after the template unless the builder names it) under no parent.
    std::function<GameObject*(World&)> build;
};

class Resources {
public:
    // Registers (or replaces) the template at path.
    static void Register(const std::string& path, std::function<GameObject*(World&)> build);
    static bool Has(const std::string& path);
    static void Unregister(const std::string& path);
    // The template, or null with a warning naming the path.
    static const Template* Load(const std::string& path);
    static std::vector<std::string> Paths();

    // Makes a fresh tree from the template and attaches it under parent (keeping its local values).
    // Null template: null and a warning.
    static GameObject* Instantiate(const Template* tpl, Transform* parent = nullptr);
    static GameObject* Instantiate(const std::string& path, Transform* parent = nullptr);

    // Raw assets that are not object trees (sounds, materials): any shared value by path.
    template <class T>
    static void RegisterAsset(const std::string& path, std::shared_ptr<T> asset) {
        Assets()[path] = std::static_pointer_cast<void>(asset);
    }
    template <class T>
    static std::shared_ptr<T> LoadAsset(const std::string& path) {
        auto it = Assets().find(path);
        return it == Assets().end() ? nullptr : std::static_pointer_cast<T>(it->second);
    }

private:
    static std::map<std::string, std::shared_ptr<void>>& Assets();
};

// A pending or finished addressable operation. Release drops it; a released handle's completion never runs.
class AddressableHandle {
public:
    bool isDone() const { return m_State && m_State->done; }
    bool succeeded() const { return m_State && m_State->ok; }
    const Template* asset() const { return m_State ? m_State->tpl : nullptr; }
    GameObject* instance() const { return m_State ? m_State->instance.get() : nullptr; }
    bool valid() const { return m_State != nullptr; }

    struct State {
        bool done = false, ok = false, released = false;
        const Template* tpl = nullptr;
        Ref<GameObject> instance;
        std::string address;
    };
    std::shared_ptr<State> m_State;
};

class Addressables {
public:
    // Completes in the next frame with the template (null and a warning for an unknown address).
    static AddressableHandle LoadAssetAsync(const std::string& address, std::function<void(const Template*)> done);
    // Completes in the next frame with a fresh copy under parent.
    static AddressableHandle InstantiateAsync(const std::string& address, Transform* parent,
                                              std::function<void(GameObject*)> done);
    // A scene is a template whose tree is added to the current world (additive) or replaces the scene.
    static AddressableHandle LoadSceneAsync(const std::string& address, bool additive,
                                            std::function<void(GameObject*)> done);
    // Forgets the operation; a copy it made is destroyed.
    static void Release(AddressableHandle& handle);
    // Frames an addressable operation takes to complete (1 by default; tests may lengthen it).
    static void SetLatencyFrames(int frames);
};

}  // namespace engine
