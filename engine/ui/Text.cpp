#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/GlyphCache.h"
#include "engine/ui/Canvas.h"

namespace engine {
ENGINE_REGISTER_COMPONENT(Text);

namespace {

// Beyond this many pixels glyphs are drawn scaled up from this size.
constexpr int kMaxRasterSize = 256;

bool InRange(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

bool IsSpace(char32_t c) { return c == ' ' || c == 0x3000; }

// Marks drawn over or under the character before them; a line never starts with one.
bool IsCombining(char32_t c) {
    return InRange(c, 0x0300, 0x036F) || InRange(c, 0x0483, 0x0489) || InRange(c, 0x0591, 0x05BD) || c == 0x05BF ||
           InRange(c, 0x05C1, 0x05C2) || InRange(c, 0x05C4, 0x05C5) || c == 0x05C7 || InRange(c, 0x0610, 0x061A) ||
           InRange(c, 0x064B, 0x065F) || c == 0x0670 || InRange(c, 0x06D6, 0x06DC) || InRange(c, 0x06DF, 0x06E4) ||
           InRange(c, 0x06E7, 0x06E8) || InRange(c, 0x06EA, 0x06ED) || c == 0x0E31 || InRange(c, 0x0E34, 0x0E3A) ||
           InRange(c, 0x0E47, 0x0E4E) || InRange(c, 0x1AB0, 0x1AFF) || InRange(c, 0x1DC0, 0x1DFF) ||
           InRange(c, 0x200C, 0x200D) || InRange(c, 0x20D0, 0x20FF) || InRange(c, 0x3099, 0x309A) ||
           InRange(c, 0xFE00, 0xFE0F) || InRange(c, 0xFE20, 0xFE2F);
}

// Scripts written without spaces between words, where a line may break between characters.
bool IsIdeographic(char32_t c) {
    return InRange(c, 0x2E80, 0x2FFF) || InRange(c, 0x3000, 0x303F) || InRange(c, 0x3040, 0x30FF) ||
           InRange(c, 0x3100, 0x31FF) || InRange(c, 0x3200, 0x4DBF) || InRange(c, 0x4E00, 0x9FFF) ||
           InRange(c, 0xF900, 0xFAFF) || InRange(c, 0xFF00, 0xFFEF) || InRange(c, 0x20000, 0x3FFFF);
}

// Closing punctuation and small kana stay with the character before them.
bool NoBreakBefore(char32_t c) {
    static constexpr std::u32string_view kClosing =
        U"!),.:;?]}、。，．：；！？）］｝」』】〕〉》〙〗〟’”・ー々〻ゝゞヽヾぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ";
    return kClosing.find(c) != std::u32string_view::npos || IsCombining(c);
}
// Opening brackets and quotes stay with the character after them.
bool NoBreakAfter(char32_t c) {
    static constexpr std::u32string_view kOpening = U"([{（［｛「『【〔〈《〘〖〝‘“";
    return kOpening.find(c) != std::u32string_view::npos;
}

bool CanBreakBetween(char32_t a, char32_t b) {
    if (IsSpace(b) || IsCombining(b)) return false;
    if (IsSpace(a) || a == 0x200B) return true;
    if (a == '-' && !InRange(b, '0', '9')) return true;
    return (IsIdeographic(a) || IsIdeographic(b)) && !NoBreakBefore(b) && !NoBreakAfter(a);
}

// The pixel size glyphs of `pixels` are rasterised at: exact while small, on a coarser ladder
// above, so that a text being scaled does not fill the atlas with every size on the way.
int RasterSize(float pixels) {
    int p = std::max(1, int(std::lround(pixels)));
    const int step = p < 48 ? 1 : p < 96 ? 2 : p < 192 ? 4 : 8;
    p = (p + step / 2) / step * step;
    return std::min(p, kMaxRasterSize);
}

// While a text's scale on screen keeps changing (a window popping in, a zoom), it is laid out
// and rasterised at the next power of two of the scale above the real one and drawn scaled
// down: a pop-in then rasterises two or three sizes rather than one per frame. Once the
// scale holds still for a frame the text is laid out at its exact scale again.
float MovingScale(float screenScale) {
    if (!(screenScale > 0)) return screenScale;
    return std::exp2(std::ceil(std::log2(screenScale) - 1e-4f));
}

// Rectangle units per raster pixel. A raster within half a pixel of the wanted size is drawn
// pixel for pixel, which keeps it sharp; otherwise it is scaled to the wanted size.
float UnitsPerPixel(int size, float screenScale, int pixels, bool& pixelExact) {
    pixelExact = std::abs(float(size) * screenScale - float(pixels)) <= 0.5f;
    return pixelExact ? 1 / screenScale : float(size) / float(pixels);
}

// Screen pixels per unit of the rectangle.
float ScreenScale(const Affine& m, const Canvas* canvas) {
    auto toScreen = [&](Vec2 p) {
        const Vec2 w = m.Apply(p);
        return canvas ? canvas->WorldToScreen(w) : w;
    };
    const Vec2 o = toScreen({0, 0});
    const float s = std::max((toScreen({1, 0}) - o).Length(), (toScreen({0, 1}) - o).Length());
    return std::isfinite(s) && s > 1e-6f ? s : 1;
}

struct Item {
    char32_t c;
    SizedFace* face;  // null for a line break
    int advance;
    int kern;  // against the item before, when both come from the same face
    Color tint = Color::White();  // from colour tags, times the element's colour
};

// Rich-text tags, read when a text is laid out: <b> <i> <color=#rrggbb[aa]> <color=name>
// <size=N> and their closing forms. Tags may overlap; a closing tag ends the latest open
// tag of its kind and one with none open is dropped. Any other "<...>" is drawn as written.
struct TagState {
    int bold = 0, italic = 0;
    std::vector<Color> colours;
    std::vector<int> sizes;
    FontStyle Style(FontStyle base) const {
        return FontStyle(int(base) | (bold > 0 ? int(FontStyle::Bold) : 0) | (italic > 0 ? int(FontStyle::Italic) : 0));
    }
};

bool NamedColour(std::u32string_view name, Color& out) {
    static const std::pair<std::u32string_view, uint32_t> kNames[] = {
        {U"aqua", 0x00ffffff},   {U"black", 0x000000ff},  {U"blue", 0x0000ffff},      {U"brown", 0xa52a2aff},
        {U"cyan", 0x00ffffff},   {U"darkblue", 0x0000a0ff}, {U"fuchsia", 0xff00ffff}, {U"green", 0x008000ff},
        {U"grey", 0x808080ff},   {U"gray", 0x808080ff},   {U"lightblue", 0xadd8e6ff}, {U"lime", 0x00ff00ff},
        {U"magenta", 0xff00ffff}, {U"maroon", 0x800000ff}, {U"navy", 0x000080ff},     {U"olive", 0x808000ff},
        {U"orange", 0xffa500ff}, {U"purple", 0x800080ff}, {U"red", 0xff0000ff},       {U"silver", 0xc0c0c0ff},
        {U"teal", 0x008080ff},   {U"white", 0xffffffff},  {U"yellow", 0xffff00ff}};
    for (const auto& [n, rgba] : kNames)
        if (n == name) {
            out = Color{float((rgba >> 24) & 0xff) / 255, float((rgba >> 16) & 0xff) / 255, float((rgba >> 8) & 0xff) / 255,
                        float(rgba & 0xff) / 255};
            return true;
        }
    return false;
}

bool HexColour(std::u32string_view hex, Color& out) {
    if (hex.size() != 6 && hex.size() != 8) return false;
    uint32_t v = 0;
    for (char32_t c : hex) {
        const int d = c >= '0' && c <= '9' ? int(c - '0') : c >= 'a' && c <= 'f' ? int(c - 'a' + 10)
                    : c >= 'A' && c <= 'F' ? int(c - 'A' + 10) : -1;
        if (d < 0) return false;
        v = v * 16 + uint32_t(d);
    }
    if (hex.size() == 6) v = v << 8 | 0xff;
    out = Color{float((v >> 24) & 0xff) / 255, float((v >> 16) & 0xff) / 255, float((v >> 8) & 0xff) / 255,
                float(v & 0xff) / 255};
    return true;
}

// A known tag at text[i] ("<"): applied to `state`, and its length in `length`. False for
// anything else, which is then drawn as written.
bool ReadTag(const std::u32string& text, size_t i, TagState& state, size_t& length) {
    const size_t close = text.find(U'>', i);
    if (close == std::u32string::npos) return false;
    const std::u32string_view tag(text.data() + i + 1, close - i - 1);  // without "<" and ">"
    length = close - i + 1;
    auto pop = [](auto& count) {
        if (count > 0) --count;
    };
    if (tag == U"b") return ++state.bold, true;
    if (tag == U"/b") return pop(state.bold), true;
    if (tag == U"i") return ++state.italic, true;
    if (tag == U"/i") return pop(state.italic), true;
    if (tag == U"/color") {
        if (!state.colours.empty()) state.colours.pop_back();
        return true;
    }
    if (tag == U"/size") {
        if (!state.sizes.empty()) state.sizes.pop_back();
        return true;
    }
    constexpr std::u32string_view kColour = U"color=", kSize = U"size=";
    if (tag.substr(0, kColour.size()) == kColour) {
        std::u32string_view value = tag.substr(kColour.size());
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        Color c;
        if (!(value.size() > 1 && value[0] == '#' ? HexColour(value.substr(1), c) : NamedColour(value, c))) return false;
        state.colours.push_back(c);
        return true;
    }
    if (tag.substr(0, kSize.size()) == kSize) {
        const std::u32string_view value = tag.substr(kSize.size());
        if (value.empty() || value.size() > 4) return false;
        int n = 0;
        for (char32_t c : value) {
            if (c < '0' || c > '9') return false;
            n = n * 10 + int(c - '0');
        }
        if (n <= 0) return false;
        state.sizes.push_back(n);
        return true;
    }
    return false;
}

struct Line {
    size_t begin, end;
    int width;  // pixels, trailing spaces left out
};

// The text laid out at one size, in raster pixels.
struct Run {
    int size = 0, pixels = 0;
    float unitsPerPixel = 1;
    bool pixelExact = false;
    SizedFace* primary = nullptr;
    FaceMetrics metrics;  // the primary face's
    std::vector<Item> items;
    std::vector<Line> lines;
    float width = 0, height = 0;
};

int LineWidth(const std::vector<Item>& items, size_t begin, size_t end) {
    int pen = 0, width = 0;
    for (size_t i = begin; i < end; ++i) {
        if (i != begin) pen += items[i].kern;
        pen += items[i].advance;
        if (!IsSpace(items[i].c)) width = pen;
    }
    return width;
}

// Greedy wrapping: a line ends at the last break opportunity before the character that would
// cross `limit`, or right before that character when the line has no opportunity.
void BreakParagraph(Run& run, size_t begin, size_t end, bool wrap, float limit) {
    const std::vector<Item>& items = run.items;
    size_t lineStart = begin, lastBreak = begin;
    int pen = 0;
    for (size_t j = begin; j < end; ++j) {
        const Item& it = items[j];
        if (j > lineStart && CanBreakBetween(items[j - 1].c, it.c)) lastBreak = j;
        const int step = (j > lineStart ? it.kern : 0) + it.advance;
        if (wrap && j > lineStart && !IsSpace(it.c) && !IsCombining(it.c) && float(pen + step) > limit) {
            const size_t at = lastBreak > lineStart ? lastBreak : j;
            run.lines.push_back({lineStart, at, LineWidth(items, lineStart, at)});
            lineStart = lastBreak = at;
            pen = 0;
            j = at - 1;  // lay the rest out again from the new line's start
            continue;
        }
        pen += step;
    }
    run.lines.push_back({lineStart, end, LineWidth(items, lineStart, end)});
}

void BreakLines(Run& run, float wrapWidth, bool wrap, float lineSpacing) {
    const float limit = wrapWidth / run.unitsPerPixel;
    const bool wrapping = wrap && wrapWidth > 0;
    size_t begin = 0;
    for (size_t i = 0; i <= run.items.size(); ++i) {
        if (i < run.items.size() && run.items[i].c != '\n') continue;
        BreakParagraph(run, begin, i, wrapping, limit);
        begin = i + 1;
    }
    const FaceMetrics& fm = run.metrics;
    for (const Line& line : run.lines) run.width = std::max(run.width, float(line.width));
    run.height = float(fm.ascent - fm.descent) + float(run.lines.size() - 1) * float(fm.lineSkip) * lineSpacing;
}

// A character and the marks after it from the same face become one item, drawn as one
// shaped picture: the marks stack on their base as the font places them. Its width is the
// characters' advances together.
void JoinClusters(std::vector<Item>& items) {
    if (!cluster::Shaped()) return;
    std::vector<Item> joined;
    joined.reserve(items.size());
    std::u32string chars;
    for (size_t i = 0; i < items.size();) {
        size_t j = i + 1;
        if (items[i].face && !IsCombining(items[i].c))
            while (j < items.size() && items[j].face == items[i].face && IsCombining(items[j].c)) ++j;
        Item item = items[i];
        if (j - i > 1) {
            chars.clear();
            for (size_t k = i; k < j; ++k) {
                chars += items[k].c;
                if (k > i) item.advance += items[k].kern + items[k].advance;
            }
            item.c = cluster::CodeFor(chars);
        }
        joined.push_back(item);
        i = j;
    }
    items = std::move(joined);
}

// The face that draws `c`: the font's own, else the first of the fallback chain that has it,
// as heavy as the font (a bold-weight font's fallbacks draw bold).
SizedFace* FaceFor(const Font& font, int pixels, FontStyle style, char32_t c) {
    SizedFace* primary = SizedFace::Get(font, pixels, style);
    if (primary && primary->Has(c)) return primary;
    const FontStyle fallbackStyle = font.boldWeight() ? FontStyle(int(style) | int(FontStyle::Bold)) : style;
    for (const FontPtr& other : Font::FallbackChain()) {
        if (other.get() == &font) continue;
        SizedFace* face = SizedFace::Get(*other, pixels, fallbackStyle);
        if (face && face->Has(c)) return face;
    }
    return nullptr;
}

Run LayOutAtSize(const std::u32string& text, const Font& font, FontStyle style, int size, float screenScale, float wrapWidth,
           bool wrap, float lineSpacing, bool richText) {
    Run run;
    run.size = size;
    run.pixels = RasterSize(float(size) * screenScale);
    run.unitsPerPixel = UnitsPerPixel(size, screenScale, run.pixels, run.pixelExact);
    run.primary = SizedFace::Get(font, run.pixels, style);
    if (!run.primary) return run;
    run.metrics = run.primary->metrics();

    run.items.reserve(text.size());
    TagState tags;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == '\n') {
            run.items.push_back({c, nullptr, 0, 0});
            continue;
        }
        size_t tagLength = 0;
        if (c == '<' && richText && ReadTag(text, i, tags, tagLength)) {
            i += tagLength - 1;
            continue;
        }
        if (c == '\t') c = ' ';
        if (c < 0x20 || InRange(c, 0x7F, 0x9F)) continue;
        const int pixels = tags.sizes.empty()
                               ? run.pixels
                               : std::clamp(int(std::lround(float(run.pixels) * float(tags.sizes.back()) / float(size))), 1,
                                            kMaxRasterSize);
        const FontStyle itemStyle = tags.Style(style);
        SizedFace* face = pixels == run.pixels && itemStyle == style && run.primary->Has(c)
                              ? run.primary
                              : FaceFor(font, pixels, itemStyle, c);
        if (!face) continue;
        const Item* prev = run.items.empty() ? nullptr : &run.items.back();
        const int kern = prev && prev->face == face ? face->Kerning(prev->c, c) : 0;
        Item item{c, face, face->Advance(c), kern};
        if (!tags.colours.empty()) item.tint = tags.colours.back();
        run.items.push_back(item);
    }
    JoinClusters(run.items);

