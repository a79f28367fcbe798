// The framework's static toolbox: platform flags, screen-shape tests, delayed calls,
// stored values, resources with an error message, a typed getter into parsed JSON,
// texture download and sprites, MD5 and Base64, and store links.
#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/JsonText.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/io/Http.h"
#include "engine/render/Texture.h"
#include "frame/Constants.h"

namespace MeboCore {

enum class EditorForcePlatformType : int32_t { None = 0, Android = 1, IOS = 2 };

class Utils {
public:
    // The desktop build is the Android flavour on a desktop bridge; the iOS flavour is a build
    // option. In a development (--editor) run a forced platform from the previous run applies.
    static bool IsAndroid();
    static bool IsIOS();
    static bool IsEditor() { return editorRun_; }
    static void SetEditorRun(bool editor) { editorRun_ = editor; }
    static void SetForcePlatformForNextPlayMode(EditorForcePlatformType type);
    // Reads the forced platform once (editor runs only), logs it and deletes the key.
    static void LoadEditorForcePlatformIfNeeded();

    // The angle, as a share of its widest, of a rock that dies away over t from 0 to 1: three
    // swings, 0 at both ends. What wiggles to answer a touch rocks by it.
    static float RockSwing(float t);

    // Screen shape, from the current screen size in pixels.
    static bool IsPortrait();
    static bool IsLandscape();
    static float GetScreenAspectRatio();
    static bool IsVeryTallScreen();
    static bool IsTallScreen();
    static bool IsWideScreen();
    static bool IsVeryWideScreen();
    static ScreenType GetScreenType();
    static ScreenType ScreenTypeOf(int width, int height);

    // Delayed calls run as routines on `owner` and end silently with it.
    static engine::RoutineHandle SetTimer(engine::Component* owner, float duration, std::function<void()> action);
    static engine::RoutineHandle ExecuteNextFrame(engine::Component* owner, std::function<void()> action);
    static engine::RoutineHandle ExecuteAfterEndOfFrame(engine::Component* owner, std::function<void()> action);

    // Stored values.
    static void IncrementPreferenceInt(const std::string& key);
    // Reads a record stored as JSON text. False (quietly) when nothing is stored; false with an
    // error naming T when the text does not read as a T.
    template <class T>
    static bool TryLoadFromPreferences(const std::string& key, std::shared_ptr<T>& loadedObject,
                                       const char* typeName);

    // A resource by path, with "Asset of type[...] is null for path[...]" when there is none.
    static engine::SpritePtr LoadSpriteFromResources(const std::string& path);
    static bool LoadTextFromResources(const std::string& path, std::string& out);

    // A value out of nested JSON objects by a path of keys; the default of T (with the log
    // lines of the toolbox) when it cannot be had. T: int, float, std::string, bool, int64_t,
    // double, or engine::Json (any value).
    template <class T>
    static T GetValueFromJsonDictionary(const engine::Json& dictionary, const std::vector<std::string>& keysPath);

    // Downloads a picture and hands the decoded texture to `assign`; a failed request or a body
    // that is not a picture is logged and `assign` is not called. The request goes with the
    // routine, also when the routine is abandoned.
    static engine::Routine DownloadTexture(std::string uri, std::function<void(std::shared_ptr<engine::Texture>)> assign);
    // Makes sure the picture cache (FileManager) holds the picture `name`, downloading it from
    // `url` when it does not, then calls assign(name); calls onFailed() when it cannot. A cached
    // picture is checked by decoding it on the picture worker: one that does not decode is
    // deleted and downloaded again. A download is checked (header size, decode) on the worker
    // too and written to the cache from there; the frame thread only polls. A picture the cache
    // folder cannot take (or with no data folder) is kept in memory for the session instead.
    static engine::Routine DownloadOrLoadTexture(std::string name, std::string url,
                                                 std::function<void(const std::string&)> assign,
                                                 std::function<void()> onFailed = nullptr,
                                                 engine::HttpOptions options = {});
    // A sprite over the whole texture, pivot at the centre, 100 pixels per unit.
    static engine::SpritePtr CreateSprite(std::shared_ptr<engine::Texture> texture);

