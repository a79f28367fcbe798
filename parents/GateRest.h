// How long the parental gate stays shut after it was answered, so that tapping answers at
// random does not get through: one answer in three is right by chance.
//
// - A wrong answer shuts every way the gate guards for a while: 5 s after the first, 30 s
//   after the second, 3 minutes after the third and any later one.
// - A right answer opens the way. While a wrong answer is still remembered the gate rests
//   again afterwards, as long as after that wrong answer, so a lucky guess does not lead
//   straight to the next one.
// - Each full minute without an answer, counted from the end of the last rest, forgets one
//   wrong answer: a grown-up who mis-tapped once waits 5 s and is back to a fresh gate a
//   minute later.
// - The way opens at most three times in five minutes: the third opening makes the gate
//   rest until five minutes have passed since the first of the three.
//
// Times are seconds of the caller's clock (the game's unscaled time). The state is written
// as a short text for the preferences, with every time relative to the moment of writing, so
// a rest carries on across a restart from where it was. Nothing here waits more than five
// minutes: a stored text that asks for more is cut to that.
#pragma once
#include <string>
#include <vector>

namespace MeboCore {

class GateRest {
public:
    static constexpr float kRests[] = {5, 30, 180};
    static constexpr float kForgetAfter = 60;
    static constexpr int kOpeningsPerWindow = 3;
    static constexpr float kOpeningWindow = 300;

    void Wrong(double now);
    void Right(double now);
    // Forgets the wrong answers whose minute has passed.
    void Tick(double now);

    bool Resting(double now) const { return now < restEnd_; }
    double RestLeft(double now) const { return Resting(now) ? restEnd_ - now : 0; }
    int wrongAnswers() const { return wrong_; }
    // Nothing remembered: no wrong answer, no rest, no opening that can still decide one.
    bool Fresh(double now) const;

    // "wrong rest_left opening_age..." with times in seconds to a tenth.
    std::string Save(double now) const;
    // False, leaving the gate fresh, when the text cannot be read; values out of range are
    // cut to what the rules can give.
    bool Load(const std::string& text, double now);

private:
    float RestFor(int wrongAnswers) const;
    int wrong_ = 0;             // wrong answers remembered
    double restEnd_ = 0;        // the rest lasts until then
    double quietFrom_ = 0;      // forgetting counts from then
    std::vector<double> openings_;  // when the way opened, oldest first, within the window
};

}  // namespace MeboCore