    BreakLines(run, wrapWidth, wrap, lineSpacing);
    return run;
}

bool Fits(const Run& run, const Rect& r) {
    constexpr float kSlack = 0.01f;
    return run.width * run.unitsPerPixel <= r.width + kSlack && run.height * run.unitsPerPixel <= r.height + kSlack;
}

// A guess at the text laid out at `size`, from a real layout at another size: advances,
// kerning and line metrics scale nearly linearly with the pixel size, so this opens no face.
Run PredictAtSize(const Run& measured, int size, float screenScale, float wrapWidth, bool wrap, float lineSpacing) {
    Run run;
    run.size = size;
    run.pixels = RasterSize(float(size) * screenScale);
    run.unitsPerPixel = UnitsPerPixel(size, screenScale, run.pixels, run.pixelExact);
    const float f = float(run.pixels) / float(std::max(1, measured.pixels));
    auto scaled = [f](int v) { return int(std::lround(float(v) * f)); };
    run.metrics = {scaled(measured.metrics.ascent), scaled(measured.metrics.descent), scaled(measured.metrics.lineSkip)};
    run.items = measured.items;
    for (Item& it : run.items) it.advance = scaled(it.advance), it.kern = scaled(it.kern);
    BreakLines(run, wrapWidth, wrap, lineSpacing);
    return run;
}

}  // namespace

