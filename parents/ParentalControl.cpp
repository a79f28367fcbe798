/*
 * Asks a multiplication question and runs one of two stored actions, depending on the button index
 * that reaches Hide. Init arms the actions and fills in the question; Hide takes the actions back,
 * closes the gate and reports a real answer to rest_, which decides whether the gate must stay
 * shut. Update moves that rest forward in time and raises OnRestChanged when it begins or ends.
 * The rest is written to the preferences when it changes, on pause and on quit.
 */
#include "parents/ParentalControl.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/io/Prefs.h"
#include "frame/Utils.h"
#include "frame/WindowManager.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(ParentalControl);

namespace {
double Now() { return engine::Time::unscaledTime(); }
// Rounds up, so 2.3 gives "3"; the small subtraction keeps 5.0000001, a 5 with floating-point
// noise, from becoming "6".
std::string WholeSeconds(double seconds) { return std::to_string(int(std::ceil(seconds - 1e-6))); }
}  // namespace

void ParentalControl::Awake() {
    const std::string stored = engine::Prefs::GetString(kRestPreference, "");
    if (!stored.empty() && !rest_.Load(stored, Now())) {
        engine::Log::Warning("The parental gate's stored rest [" + stored.substr(0, 40) +
                             "] cannot be read: the gate starts without one");
        engine::Prefs::DeleteKey(kRestPreference);
    }
    // Taking the loaded state as already shown keeps the first Update from raising the event for a
    // rest carried over from the last run.
    restShown_ = rest_.Resting(Now());
}

void ParentalControl::Update() {
    _shown.Update();
    const double now = Now();
    // Tick may change this count without a rest beginning or ending; comparing before and after
    // lets that change be stored too.
    const int remembered = rest_.wrongAnswers();
    rest_.Tick(now);
    const bool resting = rest_.Resting(now);
    if (resting != restShown_) {
        restShown_ = resting;
        StoreRest();
        OnRestChanged.Raise(resting);
    } else if (rest_.wrongAnswers() != remembered) {
        StoreRest();
    }
}

void ParentalControl::OnApplicationPause(bool paused) {
    if (paused) StoreRest();
}

void ParentalControl::OnApplicationQuit() { StoreRest(); }

void ParentalControl::StoreRest() {
    // A gate with nothing to remember leaves no entry behind.
    if (rest_.Fresh(Now())) {
        if (engine::Prefs::HasKey(kRestPreference)) engine::Prefs::DeleteKey(kRestPreference);
        return;
    }
    const std::string state = rest_.Save(Now());
    if (state != engine::Prefs::GetString(kRestPreference, "")) engine::Prefs::SetString(kRestPreference, state);
}

bool ParentalControl::Resting() const { return rest_.Resting(Now()); }
double ParentalControl::RestLeft() const { return rest_.RestLeft(Now()); }

bool ParentalControl::IsResting() {
    const WindowManager* windows = WindowManager::instance;
    return windows && windows->parentalControl && windows->parentalControl->Resting();
}

// Called right after an answer, with the state from before it, so the event is raised only on the
// step from open to resting. Setting restShown_ here keeps the next Update from raising it again.
void ParentalControl::RestMayHaveBegun(bool wasResting) {
    StoreRest();
    if (!Resting()) return;
    engine::Log::Info("The parental gate rests for " + WholeSeconds(RestLeft()) + " s");
    if (wasResting || restShown_) return;
    restShown_ = true;
    OnRestChanged.Raise(true);
}

void ParentalControl::Init(std::function<void()> onRightAnswer, std::function<void()> onWrongAnswer) {
    if (!_image) _image = object()->GetComponent<engine::Image>();
    if (Resting()) {
        engine::Log::Info("The parental gate rests for another " + WholeSeconds(RestLeft()) + " s: it stays closed");
        return;
    }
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
            // A value that is already taken moves up to the next free one: with product 12 and 11
            // already given, a drawn 11 becomes 12, then 13.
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
    // Only an answer button of the showing gate answers; the back key and the close button
    // (index -1) close it without an answer.
    const bool answered = IsShowing() && buttonIndex >= 0 && buttonIndex < int(answersTexts.size());
    const bool wasResting = Resting();
    // IsShowing reads this flag, so it is cleared only after answered has been worked out.
    if (_image) _image->SetEnabled(false);
    if (_window) _window->SetActive(false);
    // Taken before running, so an action that opens the gate again keeps its own actions.
    auto right = std::move(_onRightAnswer), wrong = std::move(_onWrongAnswer);
    // A moved-from std::function has an unspecified content, so both are emptied explicitly; a
    // second Hide then finds no action to run.
    _onRightAnswer = _onWrongAnswer = nullptr;
    if (buttonIndex != _correctAnswerIndex) {
        if (answered) {
            rest_.Wrong(Now());
            RestMayHaveBegun(wasResting);
        }
        if (wrong) wrong();
        if (WindowManager::instance) WindowManager::instance->PlayHideSound();
    } else {
        // The rest is decided before the way opens, so what opens finds the gate resting.
        if (answered) {
            rest_.Right(Now());
            RestMayHaveBegun(wasResting);
        }
        if (right) right();
    }
}

bool ParentalControl::HandleMessage(std::string_view operation) {
    constexpr std::string_view prefix = "Hide(";
    if (!operation.starts_with(prefix) || !operation.ends_with(")")) return false;
    // Cuts "2" out of "Hide(2)". With "Hide()" nothing is left, from_chars reports an error and
    // the message counts as not handled.
    const std::string_view number = operation.substr(prefix.size(), operation.size() - prefix.size() - 1);
    int index = -1;
    if (std::from_chars(number.data(), number.data() + number.size(), index).ec != std::errc{}) return false;
    Hide(index);
    return true;
}

}  // namespace MeboCore