    // `format` with each "{i}" replaced by args[i]; placeholders without an argument stay.
    static std::string FormatText(const std::string& format, const std::vector<std::string>& args);

    // MD5 of the text's ASCII form (each character outside ASCII becomes "?"), 32 uppercase hex digits.
    static std::string CalculateMD5Hash(const std::string& input);
    static std::string ConvertStringToBase64String(const std::string& text);
    static std::string ConvertBase64StringToString(const std::string& base64);

    // (store link, web page) for a package name, by the configured store.
    static std::pair<std::string, std::string> GetStoreUrl(const std::string& storeId);
    // Views `url`; when nothing takes it, views `fallbackUrl`, or else runs `fallbackAction`.
    // Returns whether a link was opened.
    static bool OpenSpecialUrlAndroid(const std::string& url, const std::string& fallbackUrl = "",
                                      const std::function<void()>& fallbackAction = nullptr);
    // Offers rating this game: the store's review flow when built for a store that has one,
    // otherwise (or when the flow fails) the store page, then its web page.
    static engine::Routine RateApp();

private:
    static std::string TextForm(const engine::Json& value);
    static const char* TypeNameOf(const engine::Json& value);
    static void ReportJsonParse(const char* what, const std::string& text);
    static bool ParseInt(const std::string& text, int& out);
    static bool ParseFloat(const std::string& text, float& out);
    static const engine::Json* Walk(const engine::Json& dictionary, const std::vector<std::string>& keysPath);
    static bool ReadPreferenceText(const std::string& key, std::string& out);
    static inline bool editorRun_ = false;
    static inline EditorForcePlatformType forced_ = EditorForcePlatformType::None;
};

template <class T>
T Utils::GetValueFromJsonDictionary(const engine::Json& dictionary, const std::vector<std::string>& keysPath) {
    if (keysPath.empty()) return T{};
    const engine::Json* value = Walk(dictionary, keysPath);
    if (!value) return T{};
    if constexpr (std::is_same_v<T, int>) {
        int out = 0;
        const std::string text = TextForm(*value);
        if (ParseInt(text, out)) return out;
        ReportJsonParse("Cant parse to int stringValue[", text);
        return 0;
    } else if constexpr (std::is_same_v<T, float>) {
        float out = 0;
        const std::string text = TextForm(*value);
        if (ParseFloat(text, out)) return out;
        ReportJsonParse("Cant parse to float stringValue[", text);
        return 0.f;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value->is_string() ? value->get<std::string>() : TextForm(*value);
    } else if constexpr (std::is_same_v<T, engine::Json>) {
        return *value;
    } else {
        const bool matches = (std::is_same_v<T, bool> && value->is_boolean()) ||
                             (std::is_same_v<T, int64_t> && value->is_number_integer()) ||
                             (std::is_same_v<T, double> && value->is_number_float());
        if (matches) return value->get<T>();
        const char* name = std::is_same_v<T, bool> ? "bool" : std::is_same_v<T, int64_t> ? "int64" : "double";
        engine::Log::Error(std::string("Wrong type! T[") + name + "] and got type " + TypeNameOf(*value));
        return T{};
    }
}

template <class T>
bool Utils::TryLoadFromPreferences(const std::string& key, std::shared_ptr<T>& loadedObject, const char* typeName) {
    loadedObject.reset();
    std::string text;
    if (!ReadPreferenceText(key, text) || text.empty()) return false;
    engine::Json data;
    if (std::string error; !engine::ParseJson(text, data, error, false)) {
        engine::Log::Error(std::string("TryLoadFromPreferences: cannot read a ") + typeName + " from [" + text +
                           "] Exception: " + error);
        return false;
    }
    if (!data.is_object()) {
        engine::Log::Error(std::string("TryLoadFromPreferences: the stored ") + typeName + " is empty [" + text + "]");
        return false;
    }
    auto record = std::make_shared<T>();
    engine::LoadContext context;
    context.source = "the preference [" + key + "]";
    engine::FieldIO<T>::Read(data, *record, context);
    loadedObject = record;
    return true;
}

}  // namespace MeboCore
