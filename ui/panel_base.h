// Base of every screen. The panel class sits on the root object of the panel's template; the panel
// manager creates, opens and destroys it. Each panel kind carries its own fixed identifier.
#pragma once
#include <any>
#include <vector>

#include "engine/component.h"
#include "ui/ui_id.h"

// Untyped opening arguments; each panel reads and checks its own.
using PanelArgs = std::vector<std::any>;

class PanelBase : public engine::Component {
public:
    explicit PanelBase(UIId id = UIId::None) : m_UIId(id) {}

    // One-time set-up of a freshly created panel object.
    virtual void OnInit() {}
    // The panel is being shown with the latest arguments given for its identifier (may be empty).
    virtual void OnOpen(const PanelArgs& /*args*/) {}
    // The panel is about to be closed and destroyed.
    virtual void OnClose() {}

    UIId GetUIId() const { return m_UIId; }
    void CloseSelfPanel();

    bool hasInitUI() const { return m_HasInitUI; }

private:
    friend class UIMgr;
    UIId m_UIId;
    bool m_HasInitUI = false;
};
