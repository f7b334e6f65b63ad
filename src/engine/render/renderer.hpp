#pragma once
// Renderer: the drawing backend the RenderScene hands each frame to.
//
//   Renderer       interface: render(scene) once a frame, screenshot(path) of the last frame,
//                  stats() of the last frame
//   RenderStats    draw calls and triangles of a frame, by pass
//   NullRenderer   headless runs: draws nothing; screenshots fail ("needs a renderer")
//
// The window front-end supplies the OpenGL renderer and installs it with
// render_scene(engine).set_renderer(...).

#include <filesystem>

namespace tf {

class RenderScene;

/// What the last frame cost. draw_calls counts every draw the backend issued (world, shadow, sky,
/// water, screen-space); triangles counts every triangle those calls drew (an instanced call counts
/// its mesh once per instance).
struct RenderStats {
    int draw_calls = 0;
    long long triangles = 0;
    int world_draw_calls = 0;  ///< meshes and instance batches of the camera views
    int shadow_draw_calls = 0; ///< the sun's shadow map
    int ui_draw_calls = 0;     ///< canvases and the immediate GUI
    int instances = 0;         ///< instances drawn by the views' instanced calls
};

class Renderer {
public:
    /// False for a backend that draws nothing: the render scene then skips collecting.
    virtual bool draws() const { return true; }
    virtual ~Renderer() = default;
    /// Draws the frame the scene has collected (called in the render phase, right after collection;
    /// the scene's pointers are valid only during this call).
    virtual void render(const RenderScene& scene) = 0;
    /// Writes the last drawn frame as a PNG file; false when it could not.
    virtual bool screenshot(const std::filesystem::path& path) = 0;
    virtual const char* name() const = 0;
    /// The last finished frame's counts (all zero for a renderer that draws nothing).
    virtual RenderStats stats() const { return {}; }
};

class NullRenderer : public Renderer {
public:
    void render(const RenderScene&) override { ++frames_; }
    /// Nothing is drawn, so the scene skips building its draw lists.
    bool draws() const override { return false; }
    /// Always false: a headless run has no picture (logged once per call as a warning).
    bool screenshot(const std::filesystem::path& path) override;
    const char* name() const override { return "null"; }
    /// Frames handed to render() so far.
    long long frames() const { return frames_; }

private:
    long long frames_ = 0;
};

} // namespace tf
