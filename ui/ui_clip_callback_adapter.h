// Whoever starts a circle wipe implements this and passes itself as the wipe panel's opening argument:
// the wipe calls it once, when the screen is covered, so the caller can switch screens underneath.
#pragma once

class UIClipCallbackAdapter {
public:
    virtual ~UIClipCallbackAdapter() = default;
    virtual void OnCalled() = 0;
};
