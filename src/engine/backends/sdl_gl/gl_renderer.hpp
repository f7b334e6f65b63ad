#pragma once
// GlRenderer: the OpenGL 3.3 core renderer of the desktop window.
//
//   render(scene)    in the render phase, into an off-screen picture the size of the window:
//                    black, then each camera view in depth order (cleared per its clear flags with
//                    its background colour; a Skybox camera draws the Environment's sky, with the
//                    sun's shadow map, fog and water, when the scene has one), its meshes and
//                    instance batches (Lit: colour x texture x vertex colour x (ambient + the sun
//                    where it is not shadowed + up to 8 point and spot lights), Unlit: colour x
//                    texture x vertex colour; skinned meshes moved by their bones on the GPU; back
//                    faces culled, mirrored transforms handled) and its particles (soft round
//                    camera-facing quads), in grey where the camera's GrayscaleEffect is on;
//                    then the canvases' draw list: images (colour x sprite, sliced and filled
//                    shapes) and texts (SDL2_ttf, outline as four offset copies, best fit)
//   present()        after the frame: the immediate GUI's boxes, buttons and labels on top, then
//                    the picture goes to the window and the buffers swap
//   screenshot(path) the last picture (what present() showed, GUI included) as an opaque PNG
//   read_frame()     the same picture as a Texture
//   stats()          draw calls and triangles of the last presented frame (GUI included)
//
// Sprites whose pictures are not loaded (no texture) draw as a placeholder shade made from the
// sprite's name, so screens show their layout before their art exists.
// Textures and meshes go to the GPU on first use (gl_cache.hpp); texts are cached as pictures
// (text_rasterizer.hpp). Positions use the engine's screen size; the picture is the window's size.

#include <filesystem>
#include <memory>

#include "engine/render/renderer.hpp"

namespace tf {

class Engine;
class SdlWindow;
class Texture;

class GlRenderer : public Renderer {
public:
    /// Needs the window's GL context current. Check ok() before installing it.
    GlRenderer(SdlWindow& window, Engine& engine);
    ~GlRenderer() override;

    /// Every shader compiled and linked.
    bool ok() const;

    void render(const RenderScene& scene) override;
    bool screenshot(const std::filesystem::path& path) override;
    const char* name() const override { return "opengl"; }
    RenderStats stats() const override;

    /// Finishes the picture (immediate GUI on top); with `to_window`, shows it and swaps buffers.
    void present(bool to_window = true);
    /// The last finished picture (bottom row first, opaque); nullptr before the first frame.
    std::shared_ptr<Texture> read_frame();

    /// Frames presented so far.
    long long frames() const;

private:
    struct State;
    std::unique_ptr<State> s_;
};

} // namespace tf
