// Numbers kept scrambled in memory, so that a memory scanner cannot find or patch them by value.
//
// The stored form is the value mixed with a per-process key plus a check word. A stored form that has
// been altered from outside fails the check and reads as 0 (the value a fresh number has); a read never
// fails and never logs.
#pragma once
#include <cstdint>
#include <string>

namespace GameFrame {

// The keys of the protected form, drawn once per process.
class EIntConst {
public:
    static uint32_t valueKey() { return keys().value; }
    static uint32_t checkKey() { return keys().check; }

private:
    struct Keys {
        uint32_t value, check;
    };
    static const Keys& keys();
};

class EInt {
public:
    EInt() : EInt(0) {}
    EInt(int32_t value) { SetValue(value); }

    void SetValue(int32_t val);
    int32_t GetValue() const;
    operator int32_t() const { return GetValue(); }
    std::string ToString() const { return std::to_string(GetValue()); }

private:
    uint32_t m_Stored = 0;
    uint32_t m_Check = 0;
};

class EFloat {
public:
    EFloat() : EFloat(0.f) {}
    EFloat(float val) { SetValue(val); }
    EFloat(int val) : EFloat(static_cast<float>(val)) {}
    EFloat(EInt val) : EFloat(static_cast<float>(val.GetValue())) {}

    void SetValue(float val);
    float GetValue() const;
    operator float() const { return GetValue(); }
    // Shortest text that reads back as the same float.
    std::string ToString() const;
    // `format` is a format pattern such as "{:.2f}"; a malformed one gives ToString().
    std::string ToString(const std::string& format) const;

private:
    uint32_t m_Stored = 0;
    uint32_t m_Check = 0;
};

}  // namespace GameFrame
