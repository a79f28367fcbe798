// A localized text through the right-to-left processing, with each base direction: whatever
// the bytes, it ends, and no tag placeholder is left in what it returns.
#include <string>

#include "engine/ui/Text.h"
#include "localization/RTLUtils.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace MeboCore;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    bool placeholderIn = false;
    for (char32_t c : engine::Text::DecodeUtf8(text)) placeholderIn |= c >= 0xF0000 && c <= 0xFFFFD;
    for (int direction = 0; direction < 3; ++direction) {
        RTLData options;
        options.forceRTL = direction == 1;
        options.forceLTR = direction == 2;
        const std::string visual = RTLUtils::GetRTLText(text, options);
        if (placeholderIn) continue;
        for (char32_t c : engine::Text::DecodeUtf8(visual))
            if (c >= 0xF0000 && c <= 0xFFFFD) __builtin_trap();
    }
    (void)RTLUtils::Anchor(text);
    (void)RTLUtils::ShapeArabic(text);
    return 0;
}
