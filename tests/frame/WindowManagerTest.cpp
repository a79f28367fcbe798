/*
 * Opens windows, the parental gate and notifications over the Home scene and closes them by
 * button, by timer and with the back key. The fixture notes the sounds played and answers the exit
 * dialog itself, so a test can tell what a key press led to. Much of it is about who gets the back
 * key: the hook, whatever is on top, or the entry for the current scene. The last test lets glyphs
 * arrive late and checks that texts appear whole.
 */
#include "frame/WindowManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

#include "engine/core/Scene.h"
#include "engine/io/RasterCache.h"
#include "engine/io/Resources.h"
#include "engine/platform/Device.h"
#include "engine/render/GlyphCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/testing/Harness.h"
#include "frame/MeboNotification.h"
#include "frame/ScreenLoader.h"
#include "promo/MoreGamesManager.h"
#include "sound/SoundManager.h"

using namespace MeboCore;
using engine::Harness;

namespace {

struct WindowManagerTest : ::testing::Test {
    Harness h;
    std::vector<std::string> played;
    // Holds the subscription that fills the list of sounds for the length of the test.
    engine::Connection listening;
    int dialogs = 0;
    // Read each time the dialog is asked for, so a test can change it between two presses.
    engine::DialogAnswer answer = engine::DialogAnswer::No;

    void SetUp() override {
        ASSERT_TRUE(h.LoadScene("Home"));
        h.Frames(2);
        ASSERT_NE(WindowManager::instance, nullptr);
        // Connected after Home has come up, so the list doesn't begin with the sounds of its
        // loading.
        listening = SoundManager::OnClipPlayed.Subscribe([this](const std::string& clip) { played.push_back(clip); });
        engine::Device::SetDialogResponder([this](const std::string&) {
            ++dialogs;
            return answer;
        });
    }
    // Both hooks are static and hold lambdas that refer to this fixture or to a test's local
    // variables. Left in place, they would point at dead objects in the next test.
    void TearDown() override {
        engine::Device::SetDialogResponder(nullptr);
        WindowManager::OnBackButtonAction = nullptr;
    }
    WindowManager& wm() { return *WindowManager::instance; }
    // Looks through everything since the start or the last clear, so it tells neither how often
    // nor in what order a clip was played.
    bool Played(const std::string& clip) const { return std::find(played.begin(), played.end(), clip) != played.end(); }
    std::string Active() const { return engine::SceneManager::GetActiveScene()->name; }
};

TEST_F(WindowManagerTest, OpensAWindowOnceAndItsCloseTakesItOffTheStack) {
    Window* first = wm().OpenWindow("ForParents");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->object()->name, "ForParents");
    EXPECT_TRUE(Played("WindowOpen"));
    // The refusal must also leave the stack alone: the first window is still the active one.
    EXPECT_EQ(wm().OpenWindow("ForParents"), nullptr) << "a window is never open twice";
    EXPECT_EQ(wm().GetActiveWindow(), first);

    // A window opens below the gate, so the gate always draws above every window.
    const int gate = wm().parentalControl->object()->GetSiblingIndex();
    EXPECT_LT(first->object()->GetSiblingIndex(), gate);

    h.Back();
    h.Frames(2);
    EXPECT_EQ(wm().GetActiveWindow(), nullptr);
    // The count is checked as well as the active window, since an entry left on the stack would
    // block the next opening.
    EXPECT_EQ(wm().openWindowCount(), 0);
    EXPECT_NE(wm().OpenWindow("ForParents"), nullptr) << "it can open again once closed";
}

// A missing template is an error and opens nothing.
TEST_F(WindowManagerTest, AMissingTemplateOpensNothingAndIsAnError) {
    engine::Log::Clear();
    EXPECT_EQ(wm().OpenWindow("NoSuchWindow"), nullptr);
    EXPECT_TRUE(engine::Log::Contains("Window is null for path[MeboCore/Windows/NoSuchWindow]"));
    EXPECT_EQ(wm().GetActiveWindow(), nullptr);
}

