#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

#include "../../TestScenes.h"
#include "engine/core/Log.h"
#include "engine/render/Font.h"
#include "engine/render/GlyphCache.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

struct Box {
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    float width() const { return maxX - minX; }
    float height() const { return maxY - minY; }
    float centreX() const { return (minX + maxX) / 2; }
    float centreY() const { return (minY + maxY) / 2; }
};

// Screen-space quads (y grows downwards).
Box Bounds(const std::vector<DrawList::Quad>& quads) {
    Box b;
    for (const auto& q : quads)
        for (const Vec2& c : q.corners) {
            b.minX = std::min(b.minX, c.x), b.maxX = std::max(b.maxX, c.x);
            b.minY = std::min(b.minY, c.y), b.maxY = std::max(b.maxY, c.y);
        }
    return b;
}

std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6)), s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xE0 | (c >> 12)), s += char(0x80 | ((c >> 6) & 0x3F)), s += char(0x80 | (c & 0x3F));
    }
    return s;
}

// Lines of a text made of one repeated letter: every glyph of a line has the same top.
int CountLines(const std::vector<DrawList::Quad>& quads) {
    std::set<int> tops;
    for (const auto& q : quads) tops.insert(int(std::lround(q.corners[1].y)));
    return int(tops.size());
}

struct TextTest : ::testing::Test {
    Harness h;
    Object* root = nullptr;
    Canvas* canvas = nullptr;
    FontPtr latin;

    void SetUp() override {
        UseTestScenes();
        ASSERT_TRUE(h.LoadScene("TestA"));
        root = Object::Create("TextCanvas");
        root->transform.isRect = true;
        canvas = root->AddComponent<Canvas>();
        canvas->sortingOrder = 10;
        canvas->UpdateLayout();
        latin = Font::Load("Fonts/NotoSans-Regular");
        ASSERT_TRUE(latin);
    }

    // A font file or descriptor written for this test only (fonts are cached by path for the
    // whole run, so each harness gets paths of its own): "Fonts/<name>-<harness folder>".
    std::string FixturePath(const std::string& name) {
        const std::string dir = h.dataDir() + "/assets";
        std::filesystem::create_directories(dir + "/Fonts");
        Assets::AddSearchRoot(dir);
        return "Fonts/" + name + "-" + std::filesystem::path(h.dataDir()).filename().string();
    }
    FontPtr FixtureFont(const std::string& name, const std::string& json) {
        const std::string path = FixturePath(name);
        std::ofstream(h.dataDir() + "/assets/" + path + ".font.json") << json;
        return Font::Load(path);
    }

    float Advance(char32_t c, int size, FontPtr font = nullptr) {
        float a = 0;
        EXPECT_TRUE(Make("", {100, 100}, font)->GetCharacterAdvance(c, size, a));
        return a;
    }

    // A text of `size` units, centred on the screen.
    Text* Make(const std::string& s, Vec2 size = {400, 200}, FontPtr font = nullptr, Object* parent = nullptr) {
        Object* o = Object::Create("Text", parent ? parent : root);
        o->transform.isRect = true;
        o->transform.sizeDelta = size;
        auto* t = o->AddComponent<Text>();
        t->font = font ? font : latin;
        t->text = s;
        return t;
    }

    std::vector<DrawList::Quad> Draw(const Text* t) {
        DrawList list;
        list.canvas = canvas;
        t->Emit(list);
        return list.quads;
    }

    Box RectOnScreen(const Text* t) {
        Vec3 c[4];
        t->transform().GetWorldCorners(c);
        std::vector<DrawList::Quad> q(1);
        for (int i = 0; i < 4; ++i) q[0].corners[i] = canvas->WorldToScreen(c[i].xy());
        return Bounds(q);
    }
};

TEST(TextDecode, Utf8DecodingKeepsWellFormedCharactersAndDropsTheRest) {
    const struct {
        const char* in;
        std::u32string out;
    } cases[] = {
        {"abc", U"abc"},
        {"\xC3\xA9\xD7\xA9\xE4\xB8\xAD\xF0\x9F\x8D\xB0", U"\u00E9\u05E9\u4E2D\U0001F370"},
        {"a\xFF" "b", U"ab"},              // stray byte
        {"a\xC0\xAF" "b", U"ab"},          // overlong '/'
        {"a\xED\xA0\x80" "b", U"ab"},      // surrogate
        {"ab\xE4\xB8", U"ab"},             // cut short at the end
        {"\xE4" "a", U"a"},                // lead byte followed by a plain one
    };
    for (const auto& c : cases) EXPECT_EQ(Text::DecodeUtf8(c.in), c.out) << c.in;
}

