#include "frame/Utils.h"

#include "engine/platform/Screen.h"

namespace MeboCore {

using engine::Screen;
using Ratios = Constants::AspectRatios;

bool Utils::IsPortrait() { return Screen::width() < Screen::height(); }
bool Utils::IsLandscape() { return Screen::width() > Screen::height(); }
float Utils::GetScreenAspectRatio() { return float(Screen::width()) / float(Screen::height()); }
bool Utils::IsVeryTallScreen() { return GetScreenAspectRatio() <= Ratios::VERY_TALL_SCREEN; }
bool Utils::IsTallScreen() { return GetScreenAspectRatio() <= Ratios::TALL_SCREEN; }
bool Utils::IsWideScreen() { return GetScreenAspectRatio() >= Ratios::WIDE_SCREEN; }
bool Utils::IsVeryWideScreen() { return GetScreenAspectRatio() >= Ratios::VERY_WIDE_SCREEN; }
ScreenType Utils::GetScreenType() { return ScreenTypeOf(Screen::width(), Screen::height()); }

ScreenType Utils::ScreenTypeOf(int width, int height) {
    const float ratio = float(width) / float(height);
    if (width > height) {
        if (ratio >= Ratios::VERY_WIDE_SCREEN) return ScreenType::VeryWide;
        if (ratio >= Ratios::WIDE_SCREEN) return ScreenType::Wide;
        return ScreenType::LandscapeTablet;
    }
    if (ratio <= Ratios::VERY_TALL_SCREEN) return ScreenType::VeryTall;
    if (ratio <= Ratios::TALL_SCREEN) return ScreenType::Tall;
    return ScreenType::PortraitTablet;
}

}  // namespace MeboCore
