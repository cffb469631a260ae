// Base of the plain managers: one instance of T per process, made on first use.
//
//   class TableMgr : public GameFrame::Singleton<TableMgr> { ... };
//   TableMgr::Instance()->...
//
// Creation is serialised by a per-T lock; reading an existing instance takes no lock. OnSingletonInit
// runs once on every new instance, after it has been stored, so code inside it may use Instance().
#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

namespace GameFrame {

template <class T>
class Singleton {
public:
    virtual ~Singleton() = default;

    static T* Instance() {
        if (T* existing = m_Instance.load(std::memory_order_acquire)) return existing;
        std::lock_guard<std::mutex> guard(s_lock);
        if (!m_Instance.load(std::memory_order_relaxed)) {
            Store(std::make_unique<T>());
            Init(m_Instance.load(std::memory_order_relaxed));
        }
        return m_Instance.load(std::memory_order_acquire);
    }

    // Replaces the instance with a fresh one, without the lock. The replaced instance is retired, not
    // freed, so anyone still holding it keeps a valid object.
    static T* ResetInstance() {
        Store(std::make_unique<T>());
        T* fresh = m_Instance.load(std::memory_order_relaxed);
        Init(fresh);
        return fresh;
    }

protected:
    Singleton() = default;
    virtual void OnSingletonInit() {}

private:
    // Through the base, so a T that overrides the hook privately still gets it called.
    static void Init(T* instance) { static_cast<Singleton<T>*>(instance)->OnSingletonInit(); }

    static void Store(std::unique_ptr<T> created) {
        T* raw = created.get();
        if (s_Owned) s_Retired.push_back(std::move(s_Owned));
        s_Owned = std::move(created);
        m_Instance.store(raw, std::memory_order_release);
    }

    static inline std::atomic<T*> m_Instance{nullptr};
    static inline std::mutex s_lock;
    static inline std::unique_ptr<T> s_Owned;
    static inline std::vector<std::unique_ptr<T>> s_Retired;
};

}  // namespace GameFrame
