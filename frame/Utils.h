// The framework's static toolbox: platform flags and screen-shape tests.
#pragma once
#include "frame/Constants.h"

namespace MeboCore {

class Utils {
public:
    // The desktop build is the Android flavour on a desktop bridge; the iOS flavour is a build option.
#ifdef CUPCAKE_IOS
    static constexpr bool IsAndroid = false;
    static constexpr bool IsIOS = true;
#else
    static constexpr bool IsAndroid = true;
    static constexpr bool IsIOS = false;
#endif
    // True only in a development run started with --editor.
    static bool IsEditor() { return editorRun_; }
    static void SetEditorRun(bool editor) { editorRun_ = editor; }

    // From the current screen size in pixels.
    static bool IsPortrait();
    static bool IsLandscape();
    static float GetScreenAspectRatio();
    static bool IsVeryTallScreen();
    static bool IsTallScreen();
    static bool IsWideScreen();
    static bool IsVeryWideScreen();
    static ScreenType GetScreenType();
    // The same classification for any size.
    static ScreenType ScreenTypeOf(int width, int height);

private:
    static inline bool editorRun_ = false;
};

}  // namespace MeboCore