// The more-games window has nothing to show without games: it stays closed, quietly, whether
// the catalogue is still on its way or there is no catalogue at all.
TEST_F(WindowManagerTest, TheMoreGamesWindowStaysClosedWhileTheCatalogueShowsNoGames) {
    const std::string refused = "Window [MoreGames] stays closed: there are no games to show";
    ASSERT_NE(MoreGamesManager::instance, nullptr);
    // Games may already be there at this point. The refusal can be checked only while the list is
    // empty.
    if (MoreGamesManager::instance->GetActivePromoGames().empty()) {
        EXPECT_EQ(wm().OpenWindow("MoreGames"), nullptr);
        EXPECT_TRUE(engine::Log::Contains(refused));
    }
    ASSERT_TRUE(h.RunUntil([] { return MoreGamesManager::instance->IsReady(); }));
    engine::Log::Clear();
    // Only the log matters here, so the returned window isn't looked at.
    wm().OpenWindow("MoreGames");
    EXPECT_FALSE(engine::Log::Contains(refused)) << "with games to show it is not refused";

    // With the manager gone there is no catalogue at all, and the refusal must be the same.
    engine::Object::Destroy(MoreGamesManager::instance->object());
    h.Frames(1);
    engine::Log::Clear();
    EXPECT_EQ(wm().OpenWindow("MoreGames"), nullptr);
    EXPECT_TRUE(engine::Log::Contains(refused));
    // Refusing is normal behaviour, so no error may be logged, unlike for a missing template. The
    // log was cleared just before, so the lines belong to this attempt.
    EXPECT_FALSE(std::any_of(engine::Log::Lines().begin(), engine::Log::Lines().end(),
                             [](const engine::LogLine& l) { return l.level == engine::LogLevel::Error; }));
}

TEST_F(WindowManagerTest, BackWithTheGateOverAWindowHidesTheGateAsAWrongAnswer) {
    Window* menu = wm().OpenWindow("ForParents");
    ASSERT_NE(menu, nullptr);
    bool wrong = false, right = false;
    // The first callback is for a right answer, the second for a wrong one.
    wm().OpenPerentalControlWithAction([&] { right = true; }, [&] { wrong = true; });
    EXPECT_TRUE(Played("GatePopUp"));
    // While it shows, the gate counts as the active window, which is why the back key reaches it
    // before the menu below.
    EXPECT_EQ(wm().GetActiveWindow(), wm().parentalControl.get());
    h.Back();
    EXPECT_TRUE(wrong);
    EXPECT_FALSE(right);
    EXPECT_TRUE(Played("GateHide"));
    EXPECT_FALSE(wm().parentalControl->IsShowing());
    EXPECT_EQ(wm().GetActiveWindow(), menu) << "the window under the gate stays open";
}

TEST_F(WindowManagerTest, BackWithTheNotificationClosesItAtOnce) {
    wm().OpenNotification("Thank you!");
    auto* note = wm().notification->GetComponent<MeboNotification>();
    EXPECT_EQ(note->massage->text, "Thank you!");
    h.RunSeconds(1);
    EXPECT_EQ(wm().GetActiveWindow(), note);
    h.Back();
    // Only 1.6 s have passed since it opened, less than the three after which it closes itself, so
    // the back key must have done it.
    h.RunSeconds(0.6);
    EXPECT_FALSE(wm().notification->activeSelf()) << "closed within its 0.5 s animation";

    // Shown again, it closes itself after three seconds.
    wm().OpenNotification("Again");
    // At 2.5 s it is still up. The 1.2 s more make 3.7, past the three seconds and the 0.5 s
    // closing animation.
    h.RunSeconds(2.5);
    EXPECT_TRUE(wm().notification->activeSelf());
    h.RunSeconds(1.2);
    EXPECT_FALSE(wm().notification->activeSelf());
}

TEST_F(WindowManagerTest, BackOnHomeAsksWhetherToLeave) {
    answer = engine::DialogAnswer::No;
    h.Back();
    EXPECT_EQ(dialogs, 1);
    EXPECT_FALSE(h.app().quitRequested()) << "no only dismisses the dialog";
    // Closing the dialog without an answer must count as no.
    answer = engine::DialogAnswer::Dismissed;
    h.Back();
    EXPECT_FALSE(h.app().quitRequested());
    answer = engine::DialogAnswer::Yes;
    h.Back();
    // Each of the three presses asked again, so an earlier no isn't remembered.
    EXPECT_EQ(dialogs, 3);
    EXPECT_TRUE(h.app().quitRequested());
}

