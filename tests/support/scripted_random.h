#pragma once
// The random source of the tests: fractions chosen by the test, then a known sequence.

#include <deque>
#include <initializer_list>
#include <utility>
#include <vector>

#include "engine/seams.h"
#include "engine/sources.h"

namespace zoruka::testing {

// Hands out the pushed fractions first, in order. After them come the repeating fractions
// given at construction, in turn and over and over, or, without any, those of a seeded
// generator. Draws counts every fraction handed out.
class ScriptedRandom final : public RandomSource {
  public:
    ScriptedRandom() = default;
    explicit ScriptedRandom(std::vector<double> repeating) : repeating_(std::move(repeating)) {}

    double NextFraction() override {
        ++Draws;
        if (!Script.empty()) {
            const double x = Script.front();
            Script.pop_front();
            return x;
        }
        if (!repeating_.empty()) {
            const double x = repeating_[next_];
            next_ = (next_ + 1) % repeating_.size();
            return x;
        }
        return Fallback.NextFraction();
    }
    void Push(std::initializer_list<double> fractions) {
        Script.insert(Script.end(), fractions.begin(), fractions.end());
    }
    void Push(double fraction) { Script.push_back(fraction); }

    std::deque<double> Script;
    SeededRandom Fallback{12345};
    int Draws = 0;

  private:
    std::vector<double> repeating_;
    std::size_t next_ = 0;
};

}  // namespace zoruka::testing
