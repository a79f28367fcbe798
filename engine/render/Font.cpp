/*
 * Finds, loads and caches fonts, and chooses the face that draws a style. Font::Load() looks in
 * g_fonts first, then finds the file and either wraps a font file directly or has ReadDescriptor()
 * build the font from JSON, with ReadFace() picking an installed file for each face. A font is
 * completed before it enters the cache and is handed out as const. Measuring goes through
 * SizedFace, and GetCharacterAdvance() goes on to FallbackChain() when the font lacks the
 * character.
 */
#include "engine/render/Font.h"

#include <filesystem>
#include <mutex>
#include <unordered_map>

#include "engine/core/JsonText.h"
#include "engine/core/Assets.h"
#include "engine/core/Template.h"
#include "engine/render/GlyphCache.h"

namespace engine {
namespace {

std::mutex g_mutex;  // fields naming fonts are read on the loading thread too
std::unordered_map<std::string, FontPtr> g_fonts;

bool EndsWith(const std::string& s, const char* tail) {
    const size_t n = std::char_traits<char>::length(tail);
    return s.size() >= n && s.compare(s.size() - n, n, tail) == 0;
}

// The error_code overload makes an unreadable path count as missing instead of throwing.
bool IsFile(const std::string& file) {
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

// A face entry of a descriptor: "path", ["path", "alternative", ...] or {"file": ..., "index": N}.
// `face.file` stays empty when none of the named files exists; `named` tells whether any was.
void ReadFace(const Json& j, const std::filesystem::path& folder, Font::Face& face, std::string& named) {
    // An object's "file" may itself be a path, a list or another object, hence the recursion.
    // "index" is read afterwards, so the outermost one wins.
    if (j.is_object()) {
        if (auto f = j.find("file"); f != j.end()) ReadFace(*f, folder, face, named);
        if (auto i = j.find("index"); i != j.end() && i->is_number_integer()) face.index = i->get<long>();
        return;
    }
    auto tryPath = [&](const Json& p) {
        if (!p.is_string() || !face.file.empty()) return;
        std::filesystem::path file = p.get<std::string>();
        if (file.is_relative()) file = folder / file;
        // Remembers the first path tried, so that an error message can name a file even when none
        // of them exists.
        if (named.empty()) named = file.string();
        if (IsFile(file.string())) face.file = file.string();
    };
    if (j.is_array()) {
        for (const Json& p : j) tryPath(p);
    } else {
        tryPath(j);
    }
}

FontPtr ReadDescriptor(const std::string& path, const std::string& descriptor) {
    Json j;
    std::string error;
    if (!scenefile::ReadJsonFile(descriptor, j, error)) {
        Log::Error("The font [" + path + "] couldn't be read: " + error);
        return nullptr;
    }
    if (!j.is_object() || !j.contains("file")) {
        Log::Error("The font [" + path + "] names no font file");
        return nullptr;
    }
    const std::filesystem::path folder = std::filesystem::path(descriptor).parent_path();
    Font::Face regular;
    std::string named;
    // The descriptor as a whole serves as the regular face's entry: its top-level "file" and
    // "index" describe that face, and ReadFace() ignores the other keys.
    ReadFace(j, folder, regular, named);
    if (regular.empty()) {
        Log::Error("The font file of [" + path + "] is not installed: " + (named.empty() ? DescribeJson(j["file"]) : named));
        return nullptr;
    }
    auto font = std::make_shared<Font>(path, regular.file, regular.index);
    if (auto w = j.find("weight"); w != j.end()) font->SetBoldWeight(w->is_string() && w->get<std::string>() == "bold");
    const std::pair<const char*, FontStyle> styles[] = {
        {"bold", FontStyle::Bold}, {"italic", FontStyle::Italic}, {"boldItalic", FontStyle::BoldAndItalic}};
    // A missing style face is not an error. The slot stays empty, and FaceFor() then falls back to
    // another face and reports the style that has to be added.
    for (const auto& [key, style] : styles) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        Font::Face face;
        std::string styleNamed;
        ReadFace(*it, folder, face, styleNamed);
        if (face.empty()) {
            Log::Warning("The " + std::string(key) + " face of [" + path + "] is not installed (" + styleNamed +
                         "); it is drawn from the regular one");
            continue;
        }
        font->SetStyleFace(style, std::move(face));
    }
    return font;
}

}  // namespace

// The lock is not held while the file is looked up and read, so two threads may build the same
// font at once. emplace() keeps the entry that got in first, and both callers receive that one. A
// failure is not cached: the next call for the path tries again and logs again.
FontPtr Font::Load(const std::string& path) {
    {
        std::lock_guard lock(g_mutex);
        if (auto it = g_fonts.find(path); it != g_fonts.end()) return it->second;
    }
    const std::string found = Assets::Find(path, {".font.json", ".ttf", ".otf", ".ttc", ""});
    FontPtr font;
    if (found.empty()) {
        Log::Error("No font at path[" + path + "]");
    } else if (EndsWith(found, ".json")) {
        font = ReadDescriptor(path, found);
    } else {
        font = std::make_shared<Font>(path, found);
    }
    if (!font) return nullptr;
    std::lock_guard lock(g_mutex);
    return g_fonts.emplace(path, font).first->second;
}

const std::vector<FontPtr>& Font::FallbackChain() {
    static std::once_flag once;
    static std::vector<FontPtr> chain;
    // The list is built once, by the first caller, while others wait. It does not change
    // afterwards, which is why a reference to it can be returned.
    std::call_once(once, [] {
        const std::string file = Assets::Find(kFallbackChainPath, {".json"});
        Json j;
        std::string error;
        if (file.empty()) {
            Log::Error(std::string("No fallback font list at path[") + kFallbackChainPath + "]; only " + kLastResortPath +
                       " stands in for missing glyphs");
        } else if (!scenefile::ReadJsonFile(file, j, error) || !j.is_object() || !j.contains("fonts") ||
                   !j["fonts"].is_array()) {
            Log::Error(std::string("The fallback font list [") + kFallbackChainPath + "] couldn't be read" +
                       (error.empty() ? ": it needs a list \"fonts\"" : ": " + error));
        } else {
            for (const Json& p : j["fonts"])
                if (p.is_string())
                    if (FontPtr font = Load(p.get<std::string>())) chain.push_back(std::move(font));
        }
        // Reached after each kind of failure above, and also when the list was read but none of
        // its fonts loaded. If this font fails too, the chain is empty.
        if (chain.empty())
            if (FontPtr last = Load(kLastResortPath)) chain.push_back(std::move(last));
    });
    return chain;
}

const Font::Face& Font::FaceFor(FontStyle style, FontStyle& synthesised) const {
    // The style values are bits (Bold 1, Italic 2), so the mask keeps the index within the four
    // faces.
    const int want = int(style) & 3;
    if (!faces_[want].empty()) {
        synthesised = FontStyle::Normal;
        return faces_[want];
    }
    // Bold italic without a face of its own: start from the bold face, then the italic one.
    for (const int part : {int(FontStyle::Bold), int(FontStyle::Italic)})
        if ((want & part) && !faces_[part].empty()) {
            // What the chosen face already supplies is taken out. For bold italic (3) with a bold
            // face only, 3 & ~1 leaves 2, so the bold face is slanted.
            synthesised = FontStyle(want & ~part);
            return faces_[part];
        }
    synthesised = FontStyle(want);
    return faces_[0];
}

bool Font::HasCharacter(char32_t c) const {
    // Only the presence of the glyph is asked for, so the size here just selects which SizedFace
    // is used.
    const SizedFace* face = SizedFace::Get(*this, 32, FontStyle::Normal);
    return face && face->Has(c);
}

bool Font::GetCharacterAdvance(char32_t c, int pixelSize, FontStyle style, float& advance) const {
    auto tryFont = [&](const Font& font) {
        const FontStyle drawn = &font != this && boldWeight_ ? FontStyle(int(style) | int(FontStyle::Bold)) : style;
        const SizedFace* face = SizedFace::Get(font, pixelSize, drawn);
        if (!face || !face->Has(c)) return false;
        advance = float(face->Advance(c));
        return true;
    };
    if (tryFont(*this)) return true;
    // The chain may contain this font, which has been tried already.
    for (const FontPtr& font : FallbackChain())
        if (font.get() != this && tryFont(*font)) return true;
    return false;
}

void FieldIO<FontPtr>::Read(const Json& j, FontPtr& value, LoadContext& context) {
    // Cleared first, so a null, a bad field or a failed load leaves no earlier font behind.
    value = nullptr;
    if (j.is_null()) return;
    if (!j.is_string()) return fields::ReportBadField(context, "a font path", j);
    value = Font::Load(j.get<std::string>());
}

}  // namespace engine
