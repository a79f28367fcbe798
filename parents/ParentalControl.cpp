#include "parents/ParentalControl.h"

#include <algorithm>
#include <charconv>

#include "engine/core/Random.h"
#include "frame/Utils.h"
#include "frame/WindowManager.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(ParentalControl);

void ParentalControl::Init(std::function<void()> onRightAnswer, std::function<void()> onWrongAnswer) {
    if (!_image) _image = object()->GetComponent<engine::Image>();
    _onRightAnswer = std::move(onRightAnswer);
    _onWrongAnswer = std::move(onWrongAnswer);

    _correctAnswerIndex = engine::Random::Range(0, 3);
    const int a = engine::Random::Range(2, 6), b = engine::Random::Range(2, 6);
    const int product = a * b;
    if (drill) drill->text = Utils::FormatText(DRILL_FORMAT, {std::to_string(a), std::to_string(b)});

    std::vector<int> given;
    for (int i = 0; i < static_cast<int>(answersTexts.size()); ++i) {
        int value = product;
        if (i != _correctAnswerIndex) {
            value = engine::Random::Range(1, 26);
            while (value == product || std::find(given.begin(), given.end(), value) != given.end()) ++value;
            given.push_back(value);
        }
        if (answersTexts[i]) answersTexts[i]->text = std::to_string(value);
    }
    if (_image) _image->SetEnabled(true);
    if (_window) _window->SetActive(true);
    _shown.Begin(_window.get());
}

void ParentalControl::Hide(int buttonIndex) {
    _shown.End();
    if (_image) _image->SetEnabled(false);
    if (_window) _window->SetActive(false);
    // Taken before running, so an action that opens the gate again keeps its own actions.
    auto right = std::move(_onRightAnswer), wrong = std::move(_onWrongAnswer);
    _onRightAnswer = _onWrongAnswer = nullptr;
    if (buttonIndex != _correctAnswerIndex) {
        if (wrong) wrong();
        if (WindowManager::instance) WindowManager::instance->PlayHideSound();
    } else if (right) {
        right();
    }
}

bool ParentalControl::HandleMessage(std::string_view operation) {
    constexpr std::string_view prefix = "Hide(";
    if (!operation.starts_with(prefix) || !operation.ends_with(")")) return false;
    const std::string_view number = operation.substr(prefix.size(), operation.size() - prefix.size() - 1);
    int index = -1;
    if (std::from_chars(number.data(), number.data() + number.size(), index).ec != std::errc{}) return false;
    Hide(index);
    return true;
}

}  // namespace MeboCore
