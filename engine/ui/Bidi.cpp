/*
 * Prepares bidirectional text with FriBidi. ShapeArabic swaps Arabic letters for their joined
 * forms and keeps logical order; ReorderLine puts one line into visual order. Shaping has to come
 * first, because joining looks at neighbours in logical order, and it can shorten the text, so
 * indices into the unshaped text don't carry over. Both return the text unchanged when embedding
 * levels can't be worked out.
 */
#include "engine/ui/Bidi.h"

#include <fribidi.h>

#include <algorithm>
#include <vector>

namespace engine::bidi {

// Chars and the casts below reread char32_t storage as FriBidiChar, which needs equal sizes.
static_assert(sizeof(FriBidiChar) == sizeof(char32_t));

namespace {

const FriBidiChar* Chars(std::u32string_view s) { return reinterpret_cast<const FriBidiChar*>(s.data()); }

bool HasArabic(std::u32string_view s) {
    return std::any_of(s.begin(), s.end(), [](char32_t c) {
        return (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) || (c >= 0x08A0 && c <= 0x08FF);
    });
}

}  // namespace

bool IsMark(char32_t c) { return fribidi_get_bidi_type(FriBidiChar(c)) == FRIBIDI_TYPE_NSM; }

// Digits are weak, not strong, in the bidi algorithm, so they give false.
bool IsStrongLeftToRight(char32_t c) { return fribidi_get_bidi_type(FriBidiChar(c)) == FRIBIDI_TYPE_LTR; }

std::u32string ShapeArabic(std::u32string_view paragraph, bool rtlBase) {
    // Other scripts, Hebrew included, need no joining and skip the work.
    if (paragraph.empty() || !HasArabic(paragraph)) return std::u32string(paragraph);
    const auto len = FriBidiStrIndex(paragraph.size());
    std::vector<FriBidiCharType> types(paragraph.size());
    std::vector<FriBidiBracketType> brackets(paragraph.size());
    std::vector<FriBidiLevel> levels(paragraph.size());
    std::vector<FriBidiArabicProp> joining(paragraph.size());
    fribidi_get_bidi_types(Chars(paragraph), len, types.data());
    fribidi_get_bracket_types(Chars(paragraph), len, types.data(), brackets.data());
    FriBidiParType base = rtlBase ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &base, levels.data()))
        return std::u32string(paragraph);
    fribidi_get_joining_types(Chars(paragraph), len, joining.data());
    // Rewrites `joining` in place, from each letter's joining type to the form it takes, so the
    // types must be filled in first. The levels matter because joining depends on direction runs.
    fribidi_join_arabic(types.data(), len, levels.data(), joining.data());
    std::u32string shaped(paragraph);
    fribidi_shape(FRIBIDI_FLAG_SHAPE_ARAB_PRES | FRIBIDI_FLAG_SHAPE_ARAB_LIGA, levels.data(), len, joining.data(),
                  reinterpret_cast<FriBidiChar*>(shaped.data()));
    // A ligature takes the place of its first letter and leaves a filler in the second's.
    // A filler that was in the text before shaping stays.
    std::u32string out;
    out.reserve(shaped.size());
    // Shaping keeps the length, so both strings can be compared index by index. Lam followed by
    // alef goes in as two characters and comes out as one.
    for (size_t i = 0; i < shaped.size(); ++i)
        if (!(shaped[i] == FRIBIDI_CHAR_FILL && paragraph[i] != FRIBIDI_CHAR_FILL)) out.push_back(shaped[i]);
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
    // Swaps paired characters such as "(" and ")" in right-to-left runs. It must come before the
    // reordering, while characters and levels still share indices.
    fribidi_shape_mirroring(levels.data(), len, chars);
    // Reverses the runs: three Hebrew letters stored 1 2 3 come out 3 2 1. The flag keeps marks
    // after their base letter. On failure the untouched `line` is returned, since `visual` is
    // already mirrored.
    if (!fribidi_reorder_line(FRIBIDI_FLAG_REORDER_NSM, types.data(), len, 0, base, levels.data(), chars, nullptr))
        return std::u32string(line);
    return visual;
}

}  // namespace engine::bidi
