#include "ui/text_3d.h"

#include "engine/game_object.h"
#include "frame/log.h"

void Text3d::SetText(const std::string& text) {
    // Looked up until found: a label added to the object after an early call is still reached.
    if (!m_Text) m_Text = gameObject()->GetComponent<engine::Text>();
    if (!m_Text) {
        GameFrame::Log::w("Text3d on " + gameObject()->name() + " has no text to write to");
        return;
    }
    m_Text->SetText(text);
}
