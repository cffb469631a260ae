#include "frame/eint.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

namespace {

using GameFrame::EFloat;
using GameFrame::EInt;

TEST(EInt, ReadsBackWhatWasStored) {
    for (int32_t v : {0, 1, 7, -1, 42, INT32_MAX, INT32_MIN, INT32_MAX - 1, INT32_MIN + 1}) {
        EInt e(v);
        EXPECT_EQ(e.GetValue(), v);
        EInt copy = e;
        EXPECT_EQ(static_cast<int32_t>(copy), v);
        // The negation wraps for INT32_MIN (in unsigned arithmetic, which is defined); only the round
        // trip matters here.
        int32_t negated = static_cast<int32_t>(0u - static_cast<uint32_t>(v));
        e.SetValue(negated);
        EXPECT_EQ(e.GetValue(), negated);
    }
    EXPECT_EQ(EInt().GetValue(), 0);
    EXPECT_EQ(EInt(42).ToString(), "42");
    EXPECT_EQ(EInt(INT32_MIN).ToString(), "-2147483648");
    int plain = EInt(5) + 1;
    EXPECT_EQ(plain, 6);
}

TEST(EInt, StoredFormHidesTheValueAndRejectsTampering) {
    EInt e(123456);
    uint32_t words[2];
    static_assert(sizeof(EInt) == sizeof(words));
    std::memcpy(words, &e, sizeof(words));
    EXPECT_NE(words[0], 123456u);
    EXPECT_NE(words[1], 123456u);

    // A memory editor that changes the stored word gets a number that reads as 0, not its own.
    words[0] ^= 0x10;
    std::memcpy(&e, words, sizeof(words));
    EXPECT_EQ(e.GetValue(), 0);
    e.SetValue(9);  // writing again through the type repairs it
    EXPECT_EQ(e.GetValue(), 9);
}

TEST(EFloat, ReadsBackAndConverts) {
    EXPECT_EQ(EFloat(2.5f).GetValue(), 2.5f);
    EXPECT_EQ(EFloat().GetValue(), 0.f);
    EXPECT_EQ(EFloat(3).GetValue(), 3.f);
    EXPECT_EQ(EFloat(EInt(-4)).GetValue(), -4.f);
    EXPECT_EQ(EFloat(2.5f).ToString(), "2.5");
    EXPECT_EQ(EFloat(2.5f).ToString("{:.2f}"), "2.50");
    EXPECT_EQ(EFloat(2.5f).ToString("{:bad"), "2.5");
}

}  // namespace
