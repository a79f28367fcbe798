// Right-to-left text for elements that lay characters out left to right only.
//
// RTLUtils turns a logical string (characters in reading order, as the text resources hold
// them) into the visual string such an element shows correctly: it picks a base direction,
// joins Arabic letters into the forms that will be drawn, wraps the text into lines by the
// element's own measure, reverses right-to-left runs inside each line (each character with
// the combining marks that follow it), mirrors brackets, keeps numbers and left-to-right
// words in reading order and carries rich-text tags through the reordering.
//
// Numbers are written in European, Arabic-Indic or Persian digits, with the Arabic decimal
// and thousands separators. A currency, percent or degree sign written right before or after
// a European number stays on that side of it ("9.99$", "$9.99", "50%" in Hebrew). After Arabic
// letters a number is an Arabic one, which such a sign does not cling to: it is placed as the
// words around it, so "٥٠٪" in an Arabic sentence shows the sign on the number's left.
//
// Tags to carry through are written between tildes: "~<color=#ff0000>~word~</color>~".
// Each tag becomes one placeholder character while the text is reordered. A closing tag
// pairs with the latest open tag of its name; a pair that reversal turned round is put back
// crosswise, so the opening tag again precedes what the pair covers. A tag that spans a
// line break is closed at the end of its line and opened again at the start of the next, a
// tag never closed is closed at the end of the text, and a closing tag without an opening
// one is put back as it was written. A "~<" with no "~" after it, or whose tag does not end in ">", stays as
// plain characters: no text is ever lost. Arabic letters join across tags, and a mark after a
// tag stays with the character before the tag.
//
// Every call starts from the same state: a result never depends on the texts before it.
// Main thread only: the working state is shared.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/ui/Graphic.h"

namespace MeboCore {

// Options of one text component, configured in the scene.
struct RTLData {
    bool lines = true;         // wrap into lines by measured width before reordering
    bool removeLines = false;  // with `lines` off: every line break becomes a space
    bool align = false;        // mirror the element's horizontal alignment to the base direction
    bool forceRTL = false;     // right-to-left base whatever the content
    bool forceLTR = false;     // left-to-right base whatever the content (not with forceRTL)
    // Line width: as is when 0 or more; negative: the element's width + fixedLineSize + 1
    // (-1 is exactly the width, -11 ten units narrower).
    int32_t fixedLineSize = -1;
    float fixedFontSize = -1;  // size to measure at when above 0; else the element's font size
    template <class V>
    void Fields(V& v) {
        v("lines", lines);
        v("removeLines", removeLines);
        v("align", align);
        v("forceRTL", forceRTL);
        v("forceLTR", forceLTR);
        v("fixedLineSize", fixedLineSize);
        v("fixedFontSize", fixedFontSize);
    }
    bool operator==(const RTLData&) const = default;
};

enum class CharType : int32_t { Undecided = 0, LTR = 1, RTL = 2 };

class RTLUtils {
public:
    // A character with the combining marks that follow it: the unit that reversal moves.
    using Cluster = std::u32string;
    using ClusterLine = std::vector<Cluster>;

    // The visual string of `text` (UTF-8 in, UTF-8 out). `element` is the graphic that will
    // show it and may be empty: then nothing is wrapped or aligned. When the element is a
    // text element the utility also tells it to keep the lines as they are (Text::keepLines)
    // whenever it wrapped or reordered them.
    static std::string GetRTLText(const std::string& text, const RTLData& rtlData = {},
                                  const engine::Ref<engine::Graphic>& element = {});
    // Sets a text element's text to GetRTLText(text, rtlData, element); any other element is
    // left alone.
    static void SetRTLText(const std::string& text, const RTLData& rtlData, const engine::Ref<engine::Graphic>& element);
    // FixAlignment(element, ltr).
    static void Aligned(bool ltr, const engine::Ref<engine::Graphic>& element);
    // A text element's left or right alignment turned to the base direction's side; centred
    // alignments and other elements are left alone.
    static void FixAlignment(const engine::Ref<engine::Graphic>& element, bool ltrAnchor);
    // The base direction the text implies: true (left to right) unless its first strong
    // character outside tags is right-to-left.
    static bool Anchor(const std::string& text);
    // Greedy word wrap at the line width the options give, measured exactly as the text
    // element measures a line. Returns the text unchanged when the element is not a text
    // element with a font, or the width is 0. A word wider than the line sits alone on it.
    static std::string MakeLines(const std::string& text, const engine::Ref<engine::Graphic>& element, int fixedSize,
                                 float fixedFontSize);
    // Arabic letters in the forms they take in their words (isolated, initial, medial, final,
    // lam-alef ligatures), joined across the tags inside a word. Other text, tags included, is
    // unchanged.
    static std::string ShapeArabic(const std::string& text);

    // The steps of the reordering, on the working state below.
    // Whether the cluster at `index` of `line` is drawn as right-to-left; `add` (+1 or -1) is
    // the direction the caller walks, in which neutral characters look ahead.
    static bool IsRTL(int index, const ClusterLine& line, int add);
    // Holds back (`enter`) or emits the cluster; emitting first lets out what was held back,
    // the last held first.
    static std::u32string WorkOnLetter(bool enter, const Cluster& c);
    static CharType GetCharType(char32_t c);
    // Mirrored bracket with a right-to-left base; unchanged otherwise.
    static char32_t ReverseBrackets(char32_t c);

    // Working state of the text being processed; set at the start of every call (and
    // currentLetterLtr again at the start of every line).
    static bool ltrAnchor;
    static bool currentLetterLtr;
    static bool mod;  // the text starts and ends with "~": tag placeholders count as left to right
    static std::vector<Cluster> reverseLetters;
};

}  // namespace MeboCore
