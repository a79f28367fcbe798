// A line or block of text drawn with a font, glyph by glyph in string order (any right-to-left
// reordering happens before the string reaches here).
//
// The text is UTF-8, with rich-text tags (below). Lines break at '\n' and, with `wrap`, before a word that would cross the
// rectangle's right edge (between any two ideographs or kana, and inside a word that is wider
// than the whole line). The block is placed in the rectangle by `alignment`; lines that do not
// fit still draw. Glyphs are rasterised at the size they take on screen, so text stays crisp
// at any canvas scale; a glyph the font lacks comes from the first font of the fallback chain
// that has it, or is left out. Combining marks sit on their base where the font puts them.
#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "engine/render/Font.h"
#include "engine/ui/Graphic.h"

namespace engine {

enum class TextAnchor {
    UpperLeft = 0, UpperCenter = 1, UpperRight = 2,
    MiddleLeft = 3, MiddleCenter = 4, MiddleRight = 5,
    LowerLeft = 6, LowerCenter = 7, LowerRight = 8,
};

class Text : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    std::string text;
    FontPtr font;
    int fontSize = 40;  // canvas units
    FontStyle fontStyle = FontStyle::Normal;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    float lineSpacing = 1;
    bool wrap = true;        // break lines at the rectangle's width
    // The text's lines are final (reordered right-to-left text is): they are drawn as given,
    // never wrapped again, whatever `wrap` says.
    bool keepLines = false;
    // Rich-text tags are read, not drawn: <b> <i> <color=#rrggbb[aa]> or <color=name>,
    // <size=N> (canvas units) and their closing tags. Any other "<...>" is drawn as written.
    bool richText = true;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10, resizeTextMaxSize = 40;
    template <class V>
    void Fields(V& v) {
        Graphic::Fields(v);
        v("text", text);
        v("font", font);
        v("fontSize", fontSize);
        v("fontStyle", fontStyle);
        v("alignment", alignment);
        v("lineSpacing", lineSpacing);
        v("wrap", wrap);
        v("keepLines", keepLines);
        v("richText", richText);
        v("resizeTextForBestFit", resizeTextForBestFit);
        v("resizeTextMinSize", resizeTextMinSize);
        v("resizeTextMaxSize", resizeTextMaxSize);
    }
    Text();
    ~Text() override;

    // Emits one quad per visible glyph, in string order, all from the shared glyph textures.
    void Emit(DrawList& list) const override;
    // The size the text was laid out at in the last draw (best fit may shrink it).
    int lastFontSize() const { return lastFontSize_; }

    // The width the text needs without wrapping (its widest line, trailing spaces left out) at
    // `fontSize`, or at the largest size with best fit, in the rectangle's units: the sum of its
    // characters' advances at the current scale on screen (kerning left out). 0 without a font
    // or text.
    float preferredWidth() const;
    // Measuring as drawing does: the advance of `c` at `size` (in the rectangle's units) in this
    // text's font and style, from the fallback font when the font lacks it. False when neither
    // has the character.
    bool GetCharacterAdvance(char32_t c, int size, float& advance) const;
    // The width of `line` (one line, UTF-8) at `size` in the rectangle's units, exactly as
    // drawing lays it out: the same advances, kerning and fallback glyphs, trailing spaces
    // left out. 0 without a font.
    float MeasureLineWidth(std::string_view line, int size) const;
    // Whether `text`, its lines drawn as given (no wrapping), fits the rectangle at `size`.
    bool FitsUnwrapped(std::string_view text, int size) const;
    // The code points of UTF-8 text; malformed bytes are dropped.
    static std::u32string DecodeUtf8(std::string_view utf8);

private:
    struct Layout;
    Layout& UpdateLayout(float screenScale, bool moving = false) const;
    mutable int lastFontSize_ = 0;
    mutable float lastScreenScale_ = 0;  // screen pixels per unit in the last draw
    mutable std::unique_ptr<Layout> layout_;  // the last layout, reused while nothing it depends on changes
};

}  // namespace engine
