// Whoever starts a circle wipe implements this and passes itself as the wipe panel's opening argument:
// the wipe calls it once, when the screen is covered, so the caller can switch screens underneath.
#pragma once
#include <memory>

class UIClipCallbackAdapter;

// The wipe's caller as the panel's opening argument. The wipe's template may load a frame after the
// request, so the argument carries a handle that tells whether its caller still exists by then.
struct UIClipCaller {
    UIClipCallbackAdapter* adapter = nullptr;
    std::weak_ptr<const char> life;

    // The caller, or null once it has been freed.
    UIClipCallbackAdapter* get() const { return life.expired() ? nullptr : adapter; }
};

class UIClipCallbackAdapter {
public:
    virtual ~UIClipCallbackAdapter() = default;
    virtual void OnCalled() = 0;

    UIClipCaller AsClipCaller() { return {this, m_Life}; }

private:
    std::shared_ptr<const char> m_Life = std::make_shared<const char>(0);
};
