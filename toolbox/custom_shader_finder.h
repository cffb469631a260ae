// A scene component that marks where the game looks its shaders up; the lookup itself is the engine's
// shader registry.
#pragma once
#include <memory>
#include <string>

#include "engine/component.h"
#include "engine/ui/material.h"

class CustomShaderFinder : public engine::Component {
public:
    // The registered shader, or null with a warning.
    static std::shared_ptr<engine::Shader> Find(const std::string& name) { return engine::Shader::Find(name); }
};
