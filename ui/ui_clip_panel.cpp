/*
 * Connects the wipe image to whoever asked for the wipe. OnInit finds the image, OnOpen takes the
 * caller from the first argument and starts the wipe, and the image runs Callback once the screen
 * is covered.
 */
#include "ui/ui_clip_panel.h"

#include <any>

#include "engine/game_object.h"
#include "frame/log.h"
#include "ui/ui_clip_image.h"

void UIClipPanel::OnInit() {
    PanelBase::OnInit();
    m_ClipImage = gameObject()->GetComponentInChildren<UIClipImage>(true);
}

void UIClipPanel::OnOpen(const PanelArgs& args) {
    PanelBase::OnOpen(args);
    m_Callback = nullptr;
    if (!args.empty()) {
        // A caller freed before the wipe's template arrived reads as none here.
        if (auto* caller = std::any_cast<UIClipCaller>(&args[0]))
            m_Callback = caller->get();
        else if (auto* adapter = std::any_cast<UIClipCallbackAdapter*>(&args[0]))
            m_Callback = *adapter;
    }
    // The wipe still runs without a caller: Callback then returns early and the image closes the
    // panel as usual.
    if (!m_Callback) GameFrame::Log::e("UIClipPanel needs the caller to call back as its first argument");
    // A caller that is also a component is tracked through m_CallbackOwner, which Callback tests
    // before using the plain pointer.
    if (auto* owner = dynamic_cast<engine::Component*>(m_Callback)) {
        m_CallbackOwner = owner;
        m_CallbackIsComponent = true;
    }
    if (UIClipImage* image = m_ClipImage.get()) image->ShowClip(m_CenterImg, {0, 0, 0}, [this] { Callback(); });
    if (auto* canvas = gameObject()->GetComponent<engine::Canvas>()) canvas->SetSortingOrder(SORTING_ORDER);
}

void UIClipPanel::Callback() {
    if (!m_Callback) return;
    if (m_CallbackIsComponent && !m_CallbackOwner) return;  // the caller went away during the wipe
    m_Callback->OnCalled();
}
