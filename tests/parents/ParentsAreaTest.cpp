/*
 * Loads the Home scene in a Harness and checks the parents' menu, its privacy and terms pages, and
 * the rate-us prompt. Tests that need the game call OpenHome, then open a window through
 * WindowManager::instance or tap a button and pass the parental gate with AnswerGateRight. Taps
 * and window changes take effect over later frames, so Frames or RunSeconds comes before the
 * checks that depend on them. Preferences carry country, language and the never-again flag between
 * the test and the game.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/io/Prefs.h"
#include "engine/platform/Device.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "frame/Constants.h"
#include "frame/SettingsManager.h"
#include "frame/WindowManager.h"
#include "parents/ForParents.h"
#include "parents/RateUs.h"
#include "localization/LocalizationManager.h"
#include "localization/RTLUtils.h"
#include "localization/SystemLanguage.h"

using namespace MeboCore;
using engine::Harness;

namespace {

const char* kOverlay = "HomeOverlay";

Harness::Options Sized(int w, int h) {
    Harness::Options o;
    o.width = w;
    o.height = h;
    return o;
}

// Loading the scene is not enough: the overlay is waited for, and one more frame runs after it
// appears. The function returns void because the ASSERT_ macros need that of a function that uses
// them.
void OpenHome(Harness& h) {
    ASSERT_TRUE(h.LoadScene("Home"));
    ASSERT_TRUE(h.RunUntil([&] { return h.Find(std::string(kOverlay) + "/TopLeft") != nullptr; }, 2));
    h.Frames(1);
}

// The gate must already be showing. The right index is read from the gate and becomes part of the
// object's path, so index 2 taps Answer2. The two frames at the end let callers look for the next
// window straight away.
void AnswerGateRight(Harness& h) {
    auto* gate = WindowManager::instance->parentalControl.get();
    ASSERT_TRUE(gate->IsShowing());
    ASSERT_TRUE(h.Tap("WindowManager/ParentalControl/Window/Answers/Answer" +
                      std::to_string(gate->correctAnswerIndex())));
    h.Frames(2);
}

// A dynamic_cast of null gives null, so both no active window and an active one that is not a
// Window give "". The tests use "" to mean that nothing is open.
std::string ActiveWindowName() {
    auto* w = dynamic_cast<Window*>(WindowManager::instance->GetActiveWindow());
    return w ? w->object()->name : "";
}

TEST(ParentsMenu, AboutHeightFollowsTheScreenShape) {
    struct Case { int w, h, expected; };
    // Swapping width and height changes nothing: 1920x1080 and 1080x1920 both give 536, and
    // 1024x768 and 768x1024 both give 500. The longer 2340x1080 gives 555.
    for (Case c : {Case{1920, 1080, 536}, Case{1024, 768, 500}, Case{2340, 1080, 555}, Case{1080, 1920, 536},
                   Case{768, 1024, 500}})
        EXPECT_EQ(ForParents::AboutHeightFor(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

TEST(ParentsMenu, LandscapePaddingDependsOnHowWideTheScreenIs) {
    struct Case { int w, h; engine::RectOffset padding; };
    // Padding is written left, right, top, bottom. Only the sides grow with the width to height
    // ratio: 10 at 1.33, 77 at 1.7 and 137 at about 2.17, while top and bottom stay 10 and 20.
    for (Case c : {Case{1024, 768, {10, 10, 10, 20}}, Case{1700, 1000, {77, 77, 10, 20}},
                   Case{2340, 1080, {137, 137, 10, 20}}}) {
        Harness h(Sized(c.w, c.h));
        OpenHome(h);
        auto* menu = dynamic_cast<ForParents*>(WindowManager::instance->OpenWindow("ForParents"));
        ASSERT_NE(menu, nullptr);
        h.Frames(2);
        auto* layout = menu->scrollRect->content->GetComponent<engine::VerticalLayoutGroup>();
        ASSERT_NE(layout, nullptr);
        const auto& p = layout->padding;
        EXPECT_EQ(std::vector<int>({p.left, p.right, p.top, p.bottom}),
                  std::vector<int>({c.padding.left, c.padding.right, c.padding.top, c.padding.bottom}))
            << c.w << "x" << c.h;
        // Ties the card in the live menu to the static formula, so a layout that stretched or
        // ignored the computed height would fail here.
        EXPECT_EQ(menu->aboutRect->transform.size().y, ForParents::AboutHeightFor(c.w, c.h));
    }
}

// The padding narrows the list's rows: each sits inside the scroll view, as far from its left
// edge as from its right, and no wider than the room the padding leaves (760 where it is more).
TEST(ParentsMenu, TheRowsFitTheListOnEveryShape) {
    for (auto [w, hgt] : {std::pair{472, 1024}, {1024, 768}, {2048, 945}, {2340, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
        Harness h(Sized(w, hgt));
        OpenHome(h);
        auto* menu = dynamic_cast<ForParents*>(WindowManager::instance->OpenWindow("ForParents"));
        ASSERT_NE(menu, nullptr);
        h.Frames(2);
        engine::Object* content = menu->scrollRect->content.get();
        const auto& padding = content->GetComponent<engine::VerticalLayoutGroup>()->padding;
        // The width left for a row once the left and right padding are taken off the content. A
        // room of 700 makes rows 700 wide; a room of 900 makes them 760.
        const float room = content->transform.size().x - float(padding.horizontal());
        engine::Vec3 view[4];
        menu->scrollRect->viewport->transform.GetWorldCorners(view);
        // Without this an empty list would pass, as the loop below would check nothing.
        ASSERT_GE(content->children().size(), 4u);
        for (const auto& row : content->children()) {
            SCOPED_TRACE(row->name);
            EXPECT_FLOAT_EQ(row->transform.size().x, std::min(760.f, room));
            engine::Vec3 c[4];
            row->transform.GetWorldCorners(c);
            // Corner 0 gives the left edge and corner 2 the right one. Both gaps are measured
            // inwards from the viewport, so a negative gap means the row sticks out on that side.
            const float left = c[0].x - view[0].x, right = view[2].x - c[2].x;
            EXPECT_GE(left, 0);
            EXPECT_GE(right, 0);
            EXPECT_NEAR(left, right, 1);
        }
    }
}

// An object's rectangle on screen, in window pixels.
struct ScreenBox {
    float left, top, right, bottom;
    // The edges follow window pixels, with top smaller than bottom. The slack absorbs rounding:
    // against a screen starting at 0, a left edge of -0.4 counts as inside and one of -0.6 does
    // not.
    bool Within(const ScreenBox& outer, float slack = 0.5f) const {
        return left >= outer.left - slack && right <= outer.right + slack && top >= outer.top - slack &&
               bottom <= outer.bottom + slack;
    }
};

// Takes the smallest and largest projected corner on each axis, so the result depends neither on
// the order of the corners nor on which way the canvas's y axis runs. GetComponentInParent has to
// find a Canvas for the object.
ScreenBox BoxOf(const engine::Object& o) {
    engine::Vec3 corners[4];
    o.transform.GetWorldCorners(corners);
    const engine::Canvas* canvas = o.GetComponentInParent<engine::Canvas>();
    // Starts inside out, so that the first corner replaces all four edges.
    ScreenBox box{1e9f, 1e9f, -1e9f, -1e9f};
    for (const engine::Vec3& c : corners) {
        const engine::Vec2 p = canvas->WorldToScreen({c.x, c.y});
        box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x), std::max(box.bottom, p.y)};
    }
    return box;
}

// On every shape the menu's panel, its close button and its first card are whole on screen;
// each entry is in view, or the arrow on the panel's lower edge shows and brings it into view;
// and then a tap on the privacy or terms entry opens that page.
TEST(ParentsMenu, EveryEntryCanBeSeenAndTappedOnEveryShape) {
    const std::string menuPath = "WindowManager/ForParents/Panel/";
    const std::string rows = menuPath + "Scroll/Viewport/Content/";
    for (auto [w, hgt] : {std::pair{472, 1024}, {768, 1024}, {1024, 768}, {2340, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(hgt));
        Harness h(Sized(w, hgt));
        OpenHome(h);
        ASSERT_TRUE(h.Tap(std::string(kOverlay) + "/TopLeft/ForParentsButton"));
        h.Frames(2);
        AnswerGateRight(h);
        auto* menu = dynamic_cast<ForParents*>(WindowManager::instance->GetActiveWindow());
        ASSERT_NE(menu, nullptr);
        h.RunSeconds(0.5);
        const ScreenBox screen{0, 0, float(w), float(hgt)};
        // Measured once, since scrolling moves the content and not the viewport. The entries'
        // boxes are measured again after each scroll.
        const ScreenBox view = BoxOf(*menu->scrollRect->viewport);
        // Dropping the last character removes the trailing slash, which leaves the path of the
        // panel itself.
        EXPECT_TRUE(BoxOf(*h.Find(menuPath.substr(0, menuPath.size() - 1))).Within(screen));
        EXPECT_TRUE(BoxOf(*h.Find(menuPath + "CloseButton")).Within(screen));
        EXPECT_TRUE(BoxOf(*menu->aboutRect).Within(view)) << "the first card starts whole";
        EXPECT_EQ(menu->scrollHint->activeSelf(), menu->HasMoreBelow());

        for (const char* entry : {"RateApp", "PrivacyPolicy", "TermsOfUse"}) {
            SCOPED_TRACE(entry);
            // Each round taps the arrow once and measures the entry again; an entry still out of
            // view after three taps fails. The arrow is the only means of scrolling used here, and
            // the scroll position carries over between entries, so they are listed from the top
            // down.
            for (int taps = 0; !BoxOf(*h.Find(rows + entry)).Within(view); ++taps) {
                ASSERT_TRUE(menu->scrollHint->activeInHierarchy()) << "a hidden entry has the arrow below it";
                ASSERT_TRUE(BoxOf(*menu->scrollHint).Within(screen));
                ASSERT_LT(taps, 3);
                ASSERT_TRUE(h.Tap(menuPath + "ScrollHint"));
                h.RunSeconds(0.5);
            }
            if (std::string(entry) == "RateApp") continue;  // it leaves for the store
            ASSERT_TRUE(h.Tap(rows + entry));
            h.Frames(2);
            EXPECT_EQ(ActiveWindowName(), entry);
            h.Back();
            h.Frames(2);
            // The next entry's tap needs the menu to be in front again, so the test stops here if
            // it is not.
            ASSERT_EQ(ActiveWindowName(), "ForParents");
        }
        EXPECT_FALSE(menu->HasMoreBelow());
        EXPECT_FALSE(menu->scrollHint->activeSelf()) << "no arrow once the last entry is in view";
    }
}

TEST(ParentsMenu, TheParentsButtonLeadsThroughTheGateToTheMenuAndItsPages) {
    Harness h;
    OpenHome(h);
    ASSERT_TRUE(h.Tap(std::string(kOverlay) + "/TopLeft/ForParentsButton"));
    h.Frames(2);
    AnswerGateRight(h);
    ASSERT_EQ(ActiveWindowName(), "ForParents");

    auto* menu = dynamic_cast<ForParents*>(WindowManager::instance->GetActiveWindow());
    // Called twice with no frame between, so the second call meets the page the first has just
    // opened. The expected count of 2 is the menu and one page.
    menu->PrivacyPolicy();
    menu->PrivacyPolicy();
    EXPECT_EQ(WindowManager::instance->openWindowCount(), 2) << "the policy opens once, above the menu";
    h.Frames(2);
    auto* policy = h.Get<engine::Text>("WindowManager/PrivacyPolicy/Panel/Text");
    ASSERT_NE(policy, nullptr);
    EXPECT_NE(policy->text.find("collects nothing"), std::string::npos);

    h.Back();
    h.Frames(2);
    EXPECT_EQ(ActiveWindowName(), "ForParents") << "the menu stays open beneath";
    menu->TermsOfUse();
    h.Frames(2);
    EXPECT_NE(h.Get<engine::Text>("WindowManager/TermsOfUse/Panel/Text")->text.find("No account and no payments"), std::string::npos);
}

TEST(ParentsMenu, ClosingScrollsTheListBackToTheTop) {
    Harness h(Sized(1024, 768));  // the list is longer than the panel here
    OpenHome(h);
    auto* menu = dynamic_cast<ForParents*>(WindowManager::instance->OpenWindow("ForParents"));
    h.Frames(2);
    // Position 0 is the bottom of the list and 1 is the top.
    menu->scrollRect->SetVerticalNormalizedPosition(0);
    ASSERT_NEAR(menu->scrollRect->verticalNormalizedPosition(), 0.f, 1e-4f);
    // Lies outside the range 0 to 1, so the test also fails if closing raises no scroll event. The
    // value is taken from the event itself, with no frame run after CloseWindow.
    float last = -1;
    auto c = menu->scrollRect->onValueChanged.Subscribe([&](engine::Vec2 v) { last = v.y; });
    menu->CloseWindow();
    EXPECT_NEAR(last, 1.f, 1e-4f);
}

// The privacy and terms pages in the player's language and its font, each opening with the
// line that says it is a translation; Hebrew and Arabic in the order the element draws them,
// aligned to the right. A language without a page shows the English one and says so.
TEST(ParentsPages, EachPageShowsInThePlayersLanguage) {
    using L = SystemLanguage;
    // A null terms means that the terms page opens with the same line as the privacy page, as the
    // translated pages do. Only English has two different openings.
    struct Case {
        const char* country;
        L language;
        const char* privacy;
        const char* terms;
        bool rtl;
    };
    const Case cases[] = {
        {"United States", L::English, "Cupcake Bakery is made for young children",
         "Cupcake Bakery is a game for young children", false},
        {"Germany", L::German, "Dies ist eine Übersetzung des englischen Textes.", nullptr, false},
        {"Japan", L::Japanese, "これは英語の文章の翻訳です。", nullptr, false},
        {"Taiwan", L::ChineseTraditional, "這是英文文字的翻譯。", nullptr, false},
        {"Thailand", L::Thai, "นี่คือคำแปลของข้อความภาษาอังกฤษ", nullptr, false},
        {"Israel", L::Hebrew, "זהו תרגום של הטקסט באנגלית.", nullptr, true},
        {"Saudi Arabia", L::Arabic, "هذه ترجمة للنص الإنجليزي.", nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        Harness h;
        // The preferences are set before the scene loads, so the game comes up in that language;
        // the ASSERT_EQ after loading confirms it before any page is opened.
        engine::Prefs::SetString(Constants::PreferenceKeys::COUNTRY, c.country);
        engine::Prefs::SetInt(Constants::PreferenceKeys::LANGUAGE, int(c.language));
        ASSERT_TRUE(h.LoadScene("Home"));
        const LocalizationManager& manager = *LocalizationManager::instance;
        ASSERT_EQ(manager.currentLanguage.systemLanguage, int(c.language));
        engine::FontPtr languageFont;
        for (const LocalizationFont& f : manager.localizationFonts)
            if (f.key == manager.currentLanguage.fontType) languageFont = f.defaultFont;
        for (const std::string page : {"PrivacyPolicy", "TermsOfUse"}) {
            SCOPED_TRACE(page);
            ASSERT_NE(WindowManager::instance->OpenWindow(page), nullptr);
            h.Frames(2);
            auto* text = h.Get<engine::Text>("WindowManager/" + page + "/Panel/Text");
            ASSERT_NE(text, nullptr);
            // For Germany both pages expect the privacy line; for the United States the terms page
            // expects its own.
            const std::string first = page == "TermsOfUse" && c.terms ? c.terms : c.privacy;
            // The element holds right-to-left text in drawing order, so the expected line goes
            // through the same conversion before it is compared.
            const std::string drawn = c.rtl ? RTLUtils::GetRTLText(first) : first;
            // Both size and substr count bytes, so multi-byte text is compared correctly. Only the
            // opening is checked, not the rest of the page.
            EXPECT_EQ(text->text.substr(0, drawn.size()), drawn);
            EXPECT_EQ(text->alignment, c.rtl ? engine::TextAnchor::UpperRight : engine::TextAnchor::UpperLeft);
            EXPECT_EQ(text->font, languageFont);
            h.Back();
            h.Frames(2);
        }
        EXPECT_FALSE(engine::Log::Contains("is missing: it is shown in English"));
    }

    Harness h;
    ASSERT_TRUE(h.LoadScene("Home"));
    // The part after "localizedText_" picks the page file, so this key asks for privacy_xx, which
    // does not exist, and brings on the English fallback.
    LocalizationManager::instance->currentLanguage.languageKey = "localizedText_xx";
    ASSERT_NE(WindowManager::instance->OpenWindow("PrivacyPolicy"), nullptr);
    h.Frames(2);
    // rfind with position 0 can only match at the very start, so a result of 0 means the text
    // begins with the English line.
    EXPECT_EQ(h.Get<engine::Text>("WindowManager/PrivacyPolicy/Panel/Text")->text.rfind(cases[0].privacy, 0), 0u);
    EXPECT_TRUE(engine::Log::Contains("The page [MeboCore/Text/privacy_xx] is missing: it is shown in English"));
}

// Every language the game ships has both pages, each opening with one line of its own (the
// same on both pages) and a blank line.
TEST(ParentsPages, EveryShippedLanguageHasBothPages) {
    namespace fs = std::filesystem;
    const fs::path root = CUPCAKE_SOURCE_DIR "/assets";
    // A file that cannot be opened gives two empty strings rather than an error, and the check for
    // an empty first line then reports it.
    auto firstLines = [](const fs::path& file) {
        std::ifstream in(file);
        std::string first, second;
        std::getline(in, first);
        std::getline(in, second);
        return std::pair{first, second};
    };
    const std::string english = firstLines(root / "MeboCore/Text/privacy.txt").first;
    int languages = 0;
    for (const auto& entry : fs::directory_iterator(root / "Localization")) {
        std::string name = entry.path().stem().string();
        if (!name.starts_with("localizedText_")) continue;
        // The stem has already lost the extension, so a file localizedText_de.json gives "de" here
        // and leads to privacy_de.txt and tou_de.txt.
        const std::string language = name.substr(std::string("localizedText_").size());
        // English is the source text: its page has no language suffix and no translation line to
        // check.
        if (language == "en") continue;
        SCOPED_TRACE(language);
        ++languages;
        const auto privacy = firstLines(root / ("MeboCore/Text/privacy_" + language + ".txt"));
        const auto terms = firstLines(root / ("MeboCore/Text/tou_" + language + ".txt"));
        EXPECT_FALSE(privacy.first.empty());
        // Catches an English page copied under another language's name.
        EXPECT_NE(privacy.first, english);
        EXPECT_EQ(terms.first, privacy.first);
        EXPECT_EQ(privacy.second, "");
        EXPECT_EQ(terms.second, "");
    }
    // Counts the languages other than English, so adding or removing one means changing this
    // number. It also keeps an empty folder from passing.
    EXPECT_EQ(languages, 18);
}

// GoogleTest builds a new fixture for each test, so each starts with its own Harness. The tests
// call OpenHome themselves, which leaves room for setup before the scene loads.
struct RateUsTest : ::testing::Test {
    Harness h;
    std::string Button() const { return std::string(kOverlay) + "/TopRight/RateUsButton"; }
    int Flag() const { return engine::Prefs::GetInt(Constants::PreferenceKeys::HIDE_RATE_US_FOREVER, 0); }
    // Leaves the parental gate showing, not the RateUs window; the caller still has to answer it.
    void OpenPrompt() {
        ASSERT_TRUE(h.Tap(Button()));
        h.Frames(2);
    }
};

TEST_F(RateUsTest, AWrongGateAnswerLeavesTheFlagAndOpensNothing) {
    OpenHome(h);
    OpenPrompt();
    auto* gate = WindowManager::instance->parentalControl.get();
    // Adding 1 modulo 3 always gives a valid answer other than the right one: 0 gives 1, and 2
    // wraps round to 0.
    gate->Hide((gate->correctAnswerIndex() + 1) % 3);
    h.Frames(2);
    EXPECT_EQ(ActiveWindowName(), "");
    EXPECT_EQ(Flag(), 0);
}

TEST_F(RateUsTest, NeverAgainRemovesTheButtonNowAndAtItsNextCreation) {
    OpenHome(h);
    OpenPrompt();
    AnswerGateRight(h);
    ASSERT_EQ(ActiveWindowName(), "RateUs");
    h.RunSeconds(0.6);
    ASSERT_TRUE(h.Tap("WindowManager/RateUs/Window/NeverButton"));
    h.Frames(2);
    EXPECT_EQ(Flag(), 1);
    EXPECT_EQ(h.Find(std::string(kOverlay) + "/TopRight"), nullptr) << "the only child takes its holder along";
    h.RunSeconds(0.7);
    EXPECT_EQ(ActiveWindowName(), "") << "the window scaled out and closed";

    // The next home screen builds the overlay again; the button removes itself at creation.
    ASSERT_TRUE(h.LoadScene("Home"));
    h.RunSeconds(0.5);
    // Shows that the overlay has been built, so the missing TopRight below means the button
    // removed itself and not that it is yet to come.
    ASSERT_NE(h.Find(std::string(kOverlay) + "/TopLeft/ForParentsButton"), nullptr);
    EXPECT_EQ(h.Find(std::string(kOverlay) + "/TopRight"), nullptr);
}

TEST_F(RateUsTest, AButtonWithSiblingsRemovesOnlyItself) {
    OpenHome(h);
    engine::Object* holder = h.Find(std::string(kOverlay) + "/TopRight");
    // With a second child the holder must survive. The check below compares pointers, so a holder
    // destroyed and built anew would not pass for the old one.
    engine::Object::Create("Sibling", holder);
    h.Find(Button())->GetComponent<RateUsButton>()->HideRateUsButton();
    h.Frames(1);
    EXPECT_EQ(h.Find(std::string(kOverlay) + "/TopRight"), holder);
    EXPECT_EQ(h.Find(Button()), nullptr);
}

TEST_F(RateUsTest, RatingOpensTheStorePageOfTheBuildsStoreAndClosesTheWindow) {
    const std::string recorded = h.dataDir() + "/opened.txt", script = h.dataDir() + "/browser.sh";
    // The script appends its first argument, the address to open, as one line to the record file.
    // The temporary stream closes at the end of this statement, so the script is complete before
    // it can be run.
    std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << recorded << "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    engine::Device::SetBrowserCommand(script);
    OpenHome(h);
    OpenPrompt();
    AnswerGateRight(h);
    h.RunSeconds(0.6);
    ASSERT_TRUE(h.Tap("WindowManager/RateUs/Window/RateButton"));
    h.RunSeconds(1);
    EXPECT_TRUE(engine::Log::Contains("In-app review failed")) << "the review flow is tried first";
    EXPECT_EQ(ActiveWindowName(), "");
    EXPECT_EQ(Flag(), 0) << "rating is not never-again";

    // The parents' menu rates too; an Amazon build goes straight to its store.
    auto amazon = std::make_shared<GameSettings>(SettingsManager::instance->MainSettings());
    // Changes a copy, so the settings object that the game loaded keeps its own store.
    amazon->androidStore = AndroidStoreType::AmazonAppStore;
    SettingsManager::instance->_settings = amazon;
    // Without this the line logged by the first rating would still be there and fail the check
    // below.
    engine::Log::Clear();
    auto* menu = dynamic_cast<ForParents*>(WindowManager::instance->OpenWindow("ForParents"));
    menu->RateApp();
    h.Frames(2);
    EXPECT_FALSE(engine::Log::Contains("In-app review failed"));
    // The command is set through a static call and not on this test's Harness, so it is put back
    // here.
    engine::Device::SetBrowserCommand("xdg-open");

    std::ifstream in(recorded);
    std::stringstream opened;
    opened << in.rdbuf();
    // The lines stand in the order of the two ratings, the prompt first and the menu second. A
    // page opened twice would show as an extra line.
    EXPECT_EQ(opened.str(),
              "https://play.google.com/store/apps/details?id=com.mebo.cupcakebakery\n"
              "https://www.amazon.com/gp/mas/dl/android?p=com.mebo.cupcakebakery\n");
}

}  // namespace
