/*
 * Keeps one process-wide table of shaders by name and looks up material properties. Materials
 * share the shader objects that the table hands out.
 */
#include "engine/ui/material.h"

#include "engine/log.h"

namespace engine {

namespace {
std::map<std::string, std::shared_ptr<Shader>>& Registry() {
    // Built on the first call, so a lookup during static initialisation still finds the built-in
    // entries.
    static std::map<std::string, std::shared_ptr<Shader>> s_Shaders = {
        {"UI/Default", std::make_shared<Shader>("UI/Default")},
        {"UI/UIClipImage", std::make_shared<Shader>("UI/UIClipImage")},
    };
    return s_Shaders;
}
}  // namespace

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    auto& reg = Registry();
    auto it = reg.find(name);
    if (it != reg.end()) return it->second;
    Logger::Warn("Shader not found: " + name);
    return nullptr;
}

void Shader::Register(const std::string& name) {
    auto& reg = Registry();
    // An existing entry stays, so shader pointers already handed out keep matching what Find
    // returns.
    if (!reg.count(name)) reg[name] = std::make_shared<Shader>(name);
}

float Material::GetFloat(const std::string& name) const {
    // Uses find, since operator[] would insert the name and make HasProperty true.
    auto it = m_Floats.find(name);
    return it == m_Floats.end() ? 0.f : it->second;
}

Vec4 Material::GetVector(const std::string& name) const {
    auto it = m_Vectors.find(name);
    return it == m_Vectors.end() ? Vec4{} : it->second;
}

}  // namespace engine