// Where the native box cannot show (headless here; an X server without its core fonts), the
// game asks with its own message window: "No", the back key and "Yes" each do what they say.
TEST_F(WindowManagerTest, WithoutTheNativeBoxTheGameAsksInItsOwnWindow) {
    // Takes away the fixture's answers, so the real dialog is tried and fails, which brings up the
    // game's own window.
    engine::Device::SetDialogResponder(nullptr);
    // Presses the back key and returns the message that opened. The cast gives null if nothing
    // opened or if it is another kind of window.
    auto question = [this]() -> Message* {
        h.Back();
        h.Frames(2);
        return dynamic_cast<Message*>(wm().GetActiveWindow());
    };
    const struct {
        const char* how;
        std::function<void()> answer;
        bool quits;
    } answers[] = {
        {"no", [this] { ASSERT_TRUE(h.Tap("WindowManager/Message/Panel/No")); }, false},
        {"the back key", [this] { h.Back(); }, false},
        {"yes", [this] { ASSERT_TRUE(h.Tap("WindowManager/Message/Panel/GotIt")); }, true},
    };
    // The answer that quits comes last, because the request is not reset between rounds and the
    // other two expect it to be unset.
    for (const auto& a : answers) {
        SCOPED_TRACE(a.how);
        Message* message = question();
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->object()->name, "Message");
        EXPECT_EQ(message->title->text, "Leaving already?");
        EXPECT_EQ(message->text->text, "Do you want to leave Cupcake Bakery?");
        EXPECT_EQ(message->buttonText->text, "Yes");
        EXPECT_EQ(message->noButtonText->text, "No");
        // A plain message hides this button, so a question has to turn it on.
        EXPECT_TRUE(message->noButton->activeSelf());
        a.answer();
        h.Frames(2);
        EXPECT_EQ(wm().GetActiveWindow(), nullptr);
        EXPECT_EQ(h.app().quitRequested(), a.quits);
    }
    // The game's window is the second choice: the failed native dialog is logged first.
    EXPECT_TRUE(engine::Log::Contains("The dialog [Leaving already?] couldn't be shown"));
}

TEST_F(WindowManagerTest, TheExitDialogKeepsTheTextsItStartedWith) {
    auto* dialog = wm().androidDialog.get();
    EXPECT_EQ(dialog->mTitle, "Leaving already?");
    EXPECT_EQ(dialog->mMessage, "Do you want to leave Cupcake Bakery?");
    EXPECT_EQ(dialog->mYes, "Yes");
    EXPECT_EQ(dialog->mNo, "No");
}

TEST_F(WindowManagerTest, BackDoesNothingWithoutAnEntryWhileDisabledOrDuringASceneChange) {
    // Disabled: not even the exit dialog.
    wm().IsBackButtonEnable = false;
    h.Back();
    EXPECT_EQ(dialogs, 0);
    wm().IsBackButtonEnable = true;

    // The hook is asked first and can take the key.
    int asked = 0;
    // Returns true on each call, which means the key has been dealt with, so the exit dialog must
    // not come up.
    WindowManager::OnBackButtonAction = [&] { return ++asked > 0; };
    h.Back();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(dialogs, 0);
    // Taken out again, or it would swallow the presses below as well.
    WindowManager::OnBackButtonAction = nullptr;

    // During a slide the key is ignored.
    ScreenLoader::instance->MoveToScene("Select", ScreenTransitionDirection::Right, 0.5f, ScreenTransition::Slide);
    // Makes sure the key is pressed during the change and not before or after it.
    ASSERT_TRUE(ScreenLoader::IsLoadingScreen);
    h.Back();
    EXPECT_EQ(dialogs, 0);
    ASSERT_TRUE(h.RunUntil([] { return !ScreenLoader::IsLoadingScreen; }, 3));

    // A scene without an entry: nothing happens.
    wm().nameBackScene.Remove("Select");
    h.Back();
    h.Frames(2);
    EXPECT_FALSE(ScreenLoader::IsLoadingScreen);
    EXPECT_EQ(Active(), "Select");
}

