// The bidirectional-text facts the game's right-to-left utility needs, and a reference
// reordering to check it against. Code points in, code points out; any thread.
#pragma once
#include <string>
#include <string_view>

namespace engine::bidi {

// The character is a non-spacing mark (it belongs to the character before it).
bool IsMark(char32_t c);
// The character is strongly left to right (letters of left-to-right scripts).
bool IsStrongLeftToRight(char32_t c);

// What a character is to the ordering of letters and numbers. Strong letters: left-to-right
// ones, right-to-left ones but Arabic's (Hebrew, Syriac...), and Arabic-script ones (their
// presentation forms too). European digits are 0-9, the Persian digits and the super- and
// subscript ones; Arabic ones are the Arabic-Indic digits with the Arabic decimal and
// thousands separators; terminators are the signs that may cling to a number: currency,
// percent, per mille, degree, "#". Everything else is Other.
enum class Kind { Other, LeftToRight, RightToLeft, ArabicLetter, EuropeanDigit, ArabicDigit, Terminator };
Kind KindOf(char32_t c);

// Arabic letters of one paragraph (no line breaks) in their joined presentation forms:
// isolated, initial, medial and final forms and the lam-alef ligatures, chosen by the
// joining rules on the embedding levels of the paragraph with the given base direction.
// Nothing is mirrored or reordered; the place-holders a ligature leaves are removed, so the
// result may be shorter. Text without Arabic comes back unchanged.
std::u32string ShapeArabic(std::u32string_view paragraph, bool rtlBase);
// The same, looking through the characters `hidden` accepts (stand-ins for markup that is not
// drawn): letters on both sides of them join as if they were not there, and they stay between
// the same letters. One that stood between a lam and its alef comes before their ligature.
std::u32string ShapeArabic(std::u32string_view paragraph, bool rtlBase, bool (*hidden)(char32_t));

// The full bidirectional algorithm's visual order of one line, with mirrored brackets and
// marks kept after their base character.
std::u32string ReorderLine(std::u32string_view line, bool rtlBase);

}  // namespace engine::bidi
