// Right-to-left reordering, Arabic joining, wrapping and tags, on the game's own texts and on
// small made-up ones where they show a rule best.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>

#include "../TestScenes.h"
#include "engine/core/JsonText.h"
#include "engine/io/Resources.h"
#include "engine/render/Font.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Bidi.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "localization/LocalizationManager.h"
#include "localization/RTLUtils.h"

using namespace MeboCore;

namespace {

std::string Rtl(const std::string& s, RTLData data = {}) { return RTLUtils::GetRTLText(s, data); }

RTLData Forced(bool rtl) {
    RTLData d;
    d.forceRTL = rtl;
    d.forceLTR = !rtl;
    return d;
}

std::u32string U32(const std::string& s) { return engine::Text::DecodeUtf8(s); }

std::string Utf8(std::u32string_view s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) out += char(c);
        else if (c < 0x800) out += char(0xC0 | (c >> 6)), out += char(0x80 | (c & 0x3F));
        else if (c < 0x10000)
            out += char(0xE0 | (c >> 12)), out += char(0x80 | ((c >> 6) & 0x3F)), out += char(0x80 | (c & 0x3F));
        else
            out += char(0xF0 | (c >> 18)), out += char(0x80 | ((c >> 12) & 0x3F)), out += char(0x80 | ((c >> 6) & 0x3F)),
                out += char(0x80 | (c & 0x3F));
    }
    return out;
}

// The game's texts of one language, framework's and game's, by key.
std::map<std::string, std::string> GameTexts(const std::string& languageKey) {
    std::map<std::string, std::string> texts;
    for (const std::string folder : {"MeboCore/Localization/", "Localization/"}) {
        std::string raw, error;
        EXPECT_TRUE(engine::Resources::LoadText(folder + languageKey, raw)) << folder << languageKey;
        engine::Json json;
        EXPECT_TRUE(engine::ParseJson(raw, json, error)) << error;
        for (const engine::Json& item : json["items"]) texts[item["key"].get<std::string>()] = item["value"].get<std::string>();
    }
    return texts;
}

// The full bidirectional algorithm's visual string of `text`, line by line, after joining.
std::string FullAlgorithm(const std::string& text) {
    const std::u32string shaped = U32(RTLUtils::ShapeArabic(text));
    std::u32string visual;
    for (size_t b = 0; b <= shaped.size();) {
        size_t e = shaped.find(U'\n', b);
        if (e == std::u32string::npos) e = shaped.size();
        visual += engine::bidi::ReorderLine(std::u32string_view(shaped).substr(b, e - b), !RTLUtils::Anchor(text));
        if (e == shaped.size()) break;
        visual += U'\n';
        b = e + 1;
    }
    return Utf8(visual);
}

// `text` without its rich-text tags, written with tildes (logical) or without (visual).
std::string WithoutTags(const std::string& text) {
    static const std::regex tag("~?</?[a-z][^<>~]*>~?");
    return std::regex_replace(text, tag, "");
}

}  // namespace