TEST_F(WindowManagerTest, BackFollowsTheSceneEntrySlidingOrAtOnce) {
    ScreenLoader::instance->MoveToScene("Select", ScreenTransitionDirection::Right, 0.5f, ScreenTransition::Slide);
    // Both conditions are needed, since the scene can already be the active one while its screen
    // is still sliding in.
    ASSERT_TRUE(h.RunUntil([this] { return !ScreenLoader::IsLoadingScreen && Active() == "Select"; }, 3));
    h.Back();
    EXPECT_TRUE(ScreenLoader::IsLoadingScreen) << "Select goes home with a slide";
    ASSERT_TRUE(h.RunUntil([this] { return !ScreenLoader::IsLoadingScreen && Active() == "Home"; }, 3));

    Name_Back_Scene plain;
    // Takes the place of Home's usual entry, which asks about leaving. The false is what turns the
    // slide off.
    plain.Set("Home", {"Select", false});
    wm().AddNameBackScene(plain);
    h.Back();
    EXPECT_FALSE(ScreenLoader::IsLoadingScreen) << "a plain load, no transition";
    // The load isn't finished when the key press returns, so it gets a few frames.
    h.Frames(3);
    EXPECT_EQ(Active(), "Select");
}

TEST_F(WindowManagerTest, AWindowWithoutItsOwnCloseSoundKeepsTheDefault) {
    Window* menu = wm().OpenWindow("ForParents");
    ASSERT_NE(menu, nullptr);
    // The point of the test rests on this: a window with a sound of its own would not need the
    // default.
    ASSERT_TRUE(menu->closeWindowSoundName.empty());
    std::vector<Window*> closed;
    auto c = Window::OnWindowCloseEvent.Subscribe([&](Window* w) { closed.push_back(w); });
    // Drops the opening sound, so the list can be compared whole and must hold the closing sound
    // alone.
    played.clear();
    menu->CloseWindow();
    EXPECT_EQ(closed, std::vector<Window*>{menu});
    EXPECT_EQ(played, std::vector<std::string>{"WindowClose"});
    // The default is written into the window's own field, not just played.
    EXPECT_EQ(menu->closeWindowSoundName, "WindowClose");
}

TEST_F(WindowManagerTest, AMessageShowsItsTextsAndItsButtonClosesIt) {
    auto* message = dynamic_cast<Message*>(wm().OpenWindow("Message"));
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(message->noButton->activeSelf()) << "a plain message has one button";
    message->SetMessage("Saved", "Your picture is in the gallery.", "OK");
    EXPECT_EQ(message->title->text, "Saved");
    EXPECT_EQ(message->text->text, "Your picture is in the gallery.");
    EXPECT_EQ(message->buttonText->text, "OK");
    h.Frames(2);
    ASSERT_TRUE(h.Tap("WindowManager/Message/Panel/GotIt"));
    h.Frames(2);
    EXPECT_EQ(wm().GetActiveWindow(), nullptr);
    // The object itself must be gone too, not only its place on the stack.
    EXPECT_EQ(h.Find("WindowManager/Message"), nullptr);
}

TEST_F(WindowManagerTest, AWindowsPicturesAreDecodedBeforeItOpens) {
    // Lets the background loading finish first, so that its work isn't counted against a window.
    engine::Resources::WaitForPrefetch();
    for (const char* window : {"RateUs", "ForParents"}) {
        // Hits and misses together count the requests to the raster cache. The sum must not move,
        // so even a request answered from the cache would fail.
        const int rasterised = engine::RasterCache::hits() + engine::RasterCache::misses();
        ASSERT_NE(wm().OpenWindow(window), nullptr) << window;
        h.Frames(2);
        EXPECT_EQ(engine::RasterCache::hits() + engine::RasterCache::misses(), rasterised) << window;
    }
}

