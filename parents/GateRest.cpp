/*
 * Keeps the gate's rest from three things: the wrong answers remembered, the end of the rest and
 * the recent openings. Wrong and Right call Tick first, so expired mistakes do not count, then
 * move the end of the rest later, never earlier. Save and Load carry this across clocks as
 * relative times.
 */
#include "parents/GateRest.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace MeboCore {

namespace {
// More remembered wrong answers than this add nothing but a longer wait to forget them.
constexpr int kMostRemembered = 10;
}  // namespace

float GateRest::RestFor(int wrongAnswers) const {
    constexpr int steps = int(std::size(kRests));
    return wrongAnswers <= 0 ? 0.f : kRests[std::min(wrongAnswers, steps) - 1];
}

void GateRest::Tick(double now) {
    while (wrong_ > 0 && now - quietFrom_ >= kForgetAfter) {
        --wrong_;
        // Advancing by a full minute instead of to now keeps the remainder. With two wrong
        // answers, quietFrom_ 100 and now 230, both are forgotten and quietFrom_ becomes 220.
        // During a rest the difference is negative and nothing is forgotten.
        quietFrom_ += kForgetAfter;
    }
}

void GateRest::Wrong(double now) {
    Tick(now);
    wrong_ = std::min(wrong_ + 1, kMostRemembered);
    restEnd_ = std::max(restEnd_, now + RestFor(wrong_));
    quietFrom_ = restEnd_;
}

void GateRest::Right(double now) {
    Tick(now);
    std::erase_if(openings_, [now](double at) { return now - at >= kOpeningWindow; });
    openings_.push_back(now);
    if (wrong_ > 0) restEnd_ = std::max(restEnd_, now + RestFor(wrong_));
    // Openings at 0, 100 and 200 make the gate rest until 300. The first is then dropped, so an
    // opening at 310 counts with 100 and 200 and rests until 400.
    if (int(openings_.size()) >= kOpeningsPerWindow)
        restEnd_ = std::max(restEnd_, openings_[openings_.size() - kOpeningsPerWindow] + kOpeningWindow);
    // Only the openings that can still decide a rest are kept.
    if (int(openings_.size()) > kOpeningsPerWindow - 1)
        openings_.erase(openings_.begin(), openings_.end() - (kOpeningsPerWindow - 1));
    quietFrom_ = std::max(now, restEnd_);
}

bool GateRest::Fresh(double now) const {
    return wrong_ == 0 && !Resting(now) &&
           std::none_of(openings_.begin(), openings_.end(), [now](double at) { return now - at < kOpeningWindow; });
}

std::string GateRest::Save(double now) const {
    std::string out = std::to_string(wrong_);
    char number[32];
    auto add = [&](double seconds) {
        std::snprintf(number, sizeof number, " %.1f", std::max(0.0, seconds));
        out += number;
    };
    add(RestLeft(now));
    for (double at : openings_)
        if (now - at < kOpeningWindow) add(now - at);
    return out;
}

bool GateRest::Load(const std::string& text, double now) {
    *this = GateRest{};
    std::istringstream in(text);
    int wrong = 0;
    double restLeft = 0;
    if (!(in >> wrong >> restLeft) || !std::isfinite(restLeft)) return false;
    std::vector<double> ages;
    for (double age = 0; in >> age;) {
        if (!std::isfinite(age)) return false;
        ages.push_back(std::clamp(age, 0.0, double(kOpeningWindow)));
    }
    // Reading also stops at a word that is no number; "1 5 x" is refused here, before any field is
    // set.
    if (!in.eof()) return false;

    wrong_ = std::clamp(wrong, 0, kMostRemembered);
    restEnd_ = now + std::clamp(restLeft, 0.0, double(kOpeningWindow));
    // The quiet time already passed is not saved, so the minute counts anew from here.
    quietFrom_ = restEnd_;
    std::sort(ages.rbegin(), ages.rend());  // oldest first
    for (double age : ages)
        if (age < kOpeningWindow) openings_.push_back(now - age);
    if (int(openings_.size()) > kOpeningsPerWindow - 1)
        openings_.erase(openings_.begin(), openings_.end() - (kOpeningsPerWindow - 1));
    return true;
}

}  // namespace MeboCore