TEST(RTLUtils, ReordersRunsDigitsBracketsAndLeftToRightWords) {
    const struct {
        const char* in;
        RTLData data;
        const char* out;
    } cases[] = {
        // The game's own texts, natural base.
        {"מדיניות פרטיות", {}, "תויטרפ תוינידמ"},
        {"כל הכבוד!", {}, "!דובכה לכ"},
        {"{0} שפות", {}, "תופש {0}"},
        {"רוצים לצאת מ-{0}?", {}, "?{0}-מ תאצל םיצור"},
        {"כמה זה {0} × {1}?", {}, "?{1} × {0} הז המכ"},
        // Forced left-to-right: the Hebrew run is reversed in place.
        {"שלום", Forced(false), "םולש"},
        {"abc שלום עולם def", {}, "abc םלוע םולש def"},
        // Digits and English words keep their reading order inside the reversed line.
        {"יש 123 עוגות", {}, "תוגוע 123 שי"},
        {"יש 123 cats כאן", {}, "ןאכ 123 cats שי"},
        {"שחקו Cupcake Bakery היום", {}, "םויה Cupcake Bakery וקחש"},
        // Brackets mirror with a right-to-left base only.
        {"(שלום)", {}, "(םולש)"},
        {"א [ב] {ג} <ד>", {}, "<ד> {ג} [ב] א"},
        {"(abc)", {}, "(abc)"},
        // No letters at all: left-to-right base, unchanged.
        {"123-456 (7)", {}, "123-456 (7)"},
        {"", {}, ""},
        // Three lines in, three lines out, each reversed on its own, no break added.
        {"אחת\nשתיים\nשלוש", {}, "תחא\nםייתש\nשולש"},
        // Whole characters: points stay after their letter, a character outside the basic
        // plane stays whole.
        {"שָׁלוֹם", {}, "םוֹלשָׁ"},
        {"א 𝐀𝐁 ב", {}, "ב 𝐀𝐁 א"},
    };
    for (const auto& c : cases) EXPECT_EQ(Rtl(c.in, c.data), c.out) << c.in;
}

TEST(RTLUtils, BaseDirectionComesFromTheFirstStrongCharacter) {
    EXPECT_FALSE(RTLUtils::Anchor("123 שלום abc"));
    EXPECT_TRUE(RTLUtils::Anchor("(abc) שלום"));
    EXPECT_TRUE(RTLUtils::Anchor("12 - 34"));
    EXPECT_FALSE(RTLUtils::Anchor("  مرحبا"));
    EXPECT_EQ(RTLUtils::GetCharType(U'ש'), CharType::RTL);
    EXPECT_EQ(RTLUtils::GetCharType(U'ﻻ'), CharType::RTL);
    EXPECT_EQ(RTLUtils::GetCharType(U'ж'), CharType::LTR);
    EXPECT_EQ(RTLUtils::GetCharType(U'ท'), CharType::LTR);
    EXPECT_EQ(RTLUtils::GetCharType(U'7'), CharType::Undecided);
}

TEST(RTLUtils, AResultDoesNotDependOnTheTextsBeforeIt) {
    const char* texts[] = {"abc שלום", "שלום abc", ". שלום", "שלום .", "x", "123 (א)", "~<b>~א~</b>~"};
    std::map<std::string, std::string> alone;
    for (const char* t : texts) alone[t] = Rtl(t);
    for (const char* before : texts)
        for (const char* t : texts) {
            Rtl(before);
            EXPECT_EQ(Rtl(t), alone[t]) << "[" << t << "] after [" << before << "]";
        }
}

TEST(RTLUtils, TagsAreCarriedThroughAndPutBackAroundTheirText) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        // Crosswise: the opening tag precedes its word again after reversal.
        {"שלום ~<b>~עולם~</b>~", "<b>םלוע</b> םולש"},
        {"~<color=#ff0000>~שלום~</color>~", "<color=#ff0000>םולש</color>"},
        {"abc ~<i>~def~</i>~ שלום", "abc <i>def</i> םולש"},
        // An English word in a tag inside Hebrew.
        {"שלום ~<b>~world~</b>~ עולם", "םלוע <b>world</b> םולש"},
        // Overlapping tags keep what each covers.
        {"~<b>~א~<i>~ב~</b>~ג~</i>~", "<i>ג<b>ב</i>א</b>"},
        // A tag never closed runs to the end; a closing tag with no opening stays as written.
        {"~<b>~שלום עולם", "<b>םלוע םולש</b>"},
        {"שלום~</b>~", "</b>םולש"},
        // Left-to-right base: tags stay where they were.
        {"~<size=50>~Big~</size>~ text", "<size=50>Big</size> text"},
    };
    for (const auto& c : cases) EXPECT_EQ(Rtl(c.in), c.out) << c.in;
}

