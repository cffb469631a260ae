// The circle-wipe transition between the level selection and play. Opened with its caller (a
// UIClipCallbackAdapter) as the only argument; it sorts itself above every other panel, closes onto the
// centre picture, tells the caller, opens again and closes itself.
#pragma once
#include "engine/ref.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "ui/panel_base.h"
#include "ui/ui_clip_callback_adapter.h"

class UIClipImage;

class UIClipPanel : public PanelBase {
public:
    static constexpr int SORTING_ORDER = 100;

    UIClipPanel() : PanelBase(UIId::UIClipPanel) {}

    void OnInit() override;
    void OnOpen(const PanelArgs& args) override;
    void Callback();

    // Set by the template: the picture the circle closes on.
    engine::RectTransform* m_CenterImg = nullptr;

    UIClipImage* clipImage() const { return m_ClipImage.get(); }

private:
    engine::Ref<UIClipImage> m_ClipImage;
    UIClipCallbackAdapter* m_Callback = nullptr;
    // The caller's life, when it is a scene component: a caller destroyed during the wipe is not called.
    engine::Ref<engine::Component> m_CallbackOwner;
    bool m_CallbackIsComponent = false;
};
