/*
 * Stores an integer or a float as its 32 bits mixed with one key, beside a check word made from
 * the plain bits and a second key. Reading undoes the mix and compares the check before it trusts
 * the result.
 */
#include "frame/eint.h"

#include <fmt/format.h>

#include <bit>
#include <chrono>
#include <random>

namespace GameFrame {

namespace {

// Multiplying by an odd number, rotating and XOR can all be undone, so two different values never
// share a check word.
uint32_t CheckOf(uint32_t plain) { return std::rotl(plain * 0x9E3779B1u, 11) ^ EIntConst::checkKey(); }

uint32_t Draw(std::random_device& rd) {
    // Some platforms give a fixed random_device; the clock keeps runs apart there.
    auto now = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return rd() ^ static_cast<uint32_t>(now) ^ static_cast<uint32_t>(now >> 32);
}

}  // namespace

const EIntConst::Keys& EIntConst::keys() {
    // Drawn on first use and then constant; a changed key would make the numbers already stored
    // unreadable.
    static const Keys s_Keys = [] {
        std::random_device rd;
        return Keys{Draw(rd), Draw(rd)};
    }();
    return s_Keys;
}

void EInt::SetValue(int32_t val) {
    uint32_t plain = static_cast<uint32_t>(val);
    m_Stored = plain ^ EIntConst::valueKey();
    m_Check = CheckOf(plain);
}

int32_t EInt::GetValue() const {
    uint32_t plain = m_Stored ^ EIntConst::valueKey();
    if (CheckOf(plain) != m_Check) return 0;
    return static_cast<int32_t>(plain);
}

void EFloat::SetValue(float val) {
    // Works on the bits, not a converted number, so fractions survive.
    uint32_t plain = std::bit_cast<uint32_t>(val);
    m_Stored = plain ^ EIntConst::valueKey();
    m_Check = CheckOf(plain);
}

float EFloat::GetValue() const {
    uint32_t plain = m_Stored ^ EIntConst::valueKey();
    if (CheckOf(plain) != m_Check) return 0.f;
    return std::bit_cast<float>(plain);
}

std::string EFloat::ToString() const { return fmt::format("{}", GetValue()); }

std::string EFloat::ToString(const std::string& format) const {
    try {
        return fmt::format(fmt::runtime(format), GetValue());
    } catch (const fmt::format_error&) {
        return ToString();
    }
}

}  // namespace GameFrame
