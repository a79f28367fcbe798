/*
 * Wraps FriBidi calls for classifying characters, joining Arabic letters and putting a line in
 * visual order. Both shaping overloads skip text without Arabic, then run one shared pass that
 * keeps the length, so shaped and source characters can be compared index by index before fillers
 * are dropped. Shaping leaves text in logical order; reordering is a separate call that does no
 * joining. There is no shared state: each call works in its own buffers.
 */
#include "engine/ui/Bidi.h"

#include <fribidi.h>

#include <algorithm>
#include <vector>

namespace engine::bidi {

// The casts between the two character types below reinterpret buffers in place, which needs
// elements of equal size.
static_assert(sizeof(FriBidiChar) == sizeof(char32_t));

namespace {

const FriBidiChar* Chars(std::u32string_view s) { return reinterpret_cast<const FriBidiChar*>(s.data()); }

// The presentation forms lie outside these ranges, so text holding only already joined letters is
// not shaped again.
bool HasArabic(std::u32string_view s) {
    return std::any_of(s.begin(), s.end(), [](char32_t c) {
        return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF);
    });
}

// The joined forms in the letters' own places: a lam-alef ligature takes the alef's place
// and leaves a filler in the lam's.
std::u32string ShapeInPlace(std::u32string_view paragraph, bool rtlBase) {
    const auto len = FriBidiStrIndex(paragraph.size());
    std::vector<FriBidiCharType> types(paragraph.size());
    std::vector<FriBidiBracketType> brackets(paragraph.size());
    std::vector<FriBidiLevel> levels(paragraph.size());
    std::vector<FriBidiArabicProp> joining(paragraph.size());
    fribidi_get_bidi_types(Chars(paragraph), len, types.data());
    fribidi_get_bracket_types(Chars(paragraph), len, types.data(), brackets.data());
    FriBidiParType base = rtlBase ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    // The result is the highest level plus one, so 0 means failure, even for purely left-to-right
    // text; the paragraph then comes back unshaped.
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels.data()))
        return std::u32string(paragraph);
    fribidi_get_joining_types(Chars(paragraph), len, joining.data());
    // Rewrites `joining` from each letter's own type to the form its neighbours give it, which
    // fribidi_shape then reads.
    fribidi_join_arabic(types.data(), len, levels.data(), joining.data());
    std::u32string shaped(paragraph);
    fribidi_shape(FRIBIDI_FLAG_SHAPE_ARAB_PRES | FRIBIDI_FLAG_SHAPE_ARAB_LIGA, levels.data(), len, joining.data(),
                  reinterpret_cast<FriBidiChar*>(shaped.data()));
    return shaped;
}

// The filler a ligature leaves goes; one that was in the text before shaping stays.
bool LigatureFiller(char32_t shaped, char32_t original) {
    return shaped == FRIBIDI_CHAR_FILL && original != FRIBIDI_CHAR_FILL;
}

}  // namespace

bool IsMark(char32_t c) { return fribidi_get_bidi_type(FriBidiChar(c)) == FRIBIDI_TYPE_NSM; }

bool IsStrongLeftToRight(char32_t c) { return fribidi_get_bidi_type(FriBidiChar(c)) == FRIBIDI_TYPE_LTR; }

Kind KindOf(char32_t c) {
    switch (fribidi_get_bidi_type(FriBidiChar(c))) {
    case FRIBIDI_TYPE_LTR: return Kind::LeftToRight;
    case FRIBIDI_TYPE_RTL: return Kind::RightToLeft;
    case FRIBIDI_TYPE_AL: return Kind::ArabicLetter;
    case FRIBIDI_TYPE_EN: return Kind::EuropeanDigit;
    case FRIBIDI_TYPE_AN: return Kind::ArabicDigit;
    case FRIBIDI_TYPE_ET: return Kind::Terminator;
    default: return Kind::Other;
    }
}

std::u32string ShapeArabic(std::u32string_view paragraph, bool rtlBase) {
    if (paragraph.empty() || !HasArabic(paragraph)) return std::u32string(paragraph);
    const std::u32string shaped = ShapeInPlace(paragraph, rtlBase);
    std::u32string out;
    out.reserve(shaped.size());
    // Lam U+0644 and alef U+0627 shape to a filler and U+FEFB: index 0 is dropped, index 1 kept,
    // and two characters become one.
    for (size_t i = 0; i < shaped.size(); ++i)
        if (!LigatureFiller(shaped[i], paragraph[i])) out.push_back(shaped[i]);
    return out;
}

std::u32string ShapeArabic(std::u32string_view paragraph, bool rtlBase, bool (*hidden)(char32_t)) {
    if (paragraph.empty() || !HasArabic(paragraph)) return std::u32string(paragraph);
    if (std::none_of(paragraph.begin(), paragraph.end(), hidden)) return ShapeArabic(paragraph, rtlBase);
    std::u32string letters;
    letters.reserve(paragraph.size());
    for (char32_t c : paragraph)
        if (!hidden(c)) letters.push_back(c);
    const std::u32string shaped = ShapeInPlace(letters, rtlBase);
    std::u32string out;
    out.reserve(paragraph.size());
    size_t k = 0;
    // `k` walks `letters` and moves on for each visible character, even when its filler is
    // dropped. For lam, hidden, alef: the filler at k = 0 goes, the hidden one is copied, and the
    // ligature at k = 1 follows.
    for (char32_t c : paragraph) {
        if (hidden(c)) {
            out.push_back(c);
            continue;
        }
        if (!LigatureFiller(shaped[k], letters[k])) out.push_back(shaped[k]);
        ++k;
    }
    return out;
}

std::u32string ReorderLine(std::u32string_view line, bool rtlBase) {
    if (line.empty()) return {};
    const auto len = FriBidiStrIndex(line.size());
    std::vector<FriBidiCharType> types(line.size());
    std::vector<FriBidiBracketType> brackets(line.size());
    std::vector<FriBidiLevel> levels(line.size());
    fribidi_get_bidi_types(Chars(line), len, types.data());
    fribidi_get_bracket_types(Chars(line), len, types.data(), brackets.data());
    FriBidiParType base = rtlBase ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels.data()))
        return std::u32string(line);
    std::u32string visual(line);
    auto* chars = reinterpret_cast<FriBidiChar*>(visual.data());
    // Levels are matched to characters by index, so mirroring must come before the reordering
    // moves the characters.
    fribidi_shape_mirroring(levels.data(), len, chars);
    // On failure the untouched input is returned, without the mirrored brackets.
    if (!fribidi_reorder_line(FRIBIDI_FLAG_REORDER_NSM, types.data(), len, 0, base, levels.data(), chars, nullptr))
        return std::u32string(line);
    return visual;
}

}  // namespace engine::bidi
