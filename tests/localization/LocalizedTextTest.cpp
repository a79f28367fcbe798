// Localized text components and layout flipping in the running game: a text looked up by key,
// in the font of its language and in the order a left-to-right element draws right-to-left
// script correctly; containers that mirror in a right-to-left language.
#include "localization/LocalizedText.h"

#include <gtest/gtest.h>

#include "engine/io/Prefs.h"
#include "engine/testing/Harness.h"
#include "engine/ui/LayoutGroup.h"
#include "frame/Constants.h"
#include "localization/FlipLayout.h"
#include "localization/LocalizationManager.h"
#include "localization/RTLUtils.h"

using namespace MeboCore;
using Keys = Constants::PreferenceKeys;

namespace {

// The game on its home screen in the stored language.
struct InLanguage {
    // Declared as a member, the harness exists before the constructor body runs, so the
    // preferences below are written into a running harness.
    engine::Harness h;
    // Country and language are stored before Home loads, so the scene comes up with them already
    // in place, and two frames then let its objects start. A constructor cannot use the ASSERT
    // macros, which return, so a failed load is recorded and the test goes on.
    InLanguage(const char* country, SystemLanguage language) {
        engine::Prefs::SetString(Keys::COUNTRY, country);
        engine::Prefs::SetInt(Keys::LANGUAGE, int(language));
        EXPECT_TRUE(h.LoadScene("Home"));
        h.Frames(2);
    }
    LocalizationManager& manager() { return *LocalizationManager::instance; }
};

// Both pointers are to components of one object and own nothing. A const Label fixes the pointers,
// not the components, so a test can still call ChangeText through it.
struct Label {
    engine::Text* text;
    LocalizedText* localized;
};

// A label that starts (and looks itself up) once it is configured.
Label MakeLabel(const std::string& key, engine::FontStyle style, engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft,
                bool ignoreRTL = false, bool align = false, const char* font = "Fonts/NotoSans-Bold") {
    engine::Object* o = engine::Object::Create("Label");
    // The object stays inactive until the key, font, style and flags are set, because activation
    // starts the lookup with whatever the components hold at that moment.
    o->SetActive(false);
    o->transform.isRect = true;
    o->transform.sizeDelta = {600, 100};
    auto* text = o->AddComponent<engine::Text>();
    text->font = engine::Font::Load(font);
    text->fontStyle = style;
    text->alignment = alignment;
    auto* localized = o->AddComponent<LocalizedText>();
    localized->key = key;
    localized->ignoreRTL = ignoreRTL;
    localized->rtlData.align = align;
    o->SetActive(true);
    // No frame runs between activation and this return, and the tests read the text at once, so
    // they also hold the lookup to finishing inside SetActive.
    return {text, localized};
}

TEST(LocalizedText, InEnglishTheTextIsTheTablesAndTheElementKeepsItsFont) {
    InLanguage game("United States", SystemLanguage::English);
    const Label label = MakeLabel("languages", engine::FontStyle::Normal);
    // The expected text is asked of the manager rather than spelled out, so rewording the table
    // does not break the test.
    EXPECT_EQ(label.text->text, game.manager().GetLocalizedSentence("languages").sentence);
    EXPECT_EQ(label.text->font, engine::Font::Load("Fonts/NotoSans-Bold")) << "the designed font stays";
    EXPECT_EQ(label.localized->appliedFontType(), FontType::English);
    // A key the table lacks is shown as the text itself, so a missing entry is visible on screen
    // instead of leaving an empty label.
    const Label missing = MakeLabel("no_such_key", engine::FontStyle::Normal);
    EXPECT_EQ(missing.text->text, "no_such_key");
}

TEST(LocalizedText, InHebrewTheFontChangesKeepingBoldAndTheTextIsInVisualOrder) {
    InLanguage game("Israel", SystemLanguage::Hebrew);
    const LocalizedSentence sentence = game.manager().GetLocalizedSentence("privacy_policy");
    ASSERT_EQ(sentence.fontType, FontType::Hebrew);
    const LocalizationFont* hebrew = nullptr;
    // The loop variable must be a reference: hebrew keeps the address of the manager's own entry,
    // and the address of a copy would dangle after the round.
    for (const LocalizationFont& f : game.manager().localizationFonts)
        if (f.key == FontType::Hebrew) hebrew = &f;
    ASSERT_NE(hebrew, nullptr);

    // A bold design keeps its style when the font is swapped, while the normal one below takes the
    // style that goes with the Hebrew font.
    const Label bold = MakeLabel("privacy_policy", engine::FontStyle::Bold);
    EXPECT_EQ(bold.text->font, hebrew->defaultFont);
    EXPECT_EQ(bold.text->fontStyle, engine::FontStyle::Bold);
    const Label normal = MakeLabel("privacy_policy", engine::FontStyle::Normal, engine::TextAnchor::MiddleLeft, false, false,
                                   "Fonts/NotoSans-Regular");
    EXPECT_EQ(normal.text->font, hebrew->defaultFont);
    EXPECT_EQ(normal.text->fontStyle, hebrew->defaultFontStyle);
    // The element shows the visual order, not the order the table stores.
    EXPECT_NE(bold.text->text, sentence.sentence);
    // The same element is passed in because its width and font decide where lines break. Default
    // data matches the label, which was made with align off.
    EXPECT_EQ(bold.text->text, RTLUtils::GetRTLText(sentence.sentence, {}, engine::Ref<engine::Graphic>(bold.text)));

    // A later text in another language's font puts the designed style back before that font's.
    bold.localized->ChangeText("Hello", FontType::English);
    // The label had been given the Hebrew font, so this shows that Bold survives a second change
    // of font too. Being left-to-right, "Hello" is shown as written.
    EXPECT_EQ(bold.text->fontStyle, engine::FontStyle::Bold);
    EXPECT_EQ(bold.text->text, "Hello");
}

TEST(LocalizedText, IgnoringRightToLeftShowsTheTextAsWrittenAndAlignmentStillTurns) {
    struct Case {
        const char* country;
        SystemLanguage language;
        bool align;
        engine::TextAnchor expected;
    };
    // Turning the alignment takes both a right-to-left language and the align flag. With Israel
    // and align on, UpperLeft becomes UpperRight; with align off it stays UpperLeft, and so it
    // does in English with align on. The vertical part is kept.
    const Case cases[] = {
        {"Israel", SystemLanguage::Hebrew, true, engine::TextAnchor::UpperRight},
        {"Saudi Arabia", SystemLanguage::Arabic, true, engine::TextAnchor::UpperRight},
        {"Israel", SystemLanguage::Hebrew, false, engine::TextAnchor::UpperLeft},
        {"United States", SystemLanguage::English, true, engine::TextAnchor::UpperLeft},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.country) + (c.align ? " aligned" : ""));
        // The language has to be stored before the scene loads, so each case builds a game of its
        // own, which is torn down at the end of the round.
        InLanguage game(c.country, c.language);
        const Label label = MakeLabel("privacy_policy", engine::FontStyle::Normal, engine::TextAnchor::UpperLeft, true, c.align);
        // With ignoreRTL on, the stored order is expected even for Hebrew and Arabic, where a
        // label without it would show the visual order.
        EXPECT_EQ(label.text->text, game.manager().GetLocalizedSentence("privacy_policy").sentence);
        EXPECT_EQ(label.text->alignment, c.expected);
    }
}

