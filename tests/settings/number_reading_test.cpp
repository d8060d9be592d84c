#include "settings/number_reading.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace zoruka {
namespace {

constexpr std::int32_t Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Min = std::numeric_limits<std::int32_t>::min();

struct NumberCase {
    std::string Text;
    std::int32_t Expected;
};

TEST(ReadNumber, ReadsTheLongestLeadingDecimalNumber) {
    const NumberCase cases[] = {
        // Plain integers and signs.
        {"0", 0},
        {"13", 13},
        {"-1", -1},
        {"+7", 7},
        {"0001000", 1000},
        {"-0", 0},
        // Blanks, tabs and line feeds anywhere are passed over; a carriage return is not.
        {" 1 2\t3\n4 ", 1234},
        {"- 5", -5},
        {"1\r2", 1},
        // The longest leading number; whatever follows is ignored.
        {"12abc", 12},
        {"3,4", 3},
        {"7-1", 7},
        {"1.2.3", 1},
        // No number at all.
        {"", 0},
        {"   ", 0},
        {"abc", 0},
        {"-", 0},
        {"+-1", 0},
        {"--1", 0},
        {".", 0},
        {"e5", 0},
        // Hexadecimal and octal forms are not understood.
        {"0x10", 0},
        {"&H10", 0},
        {"&O17", 0},
        // Fractions round to the nearest integer, a half to the even neighbour.
        {"2.5", 2},
        {"3.5", 4},
        {"-2.5", -2},
        {"-3.5", -4},
        {"0.5", 0},
        {"1.5", 2},
        {"2.4999", 2},
        {"2.5001", 3},
        {"-0.4", 0},
        {"999.5", 1000},
        {".6", 1},
        {"5.", 5},
        // Decided on the decimal digits, not on a nearby binary fraction.
        {"2.50000000000000000000001", 3},
        {"0.49999999999999999999999", 0},
        // Exponents.
        {"1e3", 1000},
        {"1E3", 1000},
        {"2.5e1", 25},
        {"25e-1", 2},
        {"35e-1", 4},
        {"1.5e+2", 150},
        {"1e", 1},
        {"1e+", 1},
        {"7e-99999999999999999999", 0},
        {"0e99999999999999999999", 0},
        {"1 e 3", 1000},
        // Beyond the signed 32-bit range the nearest end of the range.
        {"2147483647", Max},
        {"-2147483648", Min},
        {"2147483648", Max},
        {"-2147483649", Min},
        {"2147483647.5", Max},
        {"-2147483648.5", Min},
        {"2147483646.5", 2147483646},
        {"99999999999999999999999999", Max},
        {"1e10", Max},
        {"-1e99999999999999999999", Min},
        {"0.000000000000000000001e30", 1000000000},
    };
    for (const NumberCase& c : cases) {
        EXPECT_EQ(ReadNumber(c.Text), c.Expected) << "text: \"" << c.Text << "\"";
    }
}

}  // namespace
}  // namespace zoruka
