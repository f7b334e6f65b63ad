/*
 * Opens the desktop window with its OpenGL context, keeps its state current from SDL's events, and
 * presents frames. open() works in a fixed order: hints, display choice, video subsystem, GL
 * attributes, window, context, then vsync and icon. The SdlWindow object is created right after
 * video has started, so a later failure returns and leaves the clean-up to the destructor.
 * Afterwards pump() refreshes the size, focus and quit flags that the getters return, while
 * drawable size and refresh rate are asked of SDL on each call.
 */
#include "engine/backends/sdl_gl/sdl_window.hpp"

#include <cstring>

#include <SDL.h>
#include <SDL_image.h>
#include <epoxy/gl.h>

#include "engine/core/log.hpp"

namespace tf {

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowSettings& settings, std::string& error) {
    // Touches and the mouse stay apart: the engine routes fingers itself.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Keeps a fullscreen window on the screen when the focus moves to another one, for example on
    // a second monitor.
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // SDL would otherwise settle for its invisible offscreen driver: a window nobody can see or
    // close. That driver is used only when asked for by name (SDL_VIDEODRIVER=offscreen).
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    // A variable that is set but empty counts as unset, here and for the two displays below.
    const bool driver_asked = asked && *asked;
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const bool has_x11 = x11 && *x11;
    const bool has_wayland = wayland && *wayland;
    if (!driver_asked && !has_x11 && !has_wayland) {
        error = "no display (DISPLAY and WAYLAND_DISPLAY are unset)";
        return nullptr;
    }
    std::string display;
    if (!driver_asked) {
        // Only the drivers of the displays the environment names: trying the others ends in the
        // offscreen driver and lets Wayland's client library complain on an X session.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, has_wayland ? (has_x11 ? "wayland,x11" : "wayland") : "x11");
        display = has_wayland ? "WAYLAND_DISPLAY=" + std::string(wayland) : "";
        if (has_x11) display += (display.empty() ? "DISPLAY=" : " or DISPLAY=") + std::string(x11);
    }
    // A failure here returns before an SdlWindow exists, so no destructor runs to quit a subsystem
    // that never started.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = driver_asked ? std::string("no video device: ") + SDL_GetError()
                             : "cannot open the display " + display + " (" + SDL_GetError() + ")";
        return nullptr;
    }
    // From here on w owns the video subsystem, and each early return gives it back. The
    // constructor is private, which rules out std::make_unique.
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver_asked && driver &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        error = "no display (only SDL's " + std::string(driver) + " driver is available)";
        return nullptr;
    }

    // These must be set before SDL_CreateWindow, since the window's pixel format is chosen from
    // them; the version and profile are used when the context is created.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI |
                   (settings.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    if (settings.resizable) flags |= SDL_WINDOW_RESIZABLE;
    w->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  settings.width, settings.height, flags);
    if (!w->window_) {
        error = std::string("no window: ") + SDL_GetError();
        return nullptr; // the destructor gives the video subsystem back
    }
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        // Copied first, because offered_gl() makes more SDL calls that can overwrite the error
        // text.
        const std::string why = SDL_GetError();
        error = "OpenGL 3.3 core is needed, the driver offers " + w->offered_gl() + " (" + why + ")";
        return nullptr;
    }
    // epoxy reports the version as major * 10 + minor, so 3.3 is 33 and 4.6 is 46. It reads the
    // current context, so it has to follow the context's creation.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 core is needed, the driver offers " + w->gl_version() + " on " + w->gl_renderer();
        return nullptr;
    }
    // The swap interval is requested when the settings ask for vsync, and vsync_ becomes true if
    // the driver also accepts it.
    w->vsync_ = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (settings.vsync && !w->vsync_)
        log_info("window: no vsync ({}); frames are capped instead", SDL_GetError());
    if (!settings.icon.empty()) {
        if (SDL_Surface* icon = IMG_Load(settings.icon.c_str())) {
            SDL_SetWindowIcon(w->window_, icon);
            // SDL keeps its own copy of the icon, so the surface can be freed at once.
            SDL_FreeSurface(icon);
            w->has_icon_ = true;
        } else {
            log_warn("window: no icon ({})", SDL_GetError());
        }
    }
    // The window system may have granted another size than the one requested, so the real one is
    // read back.
    SDL_GetWindowSize(w->window_, &w->width_, &w->height_);
    log_info("window: {} x {}, OpenGL {}", w->width_, w->height_, w->gl_version());
    return w;
}

// Also runs for a window that open() gave up halfway, hence the null checks. The context goes
// before its window, and both before the video subsystem; that quit is unconditional because an
// object exists only after video has started.
SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The last subsystem gone: let SDL free what it keeps besides them (its D-Bus connection).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

// The window's own state is updated before the sink is called, so a sink that asks for the size
// during a resize event gets the new one.
void SdlWindow::pump(const SdlEventSink& sink) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) quit_ = true;
        // Events of other windows leave this state alone but still reach the sink.
        if (e.type == SDL_WINDOWEVENT && e.window.windowID == SDL_GetWindowID(window_)) {
            switch (e.window.event) {
            case SDL_WINDOWEVENT_CLOSE:
                quit_ = true;
                break;
            case SDL_WINDOWEVENT_SIZE_CHANGED:
                width_ = e.window.data1;
                height_ = e.window.data2;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                focused_ = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                focused_ = false;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
                minimized_ = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            // A minimised window can come back directly as maximised, so this clears the flag too.
            case SDL_WINDOWEVENT_MAXIMIZED:
                minimized_ = false;
                break;
            default:
                break;
            }
        }
        if (sink) sink(e);
    }
}

void SdlWindow::swap() {
    SDL_GL_SwapWindow(window_);
}

void SdlWindow::hide() {
    SDL_HideWindow(window_);
}

bool SdlWindow::set_fullscreen(bool on) {
    return SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

// Asked afresh because it can differ from width_: on a display scaled by 2, a window 1280 wide may
// have 2560 pixels.
int SdlWindow::drawable_width() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return w;
}

int SdlWindow::drawable_height() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return h;
}

// An unknown display, a failed query and an unspecified rate all end in 0, so callers have one
// case to test.
int SdlWindow::refresh_rate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

std::string SdlWindow::gl_renderer() const {
    const GLubyte* v = glGetString(GL_RENDERER);
    // glGetString gives null when no context is current; the fallback keeps a null pointer out of
    // std::string.
    return v ? reinterpret_cast<const char*>(v) : "an unknown renderer";
}

// Called when the 3.3 request has failed. It clears the GL attributes for good, so a context
// created later would need them set again.
std::string SdlWindow::offered_gl() {
    // What the driver gives when asked for nothing in particular, to say what was found.
    SDL_GL_ResetAttributes();
    SDL_GLContext probe = SDL_GL_CreateContext(window_);
    if (!probe) return "no OpenGL context at all";
    // Creating the probe made it current, which both strings depend on; they are copied before the
    // probe is deleted.
    std::string found = gl_version() + " on " + gl_renderer();
    SDL_GL_DeleteContext(probe);
    return found;
}

std::string SdlWindow::gl_version() const {
    const GLubyte* v = glGetString(GL_VERSION);
    return v ? reinterpret_cast<const char*>(v) : "unknown";
}

} // namespace tf
