// Materials: a shader by name plus named float and vector properties that the renderer reads.
// Shaders are a registry of names; the backend knows how to draw each one.
//
// "UI/UIClipImage" draws the circle-wipe cover: the image's colour everywhere except inside a circle.
//   "_Center" (x, y, 0, 0): the circle centre in canvas-local units of the image's root canvas
//                           (origin at the canvas centre, y up).
//   "_Silder"             : the circle radius in screen pixels (so the screen height in pixels opens it fully).
//   "_Offset"             : accepted and ignored.
#pragma once
#include <map>
#include <memory>
#include <string>

namespace engine {

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vec4&) const = default;
};

class Shader {
public:
    explicit Shader(std::string name) : m_Name(std::move(name)) {}
    const std::string& name() const { return m_Name; }

    // The registered shader, or null with a warning. "UI/Default" and "UI/UIClipImage" are always there.
    static std::shared_ptr<Shader> Find(const std::string& name);
    static void Register(const std::string& name);

private:
    std::string m_Name;
};

class Material {
public:
    explicit Material(std::shared_ptr<Shader> shader) : m_Shader(std::move(shader)) {}
    const std::shared_ptr<Shader>& shader() const { return m_Shader; }
    std::string shaderName() const { return m_Shader ? m_Shader->name() : std::string(); }

    void SetFloat(const std::string& name, float v) { m_Floats[name] = v; }
    // 0 when never set.
    float GetFloat(const std::string& name) const;
    void SetVector(const std::string& name, Vec4 v) { m_Vectors[name] = v; }
    Vec4 GetVector(const std::string& name) const;
    bool HasProperty(const std::string& name) const { return m_Floats.count(name) || m_Vectors.count(name); }

private:
    std::shared_ptr<Shader> m_Shader;
    std::map<std::string, float> m_Floats;
    std::map<std::string, Vec4> m_Vectors;
};

}  // namespace engine
