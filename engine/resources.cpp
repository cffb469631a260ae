/*
 * Keeps builders in a map by path and runs them to make object trees, either at once or after a
 * number of frames. The delayed operations queue a callback on the current world and share a state
 * record with the handle they return, so the callback can fill in the result and Release can call
 * it off. They look their address up when the delay ends, not when they are called, so a template
 * registered in between is still found.
 */
#include "engine/resources.h"

#include "engine/log.h"
#include "engine/world.h"

namespace engine {

namespace {
std::map<std::string, Template>& Registry() {
    static std::map<std::string, Template> s_Registry;
    return s_Registry;
}
int s_LatencyFrames = 1;

// Runs action after `frames` frames of the current world.
void AfterFrames(int frames, std::function<void()> action) {
    // Each Later call accounts for one frame: 3 queues a step that calls again with 2, that one
    // with 1, and the last queues the action itself.
    if (frames <= 1) {
        World::Current().Later(std::move(action));
        return;
    }
    World::Current().Later(
        [frames, action = std::move(action)]() mutable { AfterFrames(frames - 1, std::move(action)); });
}
}  // namespace

std::map<std::string, std::shared_ptr<void>>& Resources::Assets() {
    static std::map<std::string, std::shared_ptr<void>> s_Assets;
    return s_Assets;
}

void Resources::Register(const std::string& path, std::function<GameObject*(World&)> build) {
    Registry()[path] = Template{path, std::move(build)};
}

bool Resources::Has(const std::string& path) { return Registry().count(path) > 0; }

void Resources::Unregister(const std::string& path) { Registry().erase(path); }

const Template* Resources::Load(const std::string& path) {
    auto it = Registry().find(path);
    if (it == Registry().end()) {
        Logger::Warn("Resources.Load: no template at path " + path);
        return nullptr;
    }
    // Map nodes do not move, so the pointer stays good while other paths come and go, until this
    // path is unregistered. Registering the path again changes the template behind it.
    return &it->second;
}

std::vector<std::string> Resources::Paths() {
    std::vector<std::string> out;
    for (auto& [k, v] : Registry()) out.push_back(k);
    return out;
}

GameObject* Resources::Instantiate(const Template* tpl, Transform* parent) {
    if (!tpl || !tpl->build) {
        Logger::Warn("Instantiate: no template to copy");
        return nullptr;
    }
    World& world = World::Current();
    world.BeginBuild();
    GameObject* root = nullptr;
    try {
        root = tpl->build(world);
    } catch (...) {
        // A builder that throws must still close the build it was given, so BeginBuild and
        // EndBuild stay paired on both ways out.
        world.EndBuild();
        throw;
    }
    // Attached before EndBuild, while the build is still open; false keeps the root's local
    // values.
    if (root && parent) root->transform().SetParent(parent, false);
    world.EndBuild();
    return root;
}

GameObject* Resources::Instantiate(const std::string& path, Transform* parent) {
    return Instantiate(Load(path), parent);
}

AddressableHandle Addressables::LoadAssetAsync(const std::string& address, std::function<void(const Template*)> done) {
    AddressableHandle h;
    h.m_State = std::make_shared<AddressableHandle::State>();
    h.m_State->address = address;
    // The callback holds the state itself, so dropping the handle does not cancel the operation;
    // Release does.
    auto state = h.m_State;
    AfterFrames(s_LatencyFrames, [state, done = std::move(done)] {
        if (state->released) return;
        state->tpl = Resources::Load(state->address);
        state->ok = state->tpl != nullptr;
        state->done = true;
        if (done) done(state->tpl);
    });
    return h;
}

AddressableHandle Addressables::InstantiateAsync(const std::string& address, Transform* parent,
                                                 std::function<void(GameObject*)> done) {
    AddressableHandle h;
    h.m_State = std::make_shared<AddressableHandle::State>();
    h.m_State->address = address;
    auto state = h.m_State;
    Ref<GameObject> parentRef = parent ? &parent->gameObject() : nullptr;
    // An empty parentRef alone could mean that no parent was asked for or that it died; this flag
    // tells them apart. With a dead parent, done still runs, with null.
    bool hadParent = parent != nullptr;
    AfterFrames(s_LatencyFrames, [state, parentRef, hadParent, done = std::move(done)] {
        if (state->released) return;
        state->tpl = Resources::Load(state->address);
        GameObject* go = nullptr;
        // A parent that died while we waited leaves nothing to attach to.
        if (state->tpl && (!hadParent || parentRef))
            go = Resources::Instantiate(state->tpl, hadParent ? &parentRef->transform() : nullptr);
        state->instance = go;
        state->ok = go != nullptr;
        state->done = true;
        if (done) done(go);
    });
    return h;
}

AddressableHandle Addressables::LoadSceneAsync(const std::string& address, bool additive,
                                               std::function<void(GameObject*)> done) {
    // The old scene goes at the call, before the new one is built in a later frame.
    if (!additive) World::Current().UnloadScene();
    return InstantiateAsync(address, nullptr, std::move(done));
}

void Addressables::Release(AddressableHandle& handle) {
    if (!handle.m_State) return;
    // Copies of the handle share this state, so a pending callback sees the flag whichever copy
    // was released.
    handle.m_State->released = true;
    if (GameObject* go = handle.m_State->instance.get()) go->world().Destroy(go);
    handle.m_State.reset();
}

void Addressables::SetLatencyFrames(int frames) { s_LatencyFrames = frames < 1 ? 1 : frames; }

}  // namespace engine
