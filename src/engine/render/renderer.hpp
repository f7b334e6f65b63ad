#pragma once
// Renderer: the drawing backend the RenderScene hands each frame to.
//
//   Renderer       interface: render(scene) once a frame, screenshot(path) of the last frame
//   NullRenderer   headless runs: draws nothing; screenshots fail ("needs a renderer")
//
// The window front-end supplies the OpenGL renderer and installs it with
// render_scene(engine).set_renderer(...).

#include <filesystem>

namespace tf {

class RenderScene;

class Renderer {
public:
    virtual ~Renderer() = default;
    /// Draws the frame the scene has collected (called in the render phase, right after collection;
    /// the scene's pointers are valid only during this call).
    virtual void render(const RenderScene& scene) = 0;
    /// Writes the last drawn frame as a PNG file; false when it could not.
    virtual bool screenshot(const std::filesystem::path& path) = 0;
    virtual const char* name() const = 0;
};

class NullRenderer : public Renderer {
public:
    void render(const RenderScene&) override { ++frames_; }
    /// Always false: a headless run has no picture (logged once per call as a warning).
    bool screenshot(const std::filesystem::path& path) override;
    const char* name() const override { return "null"; }
    /// Frames handed to render() so far.
    long long frames() const { return frames_; }

private:
    long long frames_ = 0;
};

} // namespace tf
