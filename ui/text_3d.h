// Sets the text of a label drawn in the scene. The label is looked up on the component's own object at
// the first use that finds it and kept from then on.
#pragma once
#include <string>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/ui/text.h"

class Text3d : public engine::Component {
public:
    void SetText(const std::string& text);
    engine::Text* textMesh() const { return m_Text.get(); }

private:
    engine::Ref<engine::Text> m_Text;
};
