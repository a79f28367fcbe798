#include "engine/platform/Device.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/testing/Harness.h"

using namespace engine;

namespace {

TEST(Device, InstalledGamesComeFromTheRegistryFileInTheDataFolder) {
    Harness h;
    EXPECT_FALSE(Device::IsPackageInstalled("com.mebo.pizza")) << "no registry: nothing is installed";
    std::ofstream(Paths::persistentDataPath() + "/installed_games.json") << R"({"installed": ["com.mebo.pizza"]})";
    EXPECT_TRUE(Device::IsPackageInstalled("com.mebo.pizza"));
    EXPECT_FALSE(Device::IsPackageInstalled("com.mebo.trains"));
    EXPECT_TRUE(Device::LaunchPackage("com.mebo.pizza"));
    EXPECT_FALSE(Device::LaunchPackage("com.mebo.trains"));
    EXPECT_TRUE(Log::Contains("The game [com.mebo.trains] is not installed"));
    std::ofstream(Paths::persistentDataPath() + "/installed_games.json") << "{broken";
    EXPECT_FALSE(Device::IsPackageInstalled("com.mebo.pizza"));
    EXPECT_TRUE(Log::Contains("installed_games.json couldn't be read"));
}

TEST(Device, LinksDialogsReviewAndQuit) {
    Harness h;
    for (const char* url : {"market://details?id=x", "amzn://apps/android?p=x", "javascript:alert(1)", "file:///etc/passwd",
                            "no scheme"})
        EXPECT_FALSE(Device::OpenUrl(url)) << url;
    Device::SetBrowserCommand("/bin/false");
    EXPECT_FALSE(Device::OpenUrl("https://example.org")) << "a handler that fails is a failure";
    Device::SetBrowserCommand("/bin/true");
    EXPECT_TRUE(Device::OpenUrl("https://example.org"));
    Device::SetBrowserCommand("xdg-open");

    // Headless there is no window system for a native box: nobody was asked.
    EXPECT_EQ(Device::AskYesNo("Leave?", "Really?", "Yes", "No"), DialogAnswer::Unavailable);
    EXPECT_TRUE(Log::Contains("The dialog [Leave?] couldn't be shown"));
    Device::SetDialogResponder([](const std::string&) { return DialogAnswer::Yes; });
    EXPECT_EQ(Device::AskYesNo("Leave?", "Really?", "Yes", "No"), DialogAnswer::Yes);
    Device::SetDialogResponder(nullptr);

    std::string error;
    EXPECT_FALSE(Device::RequestInAppReview(error));
    EXPECT_FALSE(error.empty());

    EXPECT_FALSE(h.app().quitRequested());
    Device::Quit();
    EXPECT_TRUE(h.app().quitRequested());
}

}  // namespace
