#include "parents/ForParents.h"

#include <cmath>

#include "engine/platform/Screen.h"
#include "engine/ui/LayoutGroup.h"
#include "frame/Constants.h"
#include "frame/IOSMeboAPI.h"
#include "frame/Utils.h"
#include "frame/WindowManager.h"
#include "parents/GateOpener.h"

namespace MeboCore {
ENGINE_REGISTER_COMPONENT(ForParents);
ENGINE_REGISTER_COMPONENT(PrivacyPolicy);
ENGINE_REGISTER_COMPONENT(TermsOfUse);
ENGINE_REGISTER_COMPONENT(ForParentsButton);

int ForParents::AboutHeightFor(int width, int height) {
    const double ratio = double(width) / double(height);
    const double r = width <= height ? ratio : 1 / ratio;
    return static_cast<int>(std::nearbyint(r * -190.592 + 642.944));  // halves go to the even neighbour
}

void ForParents::Start() {
    if (scrollRect) scrollContent = scrollRect->content;
    const int width = engine::Screen::width(), height = engine::Screen::height();
    if (aboutRect) {
        auto& about = aboutRect->transform;
        about.SetSize({about.size().x, float(AboutHeightFor(width, height))});
    }
    if (width <= height || !scrollContent) return;
    auto* layout = scrollContent->GetComponent<engine::VerticalLayoutGroup>();
    if (!layout) return;
    if (Utils::IsVeryWideScreen())
        layout->padding = {137, 137, -24, 0};
    else if (Utils::IsWideScreen())
        layout->padding = {77, 77, -14, 0};
    else
        layout->padding = {10, 10, 0, 0};
}

void ForParents::RateApp() { StartRoutine(Utils::RateApp()); }

void ForParents::PrivacyPolicy() {
    if (WindowManager::instance) WindowManager::instance->OpenWindow(Constants::WindowsNames::PrivacyPolicy);
}

void ForParents::TermsOfUse() {
    if (WindowManager::instance) WindowManager::instance->OpenWindow(Constants::WindowsNames::TermsOfUse);
}

void ForParents::CloseWindow() {
    Window::CloseWindow();
    if (scrollRect) scrollRect->SetVerticalNormalizedPosition(1);
    CloseWindowEnd();
}

bool ForParents::HandleMessage(std::string_view operation) {
    if (operation == "RateApp")
        RateApp();
    else if (operation == "PrivacyPolicy")
        PrivacyPolicy();
    else if (operation == "TermsOfUse")
        TermsOfUse();
    else
        return Window::HandleMessage(operation);
    return true;
}

void TextWindow::ShowText(const char* resourcePath) {
    std::string contents;
    if (text && Utils::LoadTextFromResources(resourcePath, contents)) text->text = contents;
}

void TextWindow::CloseWindow() {
    Window::CloseWindow();
    CloseWindowEnd();
}

void ForParentsButton::OnClick() {
    WindowManager* windows = WindowManager::instance;
    if (!windows || GateOpener::ShutFor(object())) return;
    if (Utils::IsIOS())
        windows->OpenPerentalControlWithAction([] { IOSMeboAPI::OpenForParents(); });
    else
        windows->OpenWindowWithPerentalControl(Constants::WindowsNames::ForParents);
}

}  // namespace MeboCore