// Flip() on a container, whatever the language.
struct FlipLayoutTest : ::testing::Test {
    engine::Harness h;
    engine::Object* container = nullptr;
    // If the load fails, the fatal assertion ends SetUp and gtest skips the test body, so the
    // tests can use container without a null check.
    void SetUp() override {
        ASSERT_TRUE(h.LoadScene("Home"));
        container = Rect("Container", nullptr, {600, 200});
    }
    // Create alone does not make a rect, which the NotARect child further down relies on, so
    // isRect is set here by hand.
    static engine::Object* Rect(const char* name, engine::Object* parent, engine::Vec2 size) {
        engine::Object* o = engine::Object::Create(name, parent);
        o->transform.isRect = true;
        o->transform.sizeDelta = size;
        return o;
    }
};

TEST_F(FlipLayoutTest, ARowRunsTheOtherWayAndItsAlignmentSwapsSides) {
    for (const char* n : {"A", "B", "C"}) Rect(n, container, {100, 100});
    auto* row = container->AddComponent<engine::HorizontalLayoutGroup>();
    row->childAlignment = engine::TextAnchor::MiddleLeft;
    // Flip is called directly and checked with no frame in between, so the result does not depend
    // on when the component would start by itself.
    container->AddComponent<FlipLayout>()->Flip();
    std::string order;
    // The flip shows in the order of the children themselves: A, B, C becomes C, B, A, and the row
    // then lays them out in that order.
    for (const auto& child : container->children()) order += child->name;
    EXPECT_EQ(order, "CBA");
    EXPECT_EQ(row->childAlignment, engine::TextAnchor::MiddleRight);
}

