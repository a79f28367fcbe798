/*
 * Copies the format character by character and swaps a well-formed placeholder for its number; a
 * brace that opens no valid one is copied alone and scanning resumes just after it.
 */
#include "gameplay/GameFormat.h"

#include <charconv>
#include <vector>

std::string GameFormat(const std::string& format, std::initializer_list<int> args) {
    const std::vector<int> values(args);
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        const size_t close = format[i] == '{' ? format.find('}', i) : std::string::npos;
        if (close == std::string::npos) {
            out += format[i];
            continue;
        }
        const char *first = format.data() + i + 1, *last = format.data() + close;
        size_t index = 0;
        auto [p, ec] = std::from_chars(first, last, index);
        int width = 0;
        bool ok = ec == std::errc() && p != first && index < values.size();
        if (ok && p != last) {
            // After the index must come a colon, D or d, and a width of 0 to 16: {1:D2} passes,
            // {1:X2} and {1:D} stay as text.
            ok = last - p >= 3 && p[0] == ':' && (p[1] == 'D' || p[1] == 'd');
            if (ok) ok = std::from_chars(p + 2, last, width).ptr == last && width >= 0 && width <= 16;
        }
        if (!ok) {
            out += format[i];
            continue;
        }
        const int value = values[index];
        // Widened before negating, so the lowest int does not overflow. The padding counts digits
        // only: -5 with D2 gives -05.
        std::string digits = std::to_string(value < 0 ? -int64_t(value) : int64_t(value));
        if (int(digits.size()) < width) digits.insert(0, size_t(width) - digits.size(), '0');
        if (value < 0) out += '-';
        out += digits;
        i = close;
    }
    return out;
}
