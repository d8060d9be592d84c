#include "settings/key_names.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zoruka {
namespace {

TEST(KeyNameTable, RunsInTheOrderOfTheLists) {
    struct Expected {
        int Index;
        std::string Name;
        std::int32_t Code;
    };
    const Expected expected[] = {
        {0, "A", 65},       {25, "Z", 90},        {26, "0", 48},           {35, "9", 57},
        {36, "KP(0)", 96},  {45, "KP(9)", 105},   {46, "KP(*)", 106},      {48, "KP(Enter)", 108},
        {51, "KP(/)", 111}, {52, "F1", 112},      {63, "F12", 123},        {64, "BackSpace", 8},
        {65, "Return", 13}, {69, "CapsLock", 20}, {70, "Esc", 27},         {71, "Space", 32},
        {76, "←", 37},      {79, "↓", 40},        {80, "PrintScreen", 42}, {83, "NumLock", 144},
        {84, "(0)", -1},
    };
    for (const Expected& entry : expected) {
        const KeyName& key = KeyNameTable[static_cast<std::size_t>(entry.Index)];
        EXPECT_EQ(key.Name, entry.Name) << "index " << entry.Index;
        EXPECT_EQ(key.Code, entry.Code) << "index " << entry.Index;
    }
}

// Each named key is found at its own place: no code is listed twice, or a stored key would
// come back as another entry.
TEST(KeyNameTable, EveryNamedCodeIsFoundAtItsOwnIndex) {
    std::set<std::int32_t> codes;
    for (int index = 0; index < FreeKeyIndex; ++index) {
        const std::int32_t code = KeyNameTable[static_cast<std::size_t>(index)].Code;
        EXPECT_TRUE(codes.insert(code).second) << "code " << code << " listed twice";
        EXPECT_EQ(FindKeyIndex(code), index);
    }
}

TEST(FindKeyIndex, GivesTheFreeEntryForCodesTheTableLacks) {
    // 186 is the default fourth key of the lower side; -1 is the free entry's own code,
    // which is never matched; 65 + 65536 is "A" only in its low 16 bits.
    for (std::int32_t code : {0, -1, 186, 220, 9, 18, 65 + 65536, -65536 + 13}) {
        EXPECT_EQ(FindKeyIndex(code), FreeKeyIndex) << "code " << code;
    }
}

TEST(FreeKeyText, ShowsTheCodeAndReadsItBack) {
    const struct {
        std::int32_t Code;
        const char* Text;
    } cases[] = {{0, "(0)"},
                 {186, "(186)"},
                 {220, "(220)"},
                 {-1, "(-1)"},
                 {70000, "(70000)"},
                 {-2147483647 - 1, "(-2147483648)"},
                 {2147483647, "(2147483647)"}};
    for (const auto& c : cases) {
        EXPECT_EQ(FreeKeyText(c.Code), c.Text);
        EXPECT_EQ(FreeKeyCode(c.Text), c.Code) << c.Text;
    }
}

}  // namespace
}  // namespace zoruka