struct Text::Layout {
    struct Key {
        std::string text;
        const Font* font = nullptr;
        int fontSize = 0, minSize = 0, maxSize = 0;
        FontStyle style = FontStyle::Normal;
        TextAnchor alignment = TextAnchor::MiddleCenter;
        float lineSpacing = 0;
        bool wrap = false, bestFit = false, richText = false;
        Rect rect;
        float screenScale = 0;
        uint32_t generation = 0;
        bool operator==(const Key&) const = default;
    };
    struct Glyph {
        float x0, y0, x1, y1;  // in the rectangle's space
        const Texture* texture;
        Vec2 uv0, uv1;
        Color tint = Color::White();
    };
    std::shared_ptr<GlyphAtlas> atlas = GlyphAtlas::Acquire();
    bool valid = false;
    Key key;
    int fontSize = 0;
    // Some glyphs were still being rasterised: lay out again once any arrives.
    bool pending = false;
    uint64_t arrivals = 0;
    // What is drawn: the last complete layout. While a new one waits for glyphs the previous
    // one stays up (its pages are still there when the generation is the same), so a text
    // never shows half its glyphs.
    bool pixelExact = false;
    uint32_t glyphsGeneration = 0;
    std::vector<Glyph> glyphs;
};

Text::Text() = default;
Text::~Text() = default;

