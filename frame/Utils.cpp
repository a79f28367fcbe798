/*
 * Holds the framework's shared helpers: platform and screen shape tests, delayed calls, stored
 * values, JSON lookup, text conversion, picture download and store links. The platform tests
 * depend on a forced platform, which LoadEditorForcePlatformIfNeeded() must load before they are
 * asked; the screen tests read the current size on each call. Lookups and conversions that fail
 * give null, false or an empty text. Work that has to wait is written as routines, and a picture
 * travels from DownloadOrLoadTexture() through LoadOrDownload() into FileManager's cache, whose
 * instance is looked up again after a wait because it may have gone meanwhile.
 */
#include "frame/Utils.h"

#include <openssl/evp.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <numbers>

#include "engine/core/Routine.h"
#include "engine/io/Http.h"
#include "engine/io/Prefs.h"
#include "engine/io/Resources.h"
#include "engine/platform/Device.h"
#include "engine/platform/Screen.h"
#include "engine/io/PictureWorker.h"
#include "frame/SettingsManager.h"
#include "promo/FileManager.h"

namespace MeboCore {

using engine::Screen;
using Ratios = Constants::AspectRatios;

namespace {
constexpr const char* kForcePlatformKey = "MeboCore_EditorForcePlatform";

// These three routines take the action by value: the routine's frame must own it, since the
// caller's copy is gone by the time the wait ends. The wait here follows the game clock, not real
// time as engine::WaitUnscaled does.
engine::Routine TimerRoutine(float duration, std::function<void()> action) {
    co_await engine::Wait(duration);
    if (action) action();
}
engine::Routine NextFrameRoutine(std::function<void()> action) {
    co_await engine::NextFrame();
    if (action) action();
}
engine::Routine EndOfFrameRoutine(std::function<void()> action) {
    co_await engine::EndOfFrame();
    if (action) action();
}

// Percent-encodes everything but the characters a package name is made of.
std::string EncodeQueryValue(const std::string& value) {
    std::string out;
    // The byte is read as unsigned because std::isalnum is undefined for negative values. Each
    // byte of a UTF-8 character is encoded on its own: a space becomes "%20", and "é" becomes
    // "%C3%A9".
    for (unsigned char c : value) {
        if (std::isalnum(c) || c == '.' || c == '_' || c == '-') {
            out += char(c);
        } else {
            // Room for the percent sign, two hex digits and the terminator.
            char buf[4];
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        }
    }
    return out;
}
}  // namespace

// --- platform --------------------------------------------------------------------------

bool Utils::IsAndroid() {
    // A forced platform counts only in an editor run; otherwise the build decides. IsIOS() mirrors
    // this test, so exactly one of the two is true in either case.
    if (editorRun_ && forced_ != EditorForcePlatformType::None) return forced_ == EditorForcePlatformType::Android;
#ifdef CUPCAKE_IOS
    return false;
#else
    return true;
#endif
}

bool Utils::IsIOS() {
    if (editorRun_ && forced_ != EditorForcePlatformType::None) return forced_ == EditorForcePlatformType::IOS;
#ifdef CUPCAKE_IOS
    return true;
#else
    return false;
#endif
}

// Only stores the wish. The current run keeps its platform until LoadEditorForcePlatformIfNeeded()
// reads the key.
void Utils::SetForcePlatformForNextPlayMode(EditorForcePlatformType type) {
    engine::Prefs::SetInt(kForcePlatformKey, int(type));
}

void Utils::LoadEditorForcePlatformIfNeeded() {
    if (!editorRun_ || !engine::Prefs::HasKey(kForcePlatformKey)) return;
    const int value = engine::Prefs::GetInt(kForcePlatformKey);
    // The 1 and 2 must match the enum's numbers, as SetForcePlatformForNextPlayMode() stores the
    // enum as an int. A number outside these two falls back to None.
    forced_ = value == 1 ? EditorForcePlatformType::Android
              : value == 2 ? EditorForcePlatformType::IOS
                           : EditorForcePlatformType::None;
    engine::Log::Warning(std::string("Editor: this run behaves as ") +
                         (forced_ == EditorForcePlatformType::Android ? "Android"
                          : forced_ == EditorForcePlatformType::IOS   ? "iOS"
                                                                      : "the build's platform"));
    // Deleting the key makes the choice last for one run; forced_ carries it from here on.
    engine::Prefs::DeleteKey(kForcePlatformKey);
}

// --- screen shape ----------------------------------------------------------------------

bool Utils::IsPortrait() { return Screen::width() < Screen::height(); }
bool Utils::IsLandscape() { return Screen::width() > Screen::height(); }
// Three full sine swings while t goes from 0 to 1, fading linearly to rest. At t = 0.25 the sine
// is at -1 and the fade at 0.75, giving -0.75; at t = 1 the factor (1 - t) brings it to 0.
float Utils::RockSwing(float t) { return std::sin(t * 3 * 2 * std::numbers::pi_v<float>) * (1 - t); }

float Utils::GetScreenAspectRatio() { return float(Screen::width()) / float(Screen::height()); }
// The four shape tests look at the ratio alone and overlap: a ratio that passes both limits is
// tall as well as very tall. Callers therefore ask for the "very" form first, as
// TransformScaler::FixScale() does.
bool Utils::IsVeryTallScreen() { return GetScreenAspectRatio() <= Ratios::VERY_TALL_SCREEN; }
bool Utils::IsTallScreen() { return GetScreenAspectRatio() <= Ratios::TALL_SCREEN; }
bool Utils::IsWideScreen() { return GetScreenAspectRatio() >= Ratios::WIDE_SCREEN; }
bool Utils::IsVeryWideScreen() { return GetScreenAspectRatio() >= Ratios::VERY_WIDE_SCREEN; }
ScreenType Utils::GetScreenType() { return ScreenTypeOf(Screen::width(), Screen::height()); }

// Gives one class only, so the stricter limit is tested first in both branches. A square screen
// takes the lower branch here, although IsPortrait() is false for it. The height must not be 0.
ScreenType Utils::ScreenTypeOf(int width, int height) {
    const float ratio = float(width) / float(height);
    if (width > height) {
        if (ratio >= Ratios::VERY_WIDE_SCREEN) return ScreenType::VeryWide;
        if (ratio >= Ratios::WIDE_SCREEN) return ScreenType::Wide;
        return ScreenType::LandscapeTablet;
    }
    if (ratio <= Ratios::VERY_TALL_SCREEN) return ScreenType::VeryTall;
    if (ratio <= Ratios::TALL_SCREEN) return ScreenType::Tall;
    return ScreenType::PortraitTablet;
}

// --- delayed calls ---------------------------------------------------------------------

engine::RoutineHandle Utils::SetTimer(engine::Component* owner, float duration, std::function<void()> action) {
    return owner ? owner->StartRoutine(TimerRoutine(duration, std::move(action))) : engine::RoutineHandle{};
}

engine::RoutineHandle Utils::ExecuteNextFrame(engine::Component* owner, std::function<void()> action) {
    return owner ? owner->StartRoutine(NextFrameRoutine(std::move(action))) : engine::RoutineHandle{};
}

engine::RoutineHandle Utils::ExecuteAfterEndOfFrame(engine::Component* owner, std::function<void()> action) {
    return owner ? owner->StartRoutine(EndOfFrameRoutine(std::move(action))) : engine::RoutineHandle{};
}

// --- stored values and resources -------------------------------------------------------

void Utils::IncrementPreferenceInt(const std::string& key) {
    // Stops at the largest int rather than wrapping round to a negative count.
    const int value = engine::Prefs::GetInt(key, 0);
    // A key not stored yet counts as 0, so its first increment stores 1.
    engine::Prefs::SetInt(key, value == INT_MAX ? value : value + 1);
}

bool Utils::ReadPreferenceText(const std::string& key, std::string& out) {
    // An absent key reads as an empty text and still counts as a success.
    out = engine::Prefs::GetString(key, "");
    return true;
}

engine::SpritePtr Utils::LoadSpriteFromResources(const std::string& path) {
    engine::SpritePtr sprite = engine::Resources::LoadSprite(path);
    // The error is only logged; the caller still receives the null sprite and has to handle it.
    if (!sprite) engine::Log::Error("Asset of type[Sprite] is null for path[" + path + "]");
    return sprite;
}

bool Utils::LoadTextFromResources(const std::string& path, std::string& out) {
    if (engine::Resources::LoadText(path, out)) return true;
    engine::Log::Error("Asset of type[TextAsset] is null for path[" + path + "]");
    return false;
}

// --- JSON ------------------------------------------------------------------------------

const engine::Json* Utils::Walk(const engine::Json& dictionary, const std::vector<std::string>& keysPath) {
    const engine::Json* current = &dictionary;
    // Stops before the last key: the ones handled here must lead to objects, whereas the last may
    // lead to a plain value.
    for (size_t i = 0; i + 1 < keysPath.size(); ++i) {
        const std::string& key = keysPath[i];
        auto it = current->is_object() ? current->find(key) : current->end();
        if (!current->is_object() || it == current->end()) {
            engine::Log::Error("No key found! key[" + key + "]");
            return nullptr;
        }
        if (!it->is_object()) {
            engine::Log::Error("object is not Dictionary<string, object>! key[" + key + "]");
            return nullptr;
        }
        current = &*it;
    }
    const std::string& last = keysPath.back();
    auto it = current->is_object() ? current->find(last) : current->end();
    if (!current->is_object() || it == current->end()) {
        engine::Log::Error("No value found for key[" + last + "]");
        return nullptr;
    }
    return &*it;
}

std::string Utils::TextForm(const engine::Json& value) {
    // Strings are returned bare, since dump() would put quotes round them and escape their
    // content. Numbers, lists and objects do take their JSON form from dump().
    if (value.is_string()) return value.get<std::string>();
    if (value.is_boolean()) return value.get<bool>() ? "True" : "False";
    if (value.is_null()) return "";
    return value.dump();
}

const char* Utils::TypeNameOf(const engine::Json& value) {
    switch (value.type()) {
        case engine::Json::value_t::object: return "dictionary";
        case engine::Json::value_t::array: return "list";
        case engine::Json::value_t::string: return "text";
        case engine::Json::value_t::boolean: return "bool";
        case engine::Json::value_t::number_integer:
        // Signed and unsigned integers share one name, so a message does not depend on how the
        // parser stored the number.
        case engine::Json::value_t::number_unsigned: return "int64";
        case engine::Json::value_t::number_float: return "double";
        default: return "null";
    }
}

// `what` has to end with an opening "[", which the bracket added here closes.
void Utils::ReportJsonParse(const char* what, const std::string& text) { engine::Log::Error(what + text + "]"); }

bool Utils::ParseInt(const std::string& text, int& out) {
    // Needed because strtol reads an empty text as 0, with no error and `end` on the terminator,
    // which would pass the test below.
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // Three ways to fail: errno catches numbers too large for long, *end catches leftovers as in
    // "12abc", and the range test catches what fits a 64-bit long but not an int, such as
    // 2147483648. `out` is left untouched on failure.
    if (errno || *end || v < INT32_MIN || v > INT32_MAX) return false;
    out = int(v);
    return true;
}

bool Utils::ParseFloat(const std::string& text, float& out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const float v = std::strtof(text.c_str(), &end);
    // Works as in ParseInt(): "1.5x" fails on its leftover and "1e50" on errno, as it exceeds a
    // float. The words "inf" and "nan" are numbers to strtof and pass.
    if (errno || *end) return false;
    out = v;
    return true;
}

// --- sprites, digests ------------------------------------------------------------------

engine::Routine Utils::DownloadTexture(std::string uri,
                                       std::function<void(std::shared_ptr<engine::Texture>)> assign) {
    std::shared_ptr<engine::HttpRequest> request = engine::Http::Get(uri);
    // The test captures a bare pointer; `request`, held in this routine's frame, keeps the object
    // alive during the wait.
    co_await engine::Until([req = request.get()] { return req->isDone(); });
    if (!request->succeeded()) {
        engine::Log::Error("DownloadTexture: error[" + request->error() + "] uri[" + uri + "]");
        co_return;
    }
    const std::vector<uint8_t>& bytes = request->bytes();
    std::shared_ptr<engine::Texture> texture = engine::Texture::FromEncodedBytes(bytes.data(), bytes.size(), uri);
    // `bytes` refers into the request, so the request may be let go only after the texture is
    // decoded, and `bytes` must not be read below this line.
    request.reset();
    // `assign` is called only with a real texture; after a failed download or decoding the caller
    // hears nothing.
    if (texture && assign) assign(std::move(texture));
}

namespace {

// The picture of one address into the picture cache: the cached file when it decodes, else
// downloaded, checked, decoded and written. `fetched` tells whether the cache holds it now; a
// picture the folder cannot take is kept in memory instead.
engine::Routine LoadOrDownload(std::string name, std::string url, engine::HttpOptions options, bool& fetched) {
    if (!FileManager::instance) co_return;
    // Checked before the name is turned into a path, so only a plain file name reaches the folder
    // calls below.
    if (!FileManager::IsValidTextureName(name)) {
        engine::Log::Error("DownloadOrLoadTexture: the name [" + name + "] is not a plain file name");
        co_return;
    }
    if (FileManager::instance->IsHeldInMemory(name)) {
        fetched = true;
        co_return;
    }
    // Empty when there is no data folder: the picture is then only decoded.
    const std::string path = FileManager::instance->CreateTexturePathFromName(name);
    if (!path.empty() && FileManager::instance->TextureExists(name)) {
        std::shared_ptr<engine::PictureJob> check =
            engine::PictureWorker::DecodeFile(path, FileManager::kMaxPictureSide);
        co_await engine::Until([job = check.get()] { return job->isDone(); });
        // The manager may have been destroyed during the wait, so the instance is tested again
        // before it is used.
        if (!FileManager::instance) co_return;
        if (check->succeeded()) {
            FileManager::instance->AdoptDecoded(name, check->TakePicture());
            fetched = true;
            co_return;
        }
        engine::Log::Info("The cached picture [" + name + "] does not load (" + check->error() +
                          "): downloading it again");
        // The unreadable file is removed, and control falls through to the download as if it had
        // never been cached.
        FileManager::instance->DeleteTexture(name);
    }
    std::shared_ptr<engine::HttpRequest> request = engine::Http::Get(url, options);
    co_await engine::Until([req = request.get()] { return req->isDone(); });
    if (!request->succeeded()) {
        engine::Log::Info("DownloadTexture: error[" + request->error() + "] uri[" + url + "]");
        co_return;
    }
    // A copy, because the request is let go on the next line while the bytes may be needed for a
    // second decoding and for KeepInMemory().
    std::vector<uint8_t> bytes = request->bytes();
    request.reset();
    std::shared_ptr<engine::PictureJob> save =
        engine::PictureWorker::DecodeBytes(bytes, FileManager::kMaxPictureSide, path);
    co_await engine::Until([job = save.get()] { return job->isDone(); });
    if (!FileManager::instance) co_return;
    // With an empty path the job can succeed without a file being written, so success alone is not
    // enough to record the picture as stored.
    if (save->succeeded() && !path.empty()) {
        FileManager::instance->RecordWritten(name);
        FileManager::instance->AdoptDecoded(name, save->TakePicture());
        fetched = true;
        co_return;
    }
    // Not written, or not even decoded: decoding alone tells a folder that refuses the file
    // from a picture that is broken.
    std::shared_ptr<engine::PictureJob> decode = save;
    // Without a folder, `save` was already a pure decoding and its result stands. With one, the
    // save has failed, so the same bytes are decoded again without a path: success now means that
    // only the writing failed.
    if (!path.empty()) {
        decode = engine::PictureWorker::DecodeBytes(bytes, FileManager::kMaxPictureSide);
        co_await engine::Until([job = decode.get()] { return job->isDone(); });
        if (!FileManager::instance) co_return;
    }
    if (!decode->succeeded()) {
        engine::Log::Info("DownloadTexture: error[" + decode->error() + "] uri[" + url + "]");
        co_return;
    }
    // The bytes are moved only here, after the last job that reads them. The final argument gives
    // the reason why the picture is not on disk.
    FileManager::instance->KeepInMemory(name, std::move(bytes), decode->TakePicture(),
                                        path.empty() ? std::string("there is no data folder") : save->error());
    fetched = true;
}

}  // namespace

// Ends with either assign(name) or onFailed(), never both, and either may be empty. `assign`
// receives the name rather than the picture, which by then is held by FileManager.
engine::Routine Utils::DownloadOrLoadTexture(std::string name, std::string url,
                                             std::function<void(const std::string&)> assign,
                                             std::function<void()> onFailed, engine::HttpOptions options) {
    bool fetched = false;
    if (!FileManager::instance) {
        engine::Log::Error("DownloadOrLoadTexture: there is no picture cache for [" + name + "]");
    } else {
        // `name` is copied because it is needed again for `assign`; `url` and `options` are not,
        // so they are moved.
        engine::Routine fetch = LoadOrDownload(name, std::move(url), std::move(options), fetched);
        co_await fetch;
    }
    // Tested again because the manager can vanish while the fetch runs; a picture fetched into a
    // lost cache counts as failed.
    if (fetched && FileManager::instance) {
        if (assign) assign(name);
    } else if (onFailed) {
        onFailed();
    }
}

engine::SpritePtr Utils::CreateSprite(std::shared_ptr<engine::Texture> texture) {
    if (!texture) return nullptr;
    auto sprite = std::make_shared<engine::Sprite>();
    // The sprite covers the whole texture and pivots at its centre. At 100 pixels per unit, a
    // texture 200 pixels wide makes a sprite 2 units wide.
    sprite->rect = {0, 0, float(texture->width()), float(texture->height())};
    sprite->pivot = {0.5f, 0.5f};
    sprite->pixelsPerUnit = 100;
    sprite->name = texture->name();
    // Has to come after the size and name are read, as the move empties `texture`.
    sprite->texture = std::move(texture);
    return sprite;
}

// Replaces {0}, {1} and so on by the argument of that index: "{0} of {1}" with "2" and "5" gives
// "2 of 5". Doubled braces are no escape: "{{0}}" with "A" gives "{A}".
std::string Utils::FormatText(const std::string& format, const std::vector<std::string>& args) {
    // One pass over the format, so placeholders inside an argument are never replaced.
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        const size_t close = format[i] == '{' ? format.find('}', i) : std::string::npos;
        size_t index = 0;
        const char *first = format.data() + i + 1, *last = format.data() + close;
        // The number must fill the whole space between the braces, so "{}", "{x}" and "{0:00}"
        // stay as they are, as does "{7}" when there are only two arguments.
        if (close != std::string::npos && close > i + 1 && std::from_chars(first, last, index).ptr == last &&
            index < args.size()) {
            out += args[index];
            // Jumps to the closing brace; the loop's own increment then steps past it.
            i = close;
        } else {
            out += format[i];
        }
    }
    return out;
}

