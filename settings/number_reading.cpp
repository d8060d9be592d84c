#include "settings/number_reading.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <string>

namespace zoruka {
namespace {

// An exponent beyond this already puts every digit far outside the 32-bit range or far below
// one half, so larger ones need not be told apart; capping keeps the arithmetic in range.
constexpr std::int64_t ExponentCap = 1'000'000'000;

// The most integer digits a value within the 32-bit range can have.
constexpr std::int64_t MaxIntegerDigits = 10;

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Walks the text as if blanks, tabs and line feeds were not there.
class Cursor {
  public:
    explicit Cursor(std::string_view text) : text_(text) { SkipIgnored(); }

    // '\0' past the end, which no rule below accepts.
    [[nodiscard]] char Peek() const { return pos_ < text_.size() ? text_[pos_] : '\0'; }
    void Next() {
        ++pos_;
        SkipIgnored();
    }
    [[nodiscard]] std::size_t Position() const { return pos_; }
    void Rewind(std::size_t pos) { pos_ = pos; }

  private:
    void SkipIgnored() {
        while (pos_ < text_.size() &&
               (text_[pos_] == ' ' || text_[pos_] == '\t' || text_[pos_] == '\n')) {
            ++pos_;
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

// A decimal number as written: its digits without the point, and where the point stands
// counted from the first digit once the exponent is applied.
struct DecimalText {
    bool Negative = false;
    std::string Digits;
    std::int64_t PointAt = 0;
};

std::int64_t ReadExponent(Cursor& cursor) {
    const std::size_t before = cursor.Position();
    cursor.Next();  // the 'e'
    bool negative = false;
    if (cursor.Peek() == '+' || cursor.Peek() == '-') {
        negative = cursor.Peek() == '-';
        cursor.Next();
    }
    if (!IsDigit(cursor.Peek())) {
        // "5e" or "5e+" end before the letter: the number is the 5.
        cursor.Rewind(before);
        return 0;
    }
    std::int64_t exponent = 0;
    while (IsDigit(cursor.Peek())) {
        exponent = std::min(exponent * 10 + (cursor.Peek() - '0'), ExponentCap);
        cursor.Next();
    }
    return negative ? -exponent : exponent;
}

// False when the text does not begin with a number.
bool ScanDecimal(std::string_view text, DecimalText& number) {
    Cursor cursor(text);
    if (cursor.Peek() == '+' || cursor.Peek() == '-') {
        number.Negative = cursor.Peek() == '-';
        cursor.Next();
    }
    while (IsDigit(cursor.Peek())) {
        number.Digits += cursor.Peek();
        cursor.Next();
    }
    const auto integerDigits = static_cast<std::int64_t>(number.Digits.size());
    if (cursor.Peek() == '.') {
        cursor.Next();
        while (IsDigit(cursor.Peek())) {
            number.Digits += cursor.Peek();
            cursor.Next();
        }
    }
    if (number.Digits.empty()) {
        return false;
    }
    std::int64_t exponent = 0;
    if (cursor.Peek() == 'e' || cursor.Peek() == 'E') {
        exponent = ReadExponent(cursor);
    }
    number.PointAt = integerDigits + exponent;
    return true;
}

std::int32_t Saturate(bool negative, std::int64_t magnitude) {
    const std::int64_t value = negative ? -magnitude : magnitude;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Rounds on the decimal digits themselves, so that 2.5000000000000000001 reads 3 and no
// binary fraction ever decides a half.
std::int32_t RoundHalfToEven(const DecimalText& number) {
    const std::size_t first = number.Digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return 0;
    }
    const std::string_view digits = std::string_view(number.Digits).substr(first);
    const std::int64_t pointAt = number.PointAt - static_cast<std::int64_t>(first);
    if (pointAt > MaxIntegerDigits) {
        return number.Negative ? std::numeric_limits<std::int32_t>::min()
                               : std::numeric_limits<std::int32_t>::max();
    }
    if (pointAt < 0) {
        return 0;  // below 0.1
    }
    const auto integerLength = static_cast<std::size_t>(pointAt);
    std::int64_t magnitude = 0;
    for (std::size_t i = 0; i < integerLength; ++i) {
        magnitude = magnitude * 10 + (i < digits.size() ? digits[i] - '0' : 0);
    }
    if (integerLength < digits.size()) {
        const char firstFraction = digits[integerLength];
        const bool aboveHalf =
            digits.find_first_not_of('0', integerLength + 1) != std::string_view::npos;
        if (firstFraction > '5' || (firstFraction == '5' && (aboveHalf || magnitude % 2 != 0))) {
            ++magnitude;
        }
    }
    return Saturate(number.Negative, magnitude);
}

}  // namespace

std::int32_t ReadNumber(std::string_view text) {
    DecimalText number;
    if (!ScanDecimal(text, number)) {
        return 0;
    }
    return RoundHalfToEven(number);
}

}  // namespace zoruka