std::u32string Text::DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        const auto lead = static_cast<unsigned char>(s[i]);
        int len = 0;
        char32_t c = 0;
        if (lead < 0x80) len = 1, c = lead;
        else if ((lead >> 5) == 0x6) len = 2, c = lead & 0x1F;
        else if ((lead >> 4) == 0xE) len = 3, c = lead & 0x0F;
        else if ((lead >> 3) == 0x1E) len = 4, c = lead & 0x07;
        if (len == 0 || i + size_t(len) > s.size()) {
            ++i;
            continue;
        }
        bool ok = true;
        for (int k = 1; k < len && ok; ++k) {
            const auto b = static_cast<unsigned char>(s[i + size_t(k)]);
            ok = (b & 0xC0) == 0x80;
            c = (c << 6) | (b & 0x3F);
        }
        static constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || c < kLeast[len] || c > 0x10FFFF || InRange(c, 0xD800, 0xDFFF)) {
            ++i;
            continue;
        }
        out.push_back(c);
        i += size_t(len);
    }
    return out;
}

Text::Layout& Text::UpdateLayout(float screenScale, bool moving) const {
    if (!layout_) layout_ = std::make_unique<Layout>();
    Layout& L = *layout_;
    L.atlas->Pump();
    const Rect r = transform().rect();
    const bool wrapping = wrap && !keepLines;
    Layout::Key key{text,        font.get(), fontSize,  resizeTextMinSize,    resizeTextMaxSize, fontStyle,
                    alignment,   lineSpacing, wrapping, resizeTextForBestFit, richText,          r,
                    screenScale, L.atlas->generation()};
    if (L.valid && key == L.key && !(L.pending && L.arrivals != L.atlas->arrivals())) {
        lastFontSize_ = L.fontSize;
        return L;
    }
    // A text whose scale is changing keeps the size its best fit found: only the screen scale
    // (or the atlas) differs, and searching again at every step of a zoom costs a frame.
    Layout::Key sameButScale = L.key;
    sameButScale.screenScale = key.screenScale;
    sameButScale.generation = key.generation;
    const bool keepFit = moving && L.valid && resizeTextForBestFit && L.fontSize > 0 && sameButScale == key;
    const int keptSize = L.fontSize;
    L.key = key;
    L.valid = true;
    L.pending = false;
    L.arrivals = L.atlas->arrivals();
    auto show = [&L](std::vector<Layout::Glyph> glyphs, bool pixelExact) {
        L.glyphs = std::move(glyphs);
        L.pixelExact = pixelExact;
        L.glyphsGeneration = L.atlas->generation();
    };
    L.fontSize = resizeTextForBestFit ? std::max(resizeTextMinSize, resizeTextMaxSize) : fontSize;
    lastFontSize_ = L.fontSize;
    if (!font || text.empty()) {
        show({}, false);
        return L;
    }

    const std::u32string codePoints = DecodeUtf8(text);
    auto layOut = [&](int size) {
        return LayOutAtSize(codePoints, *font, fontStyle, size, screenScale, r.width, wrapping, lineSpacing, richText);
    };
    Run run;
    if (keepFit) {
        run = layOut(keptSize);
    } else if (resizeTextForBestFit) {
        // The largest size that fits; the smallest allowed one when none does. The search runs
        // on sizes predicted from one real layout, then real layouts settle the last step.
        const int lo = std::max(1, std::min(resizeTextMinSize, resizeTextMaxSize));
        const int hi = std::max(1, std::max(resizeTextMinSize, resizeTextMaxSize));
        run = layOut(hi);
        if (!Fits(run, r) && run.primary && lo < hi) {
            int a = lo, b = hi - 1;
            while (a < b) {
                const int mid = a + (b - a + 1) / 2;
                if (Fits(PredictAtSize(run, mid, screenScale, r.width, wrapping, lineSpacing), r)) a = mid;
                else b = mid - 1;
            }
            Run guess = layOut(a);
            if (Fits(guess, r)) {
                for (Run up; a + 1 < hi && Fits(up = layOut(a + 1), r); ++a) guess = std::move(up);
            } else {
                while (a > lo && !Fits(guess = layOut(--a), r)) {}
            }
            run = std::move(guess);
        }
    } else {
        if (fontSize <= 0) {
            show({}, false);
            return L;
        }
        run = layOut(fontSize);
    }
    L.fontSize = run.size;
    lastFontSize_ = run.size;
    if (!run.primary) {
        show({}, false);
        return L;
    }

    // Lines go down from the block's top; each line's start and baseline fall on whole raster
    // pixels, so the glyphs keep their spacing exactly.
    const float k = run.unitsPerPixel;
    const int anchor = int(alignment);
    const int column = anchor % 3, row = anchor / 3;
    const float blockHeight = run.height * k;
    const float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + blockHeight) / 2 : r.y + blockHeight;
    const float available = r.width / k;
    const FaceMetrics& fm = run.primary->metrics();
    GlyphAtlas& atlas = *L.atlas;
    std::vector<Layout::Glyph> glyphs;
    for (size_t n = 0; n < run.lines.size(); ++n) {
        const Line& line = run.lines[n];
        const float baseline = std::round(float(fm.ascent) + float(n) * float(fm.lineSkip) * lineSpacing);
        const float x = column == 0 ? 0 : column == 1 ? std::round((available - float(line.width)) / 2)
                                                      : std::round(available - float(line.width));
        int pen = 0;
        for (size_t i = line.begin; i < line.end; ++i) {
            const Item& it = run.items[i];
            if (i != line.begin) pen += it.kern;
            const GlyphImage image = atlas.Get(*it.face, it.c);
            L.pending |= image.pending;
            if (image.texture) {
                Layout::Glyph g;
                g.x0 = r.x + (x + float(pen + image.left)) * k;
                g.x1 = g.x0 + float(image.width) * k;
                g.y1 = top - (baseline - float(image.top)) * k;
                g.y0 = g.y1 - float(image.height) * k;
                g.texture = image.texture;
                g.uv0 = image.uv0;
                g.uv1 = image.uv1;
                g.tint = it.tint;
                glyphs.push_back(g);
            }
            pen += it.advance;
        }
    }
    if (!L.pending) {
        show(std::move(glyphs), run.pixelExact);
    } else if (L.glyphsGeneration != atlas.generation()) {
        show({}, false);
    }
    return L;
}