TEST(RTLUtils, AnyNumberOfDistinctTagsSurvives) {
    std::string in, expected;
    const char* words[] = {"אחת", "שתיים", "שלוש", "ארבע", "חמש", "שש", "שבע", "שמונה", "תשע", "עשר", "אחת־עשרה"};
    std::vector<std::string> visualWords;
    for (int i = 0; i < 11; ++i) {
        const std::string colour = "<color=#0000" + std::to_string(10 + i) + ">";
        in += (i ? " " : "") + std::string("~") + colour + "~" + words[i] + "~</color>~";
        std::u32string w = U32(words[i]);
        std::reverse(w.begin(), w.end());
        visualWords.push_back(colour + Utf8(w) + "</color>");
    }
    for (size_t i = visualWords.size(); i-- > 0;) expected += visualWords[i] + (i ? " " : "");
    EXPECT_EQ(Rtl(in), expected);
}

// Texts whose "~<" starts no tag the scheme can carry: every character comes out again (a
// bracket may be mirrored), none is added.
TEST(RTLUtils, MalformedTagsNeverLoseOrGarbleCharacters) {
    const char* texts[] = {"שלום ~<b",     "שלום ~<b>", "~<~ שלום",   "שלום ~<b~ עולם", "~<b>\n~ שלום",
                           "~~<<>>~~ א",  "abc ~< def", "~",         "~<1>~ א",        "א ~<b> ב ~<i>"};
    auto normalised = [](std::u32string s) {
        for (char32_t& c : s) {
            const std::u32string_view pairs = U"()<>[]{}";
            if (const size_t p = pairs.find(c); p != std::u32string_view::npos) c = pairs[p & ~size_t(1)];
        }
        std::sort(s.begin(), s.end());
        return s;
    };
    for (const char* t : texts) {
        const std::string out = Rtl(t);
        EXPECT_EQ(normalised(U32(out)), normalised(U32(t))) << t << " -> " << out;
    }
}