// The glyphs `t` draws (a quad each), as it would be drawn now.
size_t DrawnGlyphs(const engine::Text& t) {
    // The text is drawn into a list made for this purpose and nothing reaches the screen. The
    // canvas is the text's own, as in a real draw.
    engine::DrawList list;
    list.canvas = t.object()->GetComponentInParent<engine::Canvas>();
    t.Emit(list);
    return list.quads.size();
}
// The characters of `text` that leave ink.
size_t Inked(const std::string& text) {
    // Decoded first, so a character of several bytes counts once.
    const std::u32string chars = engine::Text::DecodeUtf8(text);
    // Leaves out the space and the control characters below it, such as line breaks. "Jumbled
    // Quiz" has twelve characters and gives 11.
    return size_t(std::count_if(chars.begin(), chars.end(), [](char32_t c) { return c > U' '; }));
}
// Whether `o` shows: active, and no canvas group over it fades it out.
bool Seen(const engine::Object& o) {
    if (!o.activeInHierarchy()) return false;
    // Starts at the object itself and goes up to the root, since a group on any of them can hide
    // it. Disabled groups are ignored, and a half-faded object still counts as seen.
    for (const engine::Object* p = &o; p; p = p->parent())
        for (const engine::CanvasGroup* g : p->GetComponents<engine::CanvasGroup>())
            if (g->enabled() && g->alpha <= 0) return false;
    return true;
}

// In a windowed run new glyphs come from the glyph worker. A newly shown gate or message window
// stays unseen until its texts can be drawn whole, and shows within a few frames.
TEST_F(WindowManagerTest, ANewGateOrMessageShowsOnlyWithEveryGlyphOfItsTexts) {
    // The setting is static, so it must be put back for the tests that follow. The destructor does
    // this even when an assertion leaves the test early.
    struct Asynchronous {
        Asynchronous() { engine::GlyphAtlas::SetWaitForGlyphs(false); }
        ~Asynchronous() { engine::GlyphAtlas::SetWaitForGlyphs(true); }
    } asynchronous;
    struct Case {
        const char* name;
        std::function<engine::Object*()> open;  // what shows the texts
    };
    const Case cases[] = {
        {"gate",
         [this] {
             // With an empty action, as only the look of the gate matters here. The window inside
             // the gate is returned, since that is the part that shows the texts.
             wm().OpenPerentalControlWithAction([] {});
             return wm().parentalControl->_window.get();
         }},
        {"message",
         [this]() -> engine::Object* {
             auto* m = dynamic_cast<Message*>(wm().OpenWindow("Message"));
             if (!m) return nullptr;
             m->SetQuestion("Jumbled Quiz", "Quickly whisk five dozen jam-filled vanilla buns?", "Okay", "Nope", [] {});
             return m->object();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Ref<engine::Object> content = c.open();
        // Stops here if nothing opened, including a window that turned out not to be a message.
        ASSERT_TRUE(content);
        bool seen = false;
        // Gives up after 60 frames of 16 ms, about one second. It ends at the first frame in which
        // the content shows, so the glyphs are counted for exactly that frame.
        for (int frame = 0; frame < 60 && !seen; ++frame) {
            // The glyph worker runs in real time, so the test has to let some pass between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(16));  // a windowed frame's time
            h.Frames(1);
            seen = Seen(*content);
        }
        ASSERT_TRUE(seen) << "it shows";
        int texts = 0;
        for (const engine::Text* t : content->GetComponentsInChildren<engine::Text>()) {
            // Hidden and empty texts draw nothing and would only add to the count.
            if (!t->isActiveAndEnabled() || t->text.empty()) continue;
            ++texts;
            EXPECT_EQ(DrawnGlyphs(*t), Inked(t->text)) << "the first frame it shows draws all of " << t->text;
        }
        // Guards against a loop that found few texts or none and so checked next to nothing.
        EXPECT_GE(texts, 4);
        // Closes this case's window, so the next case begins with an empty stack.
        h.Back();
        h.Frames(2);
        EXPECT_EQ(wm().GetActiveWindow(), nullptr);
    }
}

}  // namespace