void Text::Emit(DrawList& list) const {
    const Affine m = transform().WorldMatrix();
    const float scale = ScreenScale(m, list.canvas);
    const bool moving = lastScreenScale_ > 0 && std::abs(scale - lastScreenScale_) > 1e-4f * scale;
    lastScreenScale_ = scale;
    const Layout& L = UpdateLayout(moving ? MovingScale(scale) : scale, moving);
    if (L.glyphs.empty()) return;

    // Whole-pixel placement: move the block so its first glyph starts on a screen pixel; the
    // rest follow, being whole pixels apart. Only for upright text drawn pixel for pixel.
    Vec2 shift{0, 0};
    if (L.pixelExact && list.canvas) {
        const Layout::Glyph& first = L.glyphs.front();
        const Vec2 corner{first.x0, first.y1};
        const Vec2 p = list.canvas->WorldToScreen(m.Apply(corner));
        const Vec2 ex = list.canvas->WorldToScreen(m.Apply(corner + Vec2{1, 0})) - p;
        const Vec2 ey = list.canvas->WorldToScreen(m.Apply(corner + Vec2{0, 1})) - p;
        if (std::abs(ex.y) <= 1e-3f * std::abs(ex.x) && std::abs(ey.x) <= 1e-3f * std::abs(ey.y)) {
            const Vec2 snapped{std::round(p.x), std::round(p.y)};
            shift = list.canvas->ScreenToWorld(snapped) - list.canvas->ScreenToWorld(p);
        }
    }
    for (const Layout::Glyph& g : L.glyphs) {
        const Vec2 corners[4] = {m.Apply({g.x0, g.y0}) + shift, m.Apply({g.x0, g.y1}) + shift,
                                 m.Apply({g.x1, g.y1}) + shift, m.Apply({g.x1, g.y0}) + shift};
        const Vec2 uvs[4] = {{g.uv0.x, g.uv1.y}, {g.uv0.x, g.uv0.y}, {g.uv1.x, g.uv0.y}, {g.uv1.x, g.uv1.y}};
        list.Add(g.texture, corners, uvs, color * g.tint);
    }
}

