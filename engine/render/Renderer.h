// Drawing over SDL_Renderer. Quads are queued in drawing order and sent in batches: runs of
// quads that share a texture go to the device as one geometry call. On the software device
// upright rectangles are blitted instead, which it does several times faster.
#pragma once
#include <string>
#include <vector>

#include "engine/math/Vec.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture;
struct PixelImage;

class Renderer {
public:
    explicit Renderer(SDL_Renderer* device);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer of the running app (null in a program without one).
    static Renderer* Current() { return current_; }
    // Whether the calling thread is the one that draws (the one that made the renderer).
    static bool OnFrameThread();
    SDL_Renderer* device() const { return device_; }
    int outputWidth() const;
    int outputHeight() const;

    // Starts a frame; first destroys the textures let go of on other threads.
    void Begin(Color clear);
    // Corners in screen pixels (origin top-left) and texture coordinates, in the order
    // bottom-left, top-left, top-right, bottom-right. A null texture draws plain colour.
    void DrawQuad(const Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color color);
    // The same, always as geometry: consecutive calls with one texture go out as one batch,
    // on the software device too. Corners may come in either winding (a mirrored quad).
    void DrawQuadInBatch(const Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color color);
    // Sends what is queued.
    void Flush();
    void Present();
    // Writes the current frame (before Present) as PNG.
    bool SaveScreenshot(const std::string& path);
    // Reads the whole frame drawn so far (call before Present: after it the buffer is undefined).
    bool ReadFrame(PixelImage& out, std::string& error);
    bool software() const { return software_; }
    int batchesLastFrame() const { return batchesLastFrame_; }
    int quadsLastFrame() const { return quadsLastFrame_; }

private:
    struct Vertex {
        float x, y;
        unsigned char r, g, b, a;
        float u, v;
    };
    bool CopyRect(const Texture* texture, const Vec2 corners[4], const Vec2 uvs[4], Color color);
    static inline Renderer* current_ = nullptr;
    bool software_ = false;
    SDL_Renderer* device_;
    SDL_Texture* batchTexture_ = nullptr;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    int batches_ = 0, quads_ = 0, batchesLastFrame_ = 0, quadsLastFrame_ = 0;
    int outputWidth_ = 0, outputHeight_ = 0;
};

}  // namespace engine
