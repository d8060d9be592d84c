/*
 * Checks the comma-separated number records kept in the settings file and the check value that
 * guards them. The tables fix splitting, joining and the check sum one at a time, and the built-in
 * side records are compared with literal fields. The last test chains the three: it computes a
 * check, joins the record to text and splits it again, expecting the same fields back.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <vector>

#include "settings/settings_file.h"

namespace zoruka {
namespace {

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

TEST(SplitRecord, FillsFieldsFromACommaText) {
    struct Case {
        std::string Text;
        std::vector<std::int32_t> Expected;
    };
    const Case cases[] = {
        {"1,2,3,4,5", {1, 2, 3, 4, 5}},
        {"", {0, 0, 0, 0, 0}},
        {"1,2,3", {1, 2, 3, 0, 0}},
        {"1,2,3,", {1, 2, 3, 0, 0}},
        {"1,,3,,5", {1, 0, 3, 0, 5}},
        {",,,,", {0, 0, 0, 0, 0}},
        {"1,2,3,4,5,6,7", {1, 2, 3, 4, 5}},
        {"1,2,3,4,5,", {1, 2, 3, 4, 5}},
        {" 1 , 2\t,3 ,4,  5 ", {1, 2, 3, 4, 5}},
        {"1.5,2.5,x,-7e1,0x9", {2, 2, 0, -70, 0}},
        {"99999999999,-99999999999", {Max, Min, 0, 0, 0}},
        {"'1',\"2\"", {0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Filled with 99 so that a field SplitRecord leaves alone shows up: fields missing from
        // the text must become 0, not keep their old content.
        std::vector<std::int32_t> record(5, 99);
        SplitRecord(c.Text, record);
        EXPECT_EQ(record, c.Expected) << "text: \"" << c.Text << "\"";
    }
}

TEST(JoinRecord, JoinsTheFirstFieldsWithSingleCommas) {
    // Six fields, so counts of -3 and 40 lie outside the record and must be cut to 0 and 6.
    const std::vector<std::int32_t> record = {-1, 0, 13, 1000, Min, Max};
    EXPECT_EQ(JoinRecord(record, 6), "-1,0,13,1000,-2147483648,2147483647");
    EXPECT_EQ(JoinRecord(record, 2), "-1,0");
    EXPECT_EQ(JoinRecord(record, 1), "-1");
    EXPECT_EQ(JoinRecord(record, 0), "");
    EXPECT_EQ(JoinRecord(record, -3), "");
    EXPECT_EQ(JoinRecord(record, 40), JoinRecord(record, 6));
}

// The constants are part of the file format: changing them would make every player's stored
// tallies and timings fail their checks, so the exact values are pinned here.
TEST(RecordCheck, IsTheTruncatedRemainderOfTheSumPlusTheOffset) {
    EXPECT_EQ(CheckModulus, 32749);
    EXPECT_EQ(CheckOffset, 1801);
    struct Case {
        std::vector<std::int32_t> Record;
        int N;
        std::int32_t Expected;
    };
    // The sum of the first N fields is divided by 32749 and 1801 is added to the remainder:
    // 1+74+75+76+186 is 412, which gives 2213. As the remainder keeps the sign of the sum, a check
    // can be negative: -40000 leaves -7251 and gives -5450.
    const Case cases[] = {
        {{0, 0, 0, 0, 0}, 4, 1801},
        {{1, 74, 75, 76, 186, 0}, 5, 2213},
        {{0, 65, 83, 68, 70, 0}, 5, 2087},
        {{1000, 1000, 1000, 3000, 0, 0}, 5, 7801},
        {{32749, 0, 0, 0}, 4, 1801},
        {{32750, 0, 0, 0}, 4, 1802},
        {{100000, 0, 0, 0}, 4, 1801 + 100000 % 32749},
        // The remainder of a negative sum is negative.
        {{-1, 0, 0, 0}, 4, 1800},
        {{-40000, 0, 0, 0}, 4, 1801 - 40000 % 32749},
        // Only the first n fields count, n cut to the record's length.
        {{5, 7, 1000}, 2, 1813},
        {{5, 7, 1000}, 0, 1801},
        {{5, 7, 1000}, -1, 1801},
        {{5, 7}, 9, 1813},
        // The sum wraps within 32 bits: Max + 1 is Min, whose remainder is -(2^31 mod m).
        {{Max, 1}, 2, 1801 - static_cast<std::int32_t>(2147483648LL % 32749)},
        {{Min, Min}, 2, 1801},
        {{Max, Max, Max, Max, Max}, 5, 1801 + (2147483643 % 32749)},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RecordCheck(c.Record, c.N), c.Expected)
            << JoinRecord(c.Record, 9) << " n=" << c.N;
    }
}

TEST(BuiltInSideRecord, HoldsTheFirstRunSidesAndPassesItsCheck) {
    EXPECT_EQ(BuiltInSideRecord(0), (SideRecord{1, 74, 75, 76, 186, 2213}));
    EXPECT_EQ(BuiltInSideRecord(1), (SideRecord{0, 65, 83, 68, 70, 2087}));
    // An index past the two sides gives all zeros, which does not pass as a valid record, since
    // the check over zero fields is 1801.
    EXPECT_EQ(BuiltInSideRecord(2), SideRecord{});
}

// Every record the game writes must read back as written, check included.
TEST(Records, JoinedRecordsSplitBackUnchanged) {
    std::mt19937 generator(20240601);
    std::uniform_int_distribution<std::int32_t> any(Min, Max);
    std::uniform_int_distribution<std::int32_t> small(-5000, 5000);
    // Drawn on purpose, because a uniform draw over the whole 32-bit range would hardly ever hit
    // the ends.
    const std::int32_t edges[] = {0, -1, 1, Min, Max, Min + 1, Max - 1};
    for (int round = 0; round < 2000; ++round) {
        TimingRecord record{};
        for (std::int32_t& field : record) {
            switch (generator() % 3) {
                case 0:
                    field = any(generator);
                    break;
                case 1:
                    field = small(generator);
                    break;
                default:
                    field = edges[generator() % std::size(edges)];
                    break;
            }
        }
        // Replaces the drawn last field with the check over the five before it, so it must come
        // after the loop has filled them.
        record.back() = RecordCheck(record, 5);
        TimingRecord read{};
        SplitRecord(JoinRecord(record, 6), read);
        ASSERT_EQ(read, record) << JoinRecord(record, 6);
    }
}

}  // namespace
}  // namespace zoruka