TEST(RTLUtils, ArabicIsJoinedLetterFormByLetterForm) {
    const struct {
        const char* in;
        std::u32string out;
    } cases[] = {
        // Initial shin, medial kaf, final ra, the tanwin on it, isolated alef (ra does not join on).
        {"شكرًا", U"\uFEB7\uFEDC\uFEAE\u064B\uFE8D"},
        // Lam-alef ligature; its filler is gone.
        {"لا", U"\uFEFB"},
        {"لا، شكرًا", U"\uFEFB\u060C \uFEB7\uFEDC\uFEAE\u064B\uFE8D"},
        // Isolated alef, initial lam, medial ain, final ba.
        {"العب", U"\uFE8D\uFEDF\uFECC\uFE90"},
        // The shadda stays on its ya: initial qaf, medial ya + shadda, medial mim, medial nun, final alef.
        {"قيّمنا", U"\uFED7\uFEF4\u0651\uFEE4\uFEE8\uFE8E"},
        // Hebrew and Latin are left alone.
        {"שלום abc", U"שלום abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(U32(RTLUtils::ShapeArabic(c.in)), c.out) << c.in;
    // Reordered after joining: the marks stay after their letter.
    EXPECT_EQ(U32(Rtl("شكرًا")), (std::u32string{0xFE8D, 0xFEAE, 0x064B, 0xFEDC, 0xFEB7}));
}

// The same as the full bidirectional algorithm (after joining) on every Hebrew and Arabic
// text of the game.
TEST(RTLUtils, GameTextsReadAsTheFullBidirectionalAlgorithmReadsThem) {
    engine::Harness h;
    UseTestScenes();
    for (const char* language : {"localizedText_he", "localizedText_ar"}) {
        for (const auto& [key, value] : GameTexts(language))
            EXPECT_EQ(Utf8(U32(Rtl(value))), FullAlgorithm(value)) << language << " " << key;
    }
}

// Where the simpler rules read mixed text otherwise than the full algorithm; none of the
// game's texts is of these kinds.
TEST(RTLUtils, KnownDifferencesFromTheFullBidirectionalAlgorithm) {
    const struct {
        const char* in;
        const char* ours;
        const char* full;
    } cases[] = {
        // Digits and a following English word make one left-to-right run here; the full
        // algorithm puts the number beside the Hebrew and the space between the two back to
        // the base direction.
        {"יש 123 cats כאן", "ןאכ 123 cats שי", "ןאכ cats 123 שי"},
        // With a left-to-right base, digits between Hebrew words split the Hebrew here; the
        // full algorithm keeps them inside one right-to-left run.
        {"abc שלום 123 עולם def", "abc םולש 123 םלוע def", "abc םלוע 123 םולש def"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Rtl(c.in), c.ours) << c.in;
        EXPECT_EQ(Utf8(engine::bidi::ReorderLine(U32(c.in), !RTLUtils::Anchor(c.in))), c.full) << c.in;
    }
}

// Numbers in any of the digits keep their reading order, and a currency, percent or degree
// sign stays on the side of the number it was written on, as the full algorithm shows it. After
// Arabic letters a number is an Arabic one, which such a sign does not cling to: there the
// sign is placed as the words around it are.
TEST(RTLUtils, NumbersKeepTheirOrderAndTheirSigns) {
    const struct {
        const char* in;
        const char* shown;  // the number as it appears in the visual string
    } cases[] = {
        // Arabic-Indic and Persian digits with their separators and the Arabic percent sign.
        {"١٢٣", "١٢٣"},
        {"۱۲۳", "۱۲۳"},
        {"٥٠٪", "٥٠٪"},
        {"abc ١٢٣ def", "١٢٣"},
        {"יש ١٢٣ עוגות", "١٢٣"},
        {"لدينا ١٢٣ كعكة", "١٢٣"},
        {"السعر ١٬٢٣٤٫٥٠", "١٬٢٣٤٫٥٠"},
        {"خصم ٥٠٪ اليوم", "٪٥٠"},
        {"تخفیف ۵۰٪", "٪۵۰"},
        {"(٣) كعكات", "(٣)"},
        // Signs after and before a number in Hebrew.
        {"מחיר: 9.99$", "9.99$"},
        {"מחיר: 5$", "5$"},
        {"הנחה של 50%!", "50%"},
        {"חום 25° בחוץ", "25°"},
        {"מחיר $9.99", "$9.99"},
        {"רק ₪5 היום", "₪5"},
        {"בין 5$ ל-7$", "7$-ל 5$"},
        {"שני סימנים 50%% כאן", "50%%"},
        {"סימן רחוק 50 % כאן", "% 50"},
        // After Arabic letters even European digits make an Arabic number.
        {"الخصم 50%", "%50"},
        {"السعر $5", "5$"},
    };
    for (const auto& c : cases) {
        const std::string visual = Rtl(c.in);
        EXPECT_NE(visual.find(c.shown), std::string::npos) << c.in << " -> " << visual;
        EXPECT_EQ(visual, FullAlgorithm(c.in)) << c.in;
    }
    // A number inside tags keeps its sign; the tags go round it.
    EXPECT_EQ(Rtl("הנחה ~<b>~50%~</b>~"), "<b>50%</b> החנה");
    EXPECT_EQ(Rtl("~<b>~١٢٣~</b>~"), "<b>١٢٣</b>");
    // Digits decide no base direction.
    EXPECT_TRUE(RTLUtils::Anchor("١٢٣ ۴۵ ٪"));
    EXPECT_EQ(RTLUtils::GetCharType(U'٣'), CharType::Undecided);
    EXPECT_EQ(RTLUtils::GetCharType(U'۳'), CharType::Undecided);
}

// A tag inside an Arabic word leaves the letters on both sides joined as they are without it,
// and sits between the same letters after joining and after reordering.
TEST(RTLUtils, ArabicJoinsAcrossTags) {
    EXPECT_EQ(U32(RTLUtils::ShapeArabic("ش~<b>~كرً~</b>~ا")), U"\uFEB7~<b>~\uFEDC\uFEAE\u064B~</b>~\uFE8D");
    EXPECT_EQ(U32(Rtl("ش~<b>~كرً~</b>~ا")), U"\uFE8D<b>\uFEAE\u064B\uFEDC</b>\uFEB7");
    const char* texts[] = {
        "ش~<b>~كرً~</b>~ا",
        "~<color=#ff0000>~مر~</color>~حبا",
        "م~<b>~~<i>~ر~</i>~~</b>~حبا",
        // A tag between a letter and its mark: the mark stays after its letter.
        "قي~<size=40>~ّمنا",
        "ש~<b>~ָׁלוֹם",
        "لا، ~<b>~شك~</b>~رًا",
        "abc م~<b>~رحبا def",
        "مر~<b>~حبا\nشك~</b>~را",
        // A tag between lam and alef goes before their ligature.
        "ل~<b>~ا",
    };
    for (const char* t : texts) {
        const std::string plain = WithoutTags(t);
        EXPECT_EQ(WithoutTags(RTLUtils::ShapeArabic(t)), RTLUtils::ShapeArabic(plain)) << t;
        EXPECT_EQ(WithoutTags(Rtl(t)), Rtl(plain)) << t;
        EXPECT_EQ(WithoutTags(Rtl(t)), FullAlgorithm(plain)) << t;
    }
    EXPECT_EQ(U32(RTLUtils::ShapeArabic("ل~<b>~ا")), U"~<b>~\uFEFB");
}

struct RTLUtilsElementTest : ::testing::Test {
    engine::Harness h;
    engine::Object* root = nullptr;
    void SetUp() override {
        UseTestScenes();
        ASSERT_TRUE(h.LoadScene("TestA"));
        root = engine::Object::Create("Canvas");
        root->transform.isRect = true;
        root->AddComponent<engine::Canvas>()->UpdateLayout();
    }
    engine::Text* Make(float width, const char* font = "Fonts/NotoSansHebrew-Regular", int size = 40) {
        engine::Object* o = engine::Object::Create("Text", root);
        o->transform.isRect = true;
        o->transform.sizeDelta = {width, 400};
        auto* t = o->AddComponent<engine::Text>();
        t->font = engine::Font::Load(font);
        t->fontSize = size;
        return t;
    }
};

TEST_F(RTLUtilsElementTest, WrapsByTheElementsOwnMeasureAtEveryWidth) {
    const std::string text = GameTexts("localizedText_he").at("rate_us_text");
    for (float width : {120.f, 250.f, 400.f, 700.f, 3000.f}) {
        engine::Text* t = Make(width);
        const std::string visual = RTLUtils::GetRTLText(text, {}, t);
        EXPECT_TRUE(t->keepLines);
        std::vector<std::string> lines;
        for (size_t b = 0;;) {
            const size_t e = visual.find('\n', b);
            lines.push_back(visual.substr(b, e == std::string::npos ? e : e - b));
            if (e == std::string::npos) break;
            b = e + 1;
        }
        std::string logical;
        for (size_t n = 0; n < lines.size(); ++n) {
            std::u32string l = U32(lines[n]);
            std::reverse(l.begin(), l.end());
            for (char32_t& c : l) c = c == '(' ? ')' : c == ')' ? '(' : c;
            const std::string line = Utf8(l);
            const bool oneWord = line.find(' ') == std::string::npos;
            EXPECT_TRUE(oneWord || t->MeasureLineWidth(lines[n], 40) <= width) << width << ": " << line;
            // Greedy: the next line's first word would not have fitted.
            if (n + 1 < lines.size()) {
                std::u32string next = U32(lines[n + 1]);
                std::reverse(next.begin(), next.end());
                const std::string nextWord = Utf8(next).substr(0, Utf8(next).find(' '));
                EXPECT_GT(t->MeasureLineWidth(line + " " + nextWord, 40), width) << width << ": " << line;
            }
            logical += (n ? " " : "") + line;
        }
        EXPECT_EQ(logical, text) << width;
        EXPECT_EQ(lines.size() == 1, width >= 3000) << width;
    }
}

TEST_F(RTLUtilsElementTest, LineOptionsAndAlignment) {
    engine::Text* t = Make(100);
    RTLData off;
    off.lines = false;
    EXPECT_EQ(RTLUtils::GetRTLText("אחת\nשתיים", off, t), "תחא\nםייתש");
    off.removeLines = true;
    EXPECT_EQ(RTLUtils::GetRTLText("אחת\nשתיים", off, t), "םייתש תחא");
    RTLData narrow;
    narrow.fixedLineSize = 1;
    EXPECT_EQ(RTLUtils::GetRTLText("מדיניות פרטיות", narrow, t), "תוינידמ\nתויטרפ");
    // Plain left-to-right text is the element's to wrap.
    RTLUtils::GetRTLText("Privacy policy", {}, t);
    EXPECT_FALSE(t->keepLines);

    using A = engine::TextAnchor;
    const struct {
        A from;
        bool ltr;
        A to;
    } cases[] = {{A::UpperLeft, false, A::UpperRight}, {A::MiddleLeft, false, A::MiddleRight},
                 {A::LowerLeft, false, A::LowerRight}, {A::LowerRight, true, A::LowerLeft},
                 {A::UpperRight, true, A::UpperLeft},  {A::MiddleCenter, false, A::MiddleCenter},
                 {A::UpperRight, false, A::UpperRight}};
    for (const auto& c : cases) {
        t->alignment = c.from;
        RTLUtils::FixAlignment(t, c.ltr);
        EXPECT_EQ(t->alignment, c.to) << int(c.from);
    }
    RTLData align;
    align.align = true;
    t->alignment = A::MiddleLeft;
    RTLUtils::SetRTLText("שלום", align, t);
    EXPECT_EQ(t->alignment, A::MiddleRight);
    EXPECT_EQ(t->text, "םולש");
}

// A heading that shrinks to fit is wrapped at the size it will be drawn at: in a right-to-left
// language the lines are the utility's, and they must fit as they are.
TEST_F(RTLUtilsElementTest, ShrinkToFitTextIsWrappedAtTheSizeThatFits) {
    LocalizationManager* manager = LocalizationManager::instance;
    ASSERT_NE(manager, nullptr);
    const SupportedLanguage language = manager->currentLanguage;
    const std::string title = GameTexts("localizedText_ar").at("parental_gate_title");
    for (bool rtlLanguage : {true, false}) {
        manager->currentLanguage.isRTL = rtlLanguage;
        engine::Text* t = Make(620, "Fonts/NotoSans-Bold", 52);
        t->transform().sizeDelta = {620, 84};
        t->resizeTextForBestFit = true;
        t->resizeTextMinSize = 28;
        t->resizeTextMaxSize = 52;
        const std::string visual = RTLUtils::GetRTLText(title, {}, t);
        EXPECT_TRUE(t->keepLines);
        if (!rtlLanguage) {
            EXPECT_EQ(visual, RTLUtils::GetRTLText(title));  // not wrapped by the utility
            continue;
        }
        int fitting = 0;
        for (int size = 52; size >= 28 && !fitting; --size)
            if (t->FitsUnwrapped(visual, size)) fitting = size;
        EXPECT_GE(fitting, 40) << visual;
        EXPECT_EQ(visual.find('\n'), std::string::npos) << "one line at a readable size: " << visual;
    }
    manager->currentLanguage = language;
}