TEST_F(TextTest, GlyphsComeOutInStringOrderWhateverTheScript) {
    const struct {
        const char* font;
        const char* text;
    } cases[] = {
        {"Fonts/NotoSans-Regular", "abc"},
        {"Fonts/NotoSans-Regular", "\xD0\x9F\xD1\x80\xD0\xB8"},                          // Cyrillic
        {"Fonts/NotoSansHebrew-Regular", "\xD7\x9D\xD7\x95\xD7\x9C\xD7\xA9"},            // a Hebrew word, already in visual order
        {"Fonts/NotoSansArabic-Regular", "\xEF\xBA\x8E\xEF\xBA\x92\xEF\xBA\xA3\xEF\xBA\xAE"},  // presentation forms, visual order
        {"Fonts/NotoSansCJKSC-Regular", "\xE4\xBD\xA0\xE5\xA5\xBD\xE5\x90\x97"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FontPtr font = Font::Load(c.font);
        ASSERT_TRUE(font);
        const std::u32string cps = Text::DecodeUtf8(c.text);
        const auto quads = Draw(Make(c.text, {400, 200}, font));
        ASSERT_EQ(quads.size(), cps.size());
        for (size_t i = 0; i < cps.size(); ++i) {
            // Each quad shows the picture of the code point at the same place in the string.
            const std::string utf8 = Utf8(cps[i]);
            const auto alone = Draw(Make(utf8, {400, 200}, font));
            ASSERT_EQ(alone.size(), 1u);
            EXPECT_EQ(quads[i].uvs[1], alone[0].uvs[1]) << "glyph " << i;
            EXPECT_EQ(quads[i].texture, quads[0].texture) << "one texture for the whole text";
            if (i > 0) {
                EXPECT_GT(quads[i].corners[0].x, quads[i - 1].corners[0].x) << "glyph " << i;
            }
        }
    }
}

TEST_F(TextTest, LineBreaksAndWrappingMakeLinesThatStayInsideTheRectangle) {
    FontPtr cjk = Font::Load("Fonts/NotoSansCJKSC-Regular");
    ASSERT_TRUE(cjk);
    const float x = Advance(U'x', 30), ideograph = Advance(U'\u4E2D', 30, cjk);
    const struct {
        const char* text;
        float width;
        bool wrap;
        int lines;
    } cases[] = {
        {"xxx xxx xxx", 400, true, 1},
        {"xxx\nxxx\n\nxxx", 400, true, 3},  // the empty line draws nothing
        {"xxx xxx xxx xxx", 4.5f * x, true, 4},
        {"xxx xxx xxx xxx", 4.5f * x, false, 1},
        {"xxxxxxxxxxxxxxxxxxxx", 5.5f * x, true, 4},  // a word wider than the line is broken
        {"\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD\xE4\xB8\xAD", 2.5f * ideograph, true, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Text* t = Make(c.text, {c.width, 600}, c.text[0] == 'x' ? latin : cjk);
        t->fontSize = 30;
        t->wrap = c.wrap;
        const auto quads = Draw(t);
        EXPECT_EQ(CountLines(quads), c.lines);
        if (c.wrap) {
            const Box rect = RectOnScreen(t), ink = Bounds(quads);
            EXPECT_GE(ink.minX, rect.minX - 1);
            EXPECT_LE(ink.maxX, rect.maxX + 1);
        }
    }
}

// The preferred width is the unwrapped widest line, whatever the rectangle, at the font size
// (the largest size with best fit), in the rectangle's units under any scale.
TEST_F(TextTest, ThePreferredWidthIsTheWidestLineUnwrapped) {
    const float x = Advance(U'x', 30), space = Advance(U' ', 30);
    const struct {
        const char* text;
        float rectWidth;
        bool bestFit;
        float want;
    } cases[] = {
        {"xxxx", 400, false, 4 * x},
        {"xxxx xxxx", 40, false, 8 * x + space},  // wrapping does not narrow it
        {"xx\nxxxxx\nx", 400, false, 5 * x},
        {"xxxx   ", 400, false, 4 * x},  // trailing spaces left out
        {"xxxx", 10, true, 4 * Advance(U'x', 60)},
        {"", 400, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Text* t = Make(c.text, {c.rectWidth, 100});
        t->fontSize = 30;
        t->resizeTextForBestFit = c.bestFit;
        t->resizeTextMinSize = 10;
        t->resizeTextMaxSize = 60;
        EXPECT_NEAR(t->preferredWidth(), c.want, 0.05f * c.want + 0.5f);
    }
    Text* scaled = Make("xxxx");
    scaled->fontSize = 30;
    scaled->transform().localScale = {2, 2, 1};
    EXPECT_NEAR(scaled->preferredWidth(), 4 * x, 0.1f * x) << "in its own units, not the screen's";
}

TEST_F(TextTest, AlignmentPlacesTheBlockInTheRectangle) {
    Box rect;
    std::vector<Box> boxes;
    for (int a = 0; a < 9; ++a) {
        Text* t = Make("Cupcake", {400, 300});
        t->alignment = TextAnchor(a);
        boxes.push_back(Bounds(Draw(t)));
        rect = RectOnScreen(t);
    }
    const float slack = 8;  // side bearings and the space above capitals
    for (int a = 0; a < 9; ++a) {
        SCOPED_TRACE(a);
        const Box& b = boxes[size_t(a)];
        const int column = a % 3, row = a / 3;
        const float x[3] = {b.minX - rect.minX, b.centreX() - rect.centreX(), b.maxX - rect.maxX};
        EXPECT_NEAR(x[column], 0, column == 1 ? 1.5f : slack);
        // Rows: the line box's ascent and descent leave room above and below the letters.
        const float y[3] = {b.minY - rect.minY, b.centreY() - rect.centreY(), b.maxY - rect.maxY};
        EXPECT_NEAR(y[row], 0, 20);
        if (row > 0) {
            EXPECT_GT(b.minY, boxes[size_t(a - 3)].minY + 50) << "lower rows sit lower";
        }
    }
}

TEST_F(TextTest, BestFitShrinksALongTextAndKeepsAShortOneAtTheLargestSize) {
    auto fit = [&](const std::string& s, Vec2 size, int min, int max) {
        Text* t = Make(s, size);
        t->resizeTextForBestFit = true;
        t->resizeTextMinSize = min;
        t->resizeTextMaxSize = max;
        const auto quads = Draw(t);
        return std::make_pair(t, quads);
    };
    const std::string longText = "Mix the flour with the sugar, then add the eggs and the milk and stir well";
    auto [shrunk, shrunkQuads] = fit(longText, {300, 120}, 10, 60);
    EXPECT_GT(shrunk->lastFontSize(), 10);
    EXPECT_LT(shrunk->lastFontSize(), 60);
    const Box rect = RectOnScreen(shrunk), ink = Bounds(shrunkQuads);
    EXPECT_GE(ink.minY, rect.minY - 1);
    EXPECT_LE(ink.maxY, rect.maxY + 1);
    EXPECT_LE(ink.maxX, rect.maxX + 1);
    EXPECT_GT(CountLines(shrunkQuads), 1) << "it wraps while it shrinks";

    // One size larger would not have fitted.
    Text* larger = Make(longText, {300, 120});
    larger->fontSize = shrunk->lastFontSize() + 1;
    const Box big = Bounds(Draw(larger));
    EXPECT_TRUE(big.height() > rect.height() - 12 || big.width() > rect.width()) << big.height();

    EXPECT_EQ(fit("Hi", {300, 120}, 10, 60).first->lastFontSize(), 60);
    EXPECT_EQ(fit(longText, {40, 20}, 14, 60).first->lastFontSize(), 14) << "never below the smallest size";
    Text* plain = Make("Hi");
    plain->fontSize = 33;
    Draw(plain);
    EXPECT_EQ(plain->lastFontSize(), 33);
}

TEST_F(TextTest, StylesDrawWithTheirOwnFacesOrSynthesisedOnes) {
    auto width = [&](FontPtr font, FontStyle style) {
        Text* t = Make("Hello cupcake", {800, 200}, font);
        t->fontStyle = style;
        return Bounds(Draw(t)).width();
    };
    FontPtr ownFaces = latin;  // has a bold face of its own
    FontPtr regularOnly =
        FixtureFont("RegularOnly", R"({"file": "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"})");
    ASSERT_TRUE(regularOnly);
    for (FontPtr f : {ownFaces, regularOnly}) {
        SCOPED_TRACE(f->path());
        EXPECT_GT(width(f, FontStyle::Bold), width(f, FontStyle::Normal) + 4);
        EXPECT_GT(width(f, FontStyle::BoldAndItalic), width(f, FontStyle::Normal) + 4);
    }
    EXPECT_GT(width(regularOnly, FontStyle::Bold), width(ownFaces, FontStyle::Normal) + 4) << "thickened by the rasteriser";
    Text* normal = Make("l", {100, 100});
    Text* italic = Make("l", {100, 100});
    italic->fontStyle = FontStyle::Italic;
    const auto n = Draw(normal), i = Draw(italic);
    ASSERT_EQ(n.size(), 1u);
    ASSERT_EQ(i.size(), 1u);
    EXPECT_GT(i[0].corners[2].x - i[0].corners[0].x, n[0].corners[2].x - n[0].corners[0].x) << "a slanted l is wider";
}

TEST_F(TextTest, MissingGlyphsComeFromTheFallbackChainOrAreLeftOut) {
    // Noto Sans has no Hebrew, Arabic, Thai or ideographs: the chain has each; no font has a
    // private-use character.
    EXPECT_FALSE(latin->HasCharacter(U'\u05E9'));
    EXPECT_EQ(Draw(Make("a\xD7\xA9" "b")).size(), 3u);
    EXPECT_EQ(Draw(Make("a\xE4\xB8\xAD" "b")).size(), 3u);
    EXPECT_EQ(Draw(Make("a\xD8\xB4\xE0\xB8\x81" "b")).size(), 4u);
    EXPECT_EQ(Draw(Make("a\xEE\x80\x80" "b")).size(), 2u);
    float advance = 0;
    EXPECT_TRUE(Make("x")->GetCharacterAdvance(U'\u05E9', 40, advance));
    EXPECT_GT(advance, 10);
    EXPECT_TRUE(Make("x")->GetCharacterAdvance(U'\u4E2D', 40, advance));
    EXPECT_FALSE(Make("x")->GetCharacterAdvance(U'\uE000', 40, advance));
    // A bold-weight font's fallbacks draw bold: Arabic under a bold heading is bold too.
    const FontPtr bold = Font::Load("Fonts/NotoSans-Bold");
    ASSERT_TRUE(bold && bold->boldWeight() && !latin->boldWeight());
    const std::string arabic = "\xD8\xB4\xD9\x83\xD8\xB1\xD8\xA7";
    EXPECT_GT(Make(arabic, {400, 200}, bold)->MeasureLineWidth(arabic, 40), Make(arabic)->MeasureLineWidth(arabic, 40));
    EXPECT_TRUE(Draw(Make(" \n  ")).empty());
}

TEST_F(TextTest, MissingFontsAreLoggedAndDrawNothing) {
    Log::Clear();
    EXPECT_FALSE(Font::Load("Fonts/NoSuchFont"));
    EXPECT_TRUE(Log::Contains("No font at path[Fonts/NoSuchFont]"));
    Text* t = Make("Hello");
    t->font = Font::Load("Fonts/NoSuchFont");
    EXPECT_TRUE(Draw(t).empty());
    EXPECT_FALSE(FixtureFont("Gone", R"({"file": "/no/such/font.ttf"})"));
    EXPECT_TRUE(Log::Contains("/no/such/font.ttf"));

    // Alternatives: the first installed file is used; a missing style face is made up.
    FontPtr either = FixtureFont("Either", R"({"file": ["/no/such/font.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"],
                                               "bold": "missing.ttf"})");
    ASSERT_TRUE(either);
    EXPECT_EQ(either->file(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    EXPECT_TRUE(Log::Contains("bold face of [" + either->path() + "] is not installed"));

    // A font file under the assets.
    const std::string direct = FixturePath("Direct");
    std::filesystem::create_symlink("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                    h.dataDir() + "/assets/" + direct + ".ttf");
    FontPtr font = Font::Load(direct);
    ASSERT_TRUE(font);
    EXPECT_EQ(Draw(Make("Hi", {200, 100}, font)).size(), 2u);
    EXPECT_EQ(Font::Load(direct), font) << "loaded once";
}

// A window popping in scales its texts every frame: they must not rasterise a new size each time.
TEST_F(TextTest, AGrowingTextRasterisesAFewSizesThenItsOwnOnceStill) {
    Object* panel = Object::Create("Panel", root);
    panel->transform.isRect = true;
    panel->transform.sizeDelta = {400, 200};
    Text* t = Make("Rate us", {400, 200}, nullptr, panel);
    t->fontSize = 40;
    std::shared_ptr<GlyphAtlas> atlas = GlyphAtlas::Acquire();
    panel->transform.localScale = {0.05f, 0.05f, 1};
    h.Frames(1);
    const int faces = SizedFace::openCount();
    for (int frame = 1; frame <= 30; ++frame) {
        const float k = 0.05f + 0.75f * float(frame) / 30.f;  // to 0.8, between two octaves
        panel->transform.localScale = {k, k, 1};
        h.Frames(1);
    }
    const int whileGrowing = SizedFace::openCount() - faces;
    EXPECT_LE(whileGrowing, 2 * 6) << "a face (and its fallback) per octave, not one per frame";
    const int glyphs = atlas->glyphCount();
    h.Frames(2);
    EXPECT_GT(atlas->glyphCount(), glyphs) << "at rest it is drawn at its own size again";
    const int rest = atlas->glyphCount();
    h.Frames(3);
    EXPECT_EQ(atlas->glyphCount(), rest);
}

TEST_F(TextTest, GlyphsAreRasterisedOnceAndAtTheSizeTheyHaveOnScreen) {
    std::shared_ptr<GlyphAtlas> atlas = GlyphAtlas::Acquire();
    Draw(Make("Sprinkles"));
    const int glyphs = atlas->glyphCount();
    const int faces = SizedFace::openCount();
    EXPECT_GT(glyphs, 0);
    Draw(Make("Sprinkles"));
    h.Frames(3);
    EXPECT_EQ(atlas->glyphCount(), glyphs);
    EXPECT_EQ(SizedFace::openCount(), faces);
    Draw(Make("Sprinkles!"));
    EXPECT_EQ(atlas->glyphCount(), glyphs + 1);

    // A canvas drawn at half size: 80 units are 40 pixels, drawn texel for texel on whole pixels.
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ConstantPixelSize;
    scaler->scaleFactor = 0.5f;
    canvas->UpdateLayout();
    Text* half = Make("Sprinkles", {800, 200});
    half->fontSize = 80;
    const auto quads = Draw(half);
    EXPECT_EQ(atlas->glyphCount(), glyphs + 1) << "the same pixels as 40 units at full size";
    ASSERT_FALSE(quads.empty());
    for (const auto& q : quads) {
        const float texels = (q.uvs[0].y - q.uvs[1].y) * GlyphAtlas::kPageSize;
        EXPECT_FLOAT_EQ(q.corners[0].y - q.corners[1].y, texels);
        EXPECT_FLOAT_EQ(q.corners[1].x, std::round(q.corners[1].x));
        EXPECT_FLOAT_EQ(q.corners[1].y, std::round(q.corners[1].y));
    }
}

// Best fit searches on predicted sizes: it must land where trying every size would.
TEST_F(TextTest, BestFitFindsTheSizeThatTryingEverySizeFinds) {
    FontPtr cjk = Font::Load("Fonts/NotoSansCJKSC-Regular");
    ASSERT_TRUE(cjk);
    auto bestFit = [&](const char* s, Vec2 size, FontPtr font, bool wrap, float spacing, int min, int max) {
        Text* t = Make(s, size, font);
        t->wrap = wrap;
        t->lineSpacing = spacing;
        t->resizeTextForBestFit = true;
        t->resizeTextMinSize = min;
        t->resizeTextMaxSize = max;
        Draw(t);
        t->object()->SetActive(false);
        return t->lastFontSize();
    };
    const struct {
        const char* text;
        Vec2 size;
        bool cjk, wrap;
        float spacing;
        int min, max;
    } cases[] = {
        {"Mix the flour with the sugar, then add the eggs and the milk", {300, 120}, false, true, 1, 10, 60},
        {"Rate us on the store", {200, 60}, false, false, 1, 8, 50},
        {"Ask a grown-up\nfor help\nwith the oven", {400, 200}, false, true, 1.5f, 10, 80},
        {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", {260, 260}, false, true, 1, 10, 70},
        {"\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE8\x9B\x8B\xE7\xB3\x95\xE5\xBE\x88\xE5\xA5\xBD\xE5\x90\x83", {250, 150}, true, true, 1, 10, 70},
        {"Hi", {300, 120}, false, true, 1, 10, 60},
        {"Mix the flour with the sugar", {40, 20}, false, true, 1, 14, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FontPtr font = c.cjk ? cjk : latin;
        // A range of two sizes answers whether its larger one fits.
        int expected = c.min;
        for (int k = c.max; k > c.min; --k)
            if (bestFit(c.text, c.size, font, c.wrap, c.spacing, k - 1, k) == k) {
                expected = k;
                break;
            }
        EXPECT_EQ(bestFit(c.text, c.size, font, c.wrap, c.spacing, c.min, c.max), expected);
    }

    // A face (and the fallback's) is opened per size laid out: a handful, not one per search step.
    FontPtr italic = FixtureFont("ItalicFit", R"({"file": "/usr/share/fonts/truetype/noto/NotoSans-Italic.ttf"})");
    ASSERT_TRUE(italic);
    const int faces = SizedFace::openCount();
    bestFit("Wash your hands before you start baking", {333, 111}, italic, true, 1, 11, 99);
    EXPECT_LE(SizedFace::openCount() - faces, 2 * 4);
}

// Without waiting, new glyphs come from the worker: a few per frame are drawn on the frame
// thread, the text shows up complete once the rest arrive, and a changed text keeps showing
// the old one meanwhile.
TEST_F(TextTest, GlyphsFromTheWorkerArriveAndCompleteTheText) {
    struct WaitingOff {
        WaitingOff() { GlyphAtlas::SetWaitForGlyphs(false); }
        ~WaitingOff() { GlyphAtlas::SetWaitForGlyphs(true); }
    } waitingOff;
    std::shared_ptr<GlyphAtlas> atlas = GlyphAtlas::Acquire();
    FontPtr cjk = Font::Load("Fonts/NotoSansCJKSC-Regular");
    ASSERT_TRUE(cjk);
    auto ideographs = [](char32_t first, int n) {
        std::string s;
        for (char32_t c = first; c < first + char32_t(n); ++c) s += Utf8(c);
        return s;
    };
    Text* t = Make(ideographs(0x5000, 60), {4000, 400}, cjk);
    t->fontSize = 37;

    int64_t before = atlas->rasterisedHere();
    h.Frames(1);
    EXPECT_TRUE(Draw(t).empty()) << "nothing until every glyph is there";
    EXPECT_LE(atlas->rasterisedHere() - before, GlyphAtlas::kFrameRasterBudget);
    EXPECT_GT(atlas->pendingCount(), 0);
    size_t drawn = 0;
    for (int frame = 0; frame < 600 && drawn == 0; ++frame) {
        atlas->FinishPending();  // pending glyphs are still copied in a budget at a time
        h.Frames(1);
        drawn = Draw(t).size();
    }
    EXPECT_EQ(drawn, 60u);
    EXPECT_EQ(atlas->pendingCount(), 0);

    // Drawn again, it is the same; changed, the old text stays until the new one is complete.
    const auto complete = Draw(t);
    t->text = ideographs(0x5100, 30);
    before = atlas->rasterisedHere();
    h.Frames(1);
    const auto meanwhile = Draw(t);
    EXPECT_LE(atlas->rasterisedHere() - before, GlyphAtlas::kFrameRasterBudget);
    ASSERT_EQ(meanwhile.size(), complete.size());
    EXPECT_EQ(meanwhile.front().uvs[1], complete.front().uvs[1]);
    atlas->FinishPending();
    size_t changed = meanwhile.size();
    for (int frame = 0; frame < 600 && changed != 30; ++frame) {
        h.Frames(1);
        changed = Draw(t).size();
        EXPECT_TRUE(changed == 60 || changed == 30) << "never half a text";
    }
    EXPECT_EQ(changed, 30u);
}

TEST_F(TextTest, AFullAtlasStartsOverAndKeepsDrawing) {
    std::shared_ptr<GlyphAtlas> atlas = GlyphAtlas::Acquire();
    FontPtr cjk = Font::Load("Fonts/NotoSansCJKSC-Regular");
    ASSERT_TRUE(cjk);
    // Large ideographs: a page holds a few dozen, so this needs more than all the pages.
    std::string many;
    for (char32_t c = 0x4E00; c < 0x4E00 + 200; ++c) many += Utf8(c);
    const uint32_t before = atlas->generation();
    Text* t = Make(many, {4000, 4000}, cjk);
    t->fontSize = 200;
    const auto quads = Draw(t);
    EXPECT_GT(atlas->generation(), before);
    EXPECT_LE(atlas->pageCount(), GlyphAtlas::kMaxPages);
    EXPECT_EQ(quads.size(), 200u) << "the glyphs drawn before starting over still show this frame";
    h.Frames(2);
    Text* small = Make("Cupcake");
    EXPECT_EQ(Draw(small).size(), 7u);
}

TEST_F(TextTest, ScreenshotOfSamples) {
    // Not a check of the pixels: a picture to look at, at $CUPCAKE_TEXT_SCREENSHOT. Laid out
    // in the game's reference space, which this screen shows at half size.
    auto* scaler = root->AddComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = 1;
    canvas->UpdateLayout();
    Object* background = Object::Create("Background", root);
    background->transform.isRect = true;
    background->transform.anchorMin = {0, 0};
    background->transform.anchorMax = {1, 1};
    background->transform.sizeDelta = {0, 0};
    Image* paper = background->AddComponent<Image>();
    paper->color = {1, 0.97f, 0.92f, 1};
    paper->plainRect = true;
    const struct {
        const char* font;
        const char* text;
        FontStyle style;
        int size;  // 0: best fit
    } samples[] = {
        {"Fonts/NotoSans-Regular", "Bake a cupcake! AV To", FontStyle::Normal, 60},
        {"Fonts/NotoSans-Regular", "Bold frosting", FontStyle::Bold, 60},
        {"Fonts/NotoSans-Regular", "Italic sprinkles", FontStyle::Italic, 60},
        {"Fonts/NotoSansHebrew-Regular", "\xD7\x94\xD7\xA4\xD7\x95\xD7\x90\xD7\xA7 \xD7\x9D\xD7\x95\xD7\x9C\xD7\xA9", FontStyle::Normal, 60},
        {"Fonts/NotoSansArabic-Regular", "\xEF\xBA\x8E\xEF\xBA\x92\xEF\xBA\xA3\xEF\xBA\xAE\xEF\xBB\xA3", FontStyle::Normal, 60},
        {"Fonts/NotoSans-Regular", "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82, \xD0\xBA\xD0\xB5\xD0\xBA\xD1\x81!", FontStyle::Normal, 60},
        {"Fonts/NotoSansThai-Regular", "\xE0\xB8\xAA\xE0\xB8\xA7\xE0\xB8\xB1\xE0\xB8\xAA\xE0\xB8\x94\xE0\xB8\xB5", FontStyle::Normal, 60},
        {"Fonts/NotoSansCJKSC-Regular", "\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE8\x9B\x8B\xE7\xB3\x95", FontStyle::Normal, 60},
        {"Fonts/NotoSansCJKJP-Regular", "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF", FontStyle::Bold, 60},
        {"Fonts/NotoSans-Regular", "Best fit: this long sentence shrinks until it fits in its little box", FontStyle::Normal, 0},
    };
    float y = 900;
    for (const auto& s : samples) {
        FontPtr font = Font::Load(s.font);
        ASSERT_TRUE(font) << s.font;
        Text* t = Make(s.text, {840, s.size ? 120.f : 180.f}, font);
        t->transform().anchoredPosition = {0, y};
        t->fontStyle = s.style;
        t->color = {0.35f, 0.18f, 0.3f, 1};
        if (s.size) t->fontSize = s.size;
        t->resizeTextForBestFit = s.size == 0;
        t->resizeTextMaxSize = 120;
        EXPECT_FALSE(Draw(t).empty()) << s.text;
        y -= s.size ? 140 : 200;
    }
    Text* wrapped = Make("Wrapped and centred: line one\nline two is here", {840, 240});
    wrapped->transform().anchoredPosition = {0, y - 40};
    wrapped->fontSize = 52;
    wrapped->color = {0.1f, 0.4f, 0.6f, 1};
    Text* tilted = Make("Tilted icing", {600, 120});
    tilted->transform().anchoredPosition = {0, y - 300};
    tilted->transform().localRotation = 12;
    tilted->fontSize = 64;
    tilted->color = {0.8f, 0.3f, 0.4f, 1};
    h.Frames(1);
    const char* env = std::getenv("CUPCAKE_TEXT_SCREENSHOT");
    EXPECT_TRUE(h.Screenshot(env ? env : h.dataDir() + "/text.png"));
}

}  // namespace

TEST_F(TextTest, RichTextTagsStyleWhatTheyCoverAndUnknownTagsAreDrawn) {
    // Widths of one glyph in each style, against the plain one.
    auto widthOf = [&](const std::string& s) { return Bounds(Draw(Make(s))).width(); };
    const float plain = widthOf("WWW");
    EXPECT_GT(widthOf("<b>WWW</b>"), plain);
    EXPECT_FLOAT_EQ(widthOf("<b>WWW</b>"), widthOf("<b>WWW"));       // never closed: to the end
    EXPECT_FLOAT_EQ(widthOf("W</b>WW"), plain);                       // closing with nothing open
    EXPECT_NEAR(widthOf("<size=80>WWW</size>"), plain * 2, plain * 0.1f);
    EXPECT_EQ(Draw(Make("<i>W</i><b>W</b>W")).size(), 3u);
    // Overlapping tags each end their own kind.
    EXPECT_FLOAT_EQ(widthOf("<b>W<i>W</b>W</i>"), widthOf("<b>W</b><b><i>W</i></b><i>W</i>"));

    const struct {
        const char* text;
        Color colour;
    } colours[] = {{"<color=#ff0000>W</color>", {1, 0, 0, 1}},
                   {"<color=#00ff0080>W</color>", {0, 1, 0, 128.f / 255}},
                   {"<color=blue>W</color>", {0, 0, 1, 1}},
                   {"<color=red><color=lime>W</color></color>", {0, 1, 0, 1}}};
    for (const auto& c : colours) {
        const auto quads = Draw(Make(c.text));
        ASSERT_EQ(quads.size(), 1u) << c.text;
        EXPECT_NEAR(quads[0].color.r, c.colour.r, 1e-3f) << c.text;
        EXPECT_NEAR(quads[0].color.g, c.colour.g, 1e-3f) << c.text;
        EXPECT_NEAR(quads[0].color.a, c.colour.a, 1e-3f) << c.text;
    }
    // Not a tag this element knows: drawn as written.
    for (const char* literal : {"<u>W</u>", "<color=#12>W", "<size=x>W", "a < b > c", "<b"})
        EXPECT_EQ(Draw(Make(literal)).size(), size_t(std::count_if(literal, literal + std::strlen(literal),
                                                                  [](char ch) { return ch != ' '; })))
            << literal;
    Text* off = Make("<b>W</b>");
    off->richText = false;
    EXPECT_EQ(Draw(off).size(), 8u);
}

TEST_F(TextTest, ThaiMarksStackOnTheirLetterAsTheFontPlacesThem) {
    FontPtr thai = Font::Load("Fonts/NotoSansThai-Regular");
    ASSERT_TRUE(thai);
    // "ที่" is tho thahan, sara ii above it and mai ek above that: the tone mark makes the ink
    // taller than "ที" alone, and the letter with its marks is one picture on one pen step.
    const std::string withTone = "\xE0\xB8\x97\xE0\xB8\xB5\xE0\xB9\x88", vowelOnly = "\xE0\xB8\x97\xE0\xB8\xB5";
    const auto toned = Draw(Make(withTone, {400, 200}, thai)), plain = Draw(Make(vowelOnly, {400, 200}, thai));
    ASSERT_EQ(toned.size(), 1u);
    ASSERT_EQ(plain.size(), 1u);
    const Box t = Bounds(toned), p = Bounds(plain);
    const float unit = RectOnScreen(Make("", {400, 200})).width() / 400;  // screen pixels per unit
    EXPECT_GT(p.minY - t.minY, 4 * unit) << "the tone mark stands above the vowel";
    EXPECT_NEAR(t.maxY, p.maxY, 1) << "same baseline";
    EXPECT_NEAR(t.minX, p.minX, 1);
    // Words of them still wrap between words, never inside a cluster.
    Text* line = Make(withTone + " " + withTone + " " + withTone, {60, 400}, thai);
    EXPECT_EQ(Draw(line).size(), 3u);
}

TEST_F(TextTest, MeasuresALineAsItLaysItOutAndKeepsGivenLines) {
    for (const char* s : {"AVAVA Ta", "Privacy policy", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D abc", "<b>Bold</b> text"}) {
        Text* t = Make(s, {2000, 200});
        t->alignment = TextAnchor::MiddleLeft;
        const auto quads = Draw(t);
        const float measured = t->MeasureLineWidth(s, t->fontSize);
        // The last glyph's right edge is within its own side bearing of the measured advance.
        const Box rect = RectOnScreen(t);
        EXPECT_NEAR(Bounds(quads).maxX - rect.minX, measured * rect.width() / 2000, 6) << s;
    }
    Text* t = Make("nnn nnn nnn nnn nnn nnn", {150, 400});
    const int wrapped = CountLines(Draw(t));
    EXPECT_GT(wrapped, 1);
    t->keepLines = true;
    EXPECT_EQ(CountLines(Draw(t)), 1);
}