TEST_F(FlipLayoutTest, AGridStartsFromTheOtherCornerAndMirrorsItsAlignmentOnlyWhenAsked) {
    // The start corner changes sides with either value of the flag, from LowerLeft to LowerRight,
    // and only the child alignment depends on it.
    for (bool alignToo : {false, true}) {
        engine::Object* box = Rect("Grid", nullptr, {600, 600});
        auto* grid = box->AddComponent<engine::GridLayoutGroup>();
        grid->startCorner = engine::GridCorner::LowerLeft;
        grid->childAlignment = engine::TextAnchor::UpperLeft;
        auto* flip = box->AddComponent<FlipLayout>();
        flip->gridChildAlignment = alignToo;
        flip->Flip();
        EXPECT_EQ(grid->startCorner, engine::GridCorner::LowerRight);
        EXPECT_EQ(grid->childAlignment, alignToo ? engine::TextAnchor::UpperRight : engine::TextAnchor::UpperLeft);
    }
}

TEST_F(FlipLayoutTest, WithoutALayoutGroupEachChildMirrorsAboutTheCentreLineAsItsParamsAllow) {
    struct Case {
        const char* what;
        engine::Vec2 anchorMin, anchorMax, pivot;
        // The rows below fill this by position: dontFlip, dontChangeAnchor, dontChangePivot,
        // dontChangePosition, mirror. A field inserted or moved in FlipParam would silently change
        // what they test.
        FlipParam param;
        engine::Vec2 wantMin, wantMax, wantPivot;
        float wantX;
    };
    // Mirroring gives min = 1 - old max, max = 1 - old min, pivot = 1 - old pivot and x = -x.
    // Stretched across, anchors 0 and 1 come out as 0 and 1 again, while the pivot goes from 0.25
    // to 0.75 and x from 24 to -24.
    const Case cases[] = {
        {"at the left edge", {0, 1}, {0, 1}, {0, 1}, {}, {1, 1}, {1, 1}, {1, 1}, -24},
        {"at the right edge", {1, 0}, {1, 0}, {0.2f, 0}, {}, {0, 0}, {0, 0}, {0.8f, 0}, -24},
        {"stretched across", {0, 0}, {1, 1}, {0.25f, 0.5f}, {}, {0, 0}, {1, 1}, {0.75f, 0.5f}, -24},
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, -24},
        {"dontFlip", {0, 1}, {0, 1}, {0, 1}, {true, false, false, false}, {0, 1}, {0, 1}, {0, 1}, 24},
        {"dontChangeAnchor", {0, 1}, {0, 1}, {0, 1}, {false, true, false, false}, {0, 1}, {0, 1}, {1, 1}, -24},
        {"dontChangePivot", {0, 1}, {0, 1}, {0, 1}, {false, false, true, false}, {1, 1}, {1, 1}, {0, 1}, -24},
        {"dontChangePosition", {0, 1}, {0, 1}, {0, 1}, {false, false, false, true}, {1, 1}, {1, 1}, {1, 1}, 24},
        {"mirror: an arrow turns over too", {0, 1}, {0, 1}, {0, 1}, {false, false, false, false, true}, {1, 1}, {1, 1}, {1, 1}, -24},
    };
    std::vector<engine::Object*> children;
    for (const Case& c : cases) {
        engine::Object* child = Rect(c.what, container, {80, 80});
        child->transform.anchorMin = c.anchorMin;
        child->transform.anchorMax = c.anchorMax;
        child->transform.pivot = c.pivot;
        // Both numbers are non-zero so that a change of sign would show: x is expected to turn to
        // -24 and y to stay 7.
        child->transform.anchoredPosition = {24, 7};
        // Rows with no flag set get no FlipParams component, so they also check that a child
        // without one is flipped in full.
        if (c.param.dontFlip || c.param.dontChangeAnchor || c.param.dontChangePivot || c.param.dontChangePosition ||
            c.param.mirror)
            child->AddComponent<FlipParams>()->param = c.param;
        children.push_back(child);
    }
    engine::Object* point = engine::Object::Create("NotARect", container);  // skipped
    container->AddComponent<FlipLayout>()->Flip();
    for (size_t i = 0; i < children.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.what);
        const engine::Transform& t = children[i]->transform;
        EXPECT_EQ(t.anchorMin.x, c.wantMin.x);
        EXPECT_EQ(t.anchorMax.x, c.wantMax.x);
        EXPECT_EQ(t.anchorMin.y, c.anchorMin.y) << "y stays";
        // The tolerance is there because pivots such as 0.2 and 0.8 have no exact float form.
        EXPECT_NEAR(t.pivot.x, c.wantPivot.x, 1e-6f);
        EXPECT_EQ(t.anchoredPosition.x, c.wantX);
        EXPECT_EQ(t.anchoredPosition.y, 7.f);
        // Only mirror turns the drawing itself over, through a negative x scale; the other rows
        // move the child but leave its picture as it was.
        EXPECT_EQ(t.localScale.x, c.param.mirror ? -1.f : 1.f);
    }
    EXPECT_FALSE(point->transform.isRect);
}

}  // namespace