std::string Utils::CalculateMD5Hash(const std::string& input) {
    // One "?" per character outside ASCII, however many bytes its UTF-8 form takes.
    std::string ascii;
    for (size_t i = 0; i < input.size(); ++i) {
        const unsigned char c = input[i];
        if (c < 0x80) {
            ascii += char(c);
        } else if ((c & 0xC0) != 0x80) {
            ascii += '?';
        }
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // The result is 32 uppercase hex digits, or an empty text if the digest cannot be computed.
    if (!EVP_Digest(ascii.data(), ascii.size(), digest, &length, EVP_md5(), nullptr)) return "";
    std::string hex;
    char buf[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(buf, sizeof buf, "%02X", digest[i]);
        hex += buf;
    }
    return hex;
}

std::string Utils::ConvertStringToBase64String(const std::string& text) {
    // Four characters for each started group of three bytes, plus one for the terminator that
    // EVP_EncodeBlock writes. Five bytes need 4 * 2 + 1 = 9; the call returns 8, and the resize
    // below drops the terminator.
    std::string out(4 * ((text.size() + 2) / 3) + 1, '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(text.data()), int(text.size()));
    if (n < 0) {
        engine::Log::Error("Failed to convert string to Base64String! stringToConvert[" + text +
                           "] Exception: encoding failed");
        return "";
    }
    out.resize(size_t(n));
    return out;
}

std::string Utils::ConvertBase64StringToString(const std::string& base64) {
    auto fail = [&](const char* why) {
        engine::Log::Error("Failed to convert Base64String to string! base64String[" + base64 + "] Exception: " + why);
        return std::string();
    };
    // The text is checked by hand before decoding because EVP_DecodeBlock tolerates white space at
    // the ends, which this function rejects.
    if (base64.size() % 4 != 0) return fail("the length is not a multiple of 4");
    size_t padding = 0;
    for (size_t i = 0; i < base64.size(); ++i) {
        const char c = base64[i];
        const bool alphabet = std::isalnum(static_cast<unsigned char>(c)) || c == '+' || c == '/';
        if (c == '=') {
            // "=" may stand only in the last two places: "A=BC" fails here. "AB=C" gets past this
            // test and fails on the "C", since nothing may follow padding.
            if (i + 2 < base64.size()) return fail("padding inside the text");
            ++padding;
        } else if (!alphabet || padding) {
            return fail("a character outside the Base64 alphabet");
        }
    }
    std::string out(base64.size() / 4 * 3 + 1, '\0');
    const int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                  reinterpret_cast<const unsigned char*>(base64.data()), int(base64.size()));
    if (n < 0) return fail("the text is not valid Base64");
    // EVP_DecodeBlock counts padding as zero bytes, so they are cut off. "SGk=" decodes to 3 bytes
    // with 1 of padding, leaving the 2 bytes of "Hi".
    out.resize(size_t(n) - padding);
    return out;
}

// --- store links -----------------------------------------------------------------------

std::pair<std::string, std::string> Utils::GetStoreUrl(const std::string& storeId) {
    // Encoding keeps the id a single query value: an "&" in it becomes "%26" instead of starting
    // another parameter.
    const std::string id = EncodeQueryValue(storeId);
    const SettingsManager* settings = SettingsManager::instance;
    const AndroidStoreType store = settings ? settings->MainSettings().androidStore : AndroidStoreType::GooglePlay;
    if (store == AndroidStoreType::AmazonAppStore)
        return {"amzn://apps/android?p=" + id, "https://www.amazon.com/gp/mas/dl/android?p=" + id};
    return {"market://details?id=" + id, "https://play.google.com/store/apps/details?id=" + id};
}

bool Utils::OpenSpecialUrlAndroid(const std::string& url, const std::string& fallbackUrl,
                                  const std::function<void()>& fallbackAction) {
    if (engine::Device::OpenUrl(url)) return true;
    // A fallback address takes precedence over the action: fallbackAction runs only when that
    // address is empty, and the result is then false.
    if (!fallbackUrl.empty()) return engine::Device::OpenUrl(fallbackUrl);
    if (fallbackAction) fallbackAction();
    return false;
}

engine::Routine Utils::RateApp() {
    const SettingsManager* settings = SettingsManager::instance;
    // Default settings for when there is no manager. They live in the routine's frame, so the
    // reference below does not dangle.
    const GameSettings none{};
    const GameSettings& game = settings ? settings->MainSettings() : none;
    // Both links are made before the wait, so nothing is read from `game` after it, when the
    // manager might be gone.
    const auto [link, fallback] = GetStoreUrl(game.androidIdentifier);
    if (game.androidStore == AndroidStoreType::GooglePlay) {
        std::string error;
        const bool launched = engine::Device::RequestInAppReview(error);
        co_await engine::NextFrame();
        // A launched review ends the routine. A failed one is logged and falls through to the
        // store page, which is where other stores go directly.
        if (launched) co_return;
        engine::Log::Error("In-app review failed: " + error);
    }
    OpenSpecialUrlAndroid(link, fallback);
}

}  // namespace MeboCore
