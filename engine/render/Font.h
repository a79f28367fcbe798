// Fonts by resource path ("Fonts/NotoSans-Regular"), opened at any pixel size on demand.
//
// A resource path names either a font file under assets/ (.ttf, .otf, .ttc) or a descriptor,
// NAME.font.json, that points at a font file installed on the system:
//   { "file": "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf",
//     "bold": "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
//     "italic": "...", "boldItalic": "...", "weight": "bold" }
// Each face is a path (relative paths are taken from the descriptor's folder), a list of
// paths of which the first existing one is used, or { "file": ..., "index": N } for a face
// of a collection (.ttc). A style without a face of its own is drawn by slanting or
// thickening the regular face.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1, Italic = 2, BoldAndItalic = 3 };

class Font {
public:
    // A font file and the index of the face inside it (non-zero only in collections).
    struct Face {
        std::string file;
        long index = 0;
        bool empty() const { return file.empty(); }
    };

    explicit Font(std::string path, std::string file, long faceIndex = 0)
        : path_(std::move(path)), faces_{Face{std::move(file), faceIndex}} {}
    const std::string& path() const { return path_; }            // the resource path it was loaded by
    const std::string& file() const { return faces_[0].file; }   // the font file on disk
    long faceIndex() const { return faces_[0].index; }
    // The resource path under assets/ (a .ttf/.otf/.ttc file, or a .font.json naming a system font file).
    // Loaded once and cached; a missing path or font file is logged and gives null. Any thread.
    static std::shared_ptr<const Font> Load(const std::string& path);

    // The face that draws `style`: the font's own face for it when it has one, else the
    // closest it has (bold for bold italic, then the regular face). `synthesised` is what
    // the rasteriser must add to that face: Normal, Bold, Italic or BoldAndItalic.
    const Face& FaceFor(FontStyle style, FontStyle& synthesised) const;
    // Gives a style a face of its own (used while building a font, before it is shared).
    void SetStyleFace(FontStyle style, Face face) { faces_[int(style) & 3] = std::move(face); }

    // The fonts that supply, in order, the glyphs another font lacks: the list "fonts" of
    // "Fonts/FallbackChain" (one font for every script the game ships). Without that file, or
    // with none of its fonts installed, "Fonts/DejaVuSans" alone (logged once). Fonts of the
    // list that cannot be loaded are left out.
    static const std::vector<std::shared_ptr<const Font>>& FallbackChain();
    static constexpr const char* kFallbackChainPath = "Fonts/FallbackChain";
    static constexpr const char* kLastResortPath = "Fonts/DejaVuSans";

    // The regular face itself is of a bold weight ("weight": "bold" in the descriptor): text
    // drawn with it looks bold although its style is Normal, and what the fallback chain
    // draws for it is bold too.
    bool boldWeight() const { return boldWeight_; }
    void SetBoldWeight(bool bold) { boldWeight_ = bold; }

    // Measuring without drawing, main thread only. Whether the font itself has a glyph for a
    // code point (the fallback not consulted).
    bool HasCharacter(char32_t c) const;
    // The advance of a character at a pixel size and style, in pixels, from this font or else
    // the fallback chain; false when none has it.
    bool GetCharacterAdvance(char32_t c, int pixelSize, FontStyle style, float& advance) const;

private:
    std::string path_;
    bool boldWeight_ = false;
    Face faces_[4];  // by FontStyle; empty: synthesised from faces_[0]
};
using FontPtr = std::shared_ptr<const Font>;

template <>
struct FieldIO<FontPtr> {
    static void Read(const Json& j, FontPtr& value, LoadContext& context);
    static void Remap(FontPtr&, CloneContext&) {}
    static void Write(Json& out, const FontPtr& value) { out = value ? Json(value->path()) : Json(nullptr); }
};

}  // namespace engine