float Text::MeasureLineWidth(std::string_view line, int size) const {
    if (!font || size <= 0) return 0;
    const Canvas* canvas = object() ? object()->GetComponentInParent<Canvas>() : nullptr;
    const float scale = object() ? ScreenScale(transform().WorldMatrix(), canvas) : 1;
    const Run run = LayOutAtSize(DecodeUtf8(line), *font, fontStyle, size, scale, 0, false, lineSpacing, richText);
    return run.width * run.unitsPerPixel;
}

bool Text::FitsUnwrapped(std::string_view lines, int size) const {
    if (!font || size <= 0) return false;
    const Canvas* canvas = object() ? object()->GetComponentInParent<Canvas>() : nullptr;
    const float scale = object() ? ScreenScale(transform().WorldMatrix(), canvas) : 1;
    const Run run = LayOutAtSize(DecodeUtf8(lines), *font, fontStyle, size, scale, 0, false, lineSpacing, richText);
    return run.primary && Fits(run, transform().rect());
}

bool Text::GetCharacterAdvance(char32_t c, int size, float& advance) const {
    if (!font || size <= 0) return false;
    const Canvas* canvas = object() ? object()->GetComponentInParent<Canvas>() : nullptr;
    const float scale = object() ? ScreenScale(transform().WorldMatrix(), canvas) : 1;
    const int pixels = RasterSize(float(size) * scale);
    bool exact = false;
    const float k = UnitsPerPixel(size, scale, pixels, exact);
    float px = 0;
    if (!font->GetCharacterAdvance(c, pixels, fontStyle, px)) return false;
    advance = px * k;
    return true;
}

float Text::preferredWidth() const {
    const int size = resizeTextForBestFit ? std::max(resizeTextMinSize, resizeTextMaxSize) : fontSize;
    if (!font || text.empty() || size <= 0) return 0;
    // Advances as drawing measures them, line by line; a line's trailing spaces take no room.
    float widest = 0, pen = 0, inked = 0;
    for (char32_t c : DecodeUtf8(text)) {
        if (c == '\n') {
            widest = std::max(widest, inked);
            pen = inked = 0;
            continue;
        }
        if (c == '\t') c = ' ';
        float advance = 0;
        if (c < 0x20 || !GetCharacterAdvance(c, size, advance)) continue;
        pen += advance;
        if (!IsSpace(c)) inked = pen;
    }
    return std::max(widest, inked);
}

}  // namespace engine
