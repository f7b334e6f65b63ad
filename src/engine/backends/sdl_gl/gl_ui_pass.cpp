// The GL renderer's screen-space drawing: the canvases' draw list, then the immediate GUI on top.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/backends/sdl_gl/gl_renderer_state.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/image.hpp"
#include "engine/ui/immediate_gui.hpp"
#include "engine/ui/text.hpp"

namespace tf {
namespace {

/// Immediate GUI text size when the skin leaves it at 0.
constexpr int kGuiFontSize = 14;

// Hashes byte by byte with wrapping 32-bit arithmetic (FNV-1a), so a name gives the same value on
// every run, which std::hash does not promise. An empty name returns the start value.
std::uint32_t name_hash(const std::string& s) {
    std::uint32_t h = 2166136261u;
    // Read as unsigned char so that bytes above 127 are not sign-extended into the upper bits
    // before the xor.
    for (unsigned char ch : s)
        h = (h ^ ch) * 16777619u;
    return h;
}

/// A muted shade from the sprite's name, darker at the bottom: stands in for a picture not loaded.
std::shared_ptr<Texture> make_placeholder(const std::string& name) {
    std::uint32_t h = name_hash(name);
    // Hue in sixths of the colour wheel, from 0 up to 359 / 60 = 5.98, so its whole part picks one
    // of the six cases below.
    float hue = static_cast<float>(h % 360) / 60.0f;
    // Saturation comes from higher bits of the hash than the hue's low end and stays between 0.35
    // and 0.548.
    float s = 0.35f + 0.2f * static_cast<float>((h >> 9) % 100) / 100.0f;
    auto rgb = [&](float v) {
        // c is the strongest channel's share, x the middle one's, and m is added to all three.
        // With hue 3.5, s 0.4 and v 0.5: c = 0.2, x = 0.1, m = 0.3, which gives (0.3, 0.4, 0.5).
        float c = v * s, x = c * (1 - std::fabs(std::fmod(hue, 2.0f) - 1)), m = v - c;
        float r = 0, g = 0, b = 0;
        switch (static_cast<int>(hue)) {
        case 0:
            r = c, g = x;
            break;
        case 1:
            r = x, g = c;
            break;
        case 2:
            g = c, b = x;
            break;
        case 3:
            g = x, b = c;
            break;
        case 4:
            r = x, b = c;
            break;
        default:
            r = c, b = x;
            break;
        }
        return Color{r + m, g + m, b + m, 1};
    };
    constexpr int kHeight = 32;
    auto t = std::make_shared<Texture>(2, kHeight);
    t->name = "placeholder " + name;
    t->wrap = TextureWrapMode::Clamp;
    for (int y = 0; y < kHeight; ++y) {
        // Brightness runs from 0.30 in row 0 to 0.52 in row 31; dividing by kHeight - 1 lets the
        // last row reach the full value.
        Color c = rgb(0.30f + 0.22f * static_cast<float>(y) / (kHeight - 1));
        t->set_pixel(0, y, c);
        t->set_pixel(1, y, c);
    }
    return t;
}

} // namespace

// Sets up the state that flush() relies on: program, blending and vertex array stay bound until
// end_ui(), so other GL drawing must not come in between. The target framebuffer is left as it is.
void GlRenderer::State::begin_ui() {
    Vector2 screen = screen_size();
    ui_program.use();
    glUniform2f(ui_program.uniform("u_screen"), std::max(screen.x, 1.0f), std::max(screen.y, 1.0f));
    glUniform1i(ui_program.uniform("u_texture"), 0);
    // The viewport is in picture pixels while u_screen is in screen units; the two sizes may
    // differ.
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_BLEND);
    // Alpha has its own source factor of 1, so a half-transparent quad over an opaque picture
    // leaves alpha at 0.5 + 0.5 = 1 instead of 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(ui_vao);
    batch.clear();
    batch_texture = 0;
}

// Draws the queued vertices in one call, in the order they were queued, and empties the list. An
// empty batch costs no GL call and is not counted.
void GlRenderer::State::flush() {
    if (batch.empty()) return;
    glBindTexture(GL_TEXTURE_2D, batch_texture);
    glBindBuffer(GL_ARRAY_BUFFER, ui_vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batch.size() * sizeof(UiVertex)), batch.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(batch.size()));
    count(counting.ui_draw_calls, static_cast<long long>(batch.size() / 3));
    batch.clear();
}

void GlRenderer::State::end_ui() {
    // The last batch has to go out while the vertex array and blending are still on.
    flush();
    glBindVertexArray(0);
    glDisable(GL_BLEND);
}

void GlRenderer::State::use_texture(GLuint tex) {
    if (tex != batch_texture) {
        // Flush before the id changes, because flush() binds batch_texture: the other way round,
        // the queued quads would be drawn with the new texture.
        flush();
        batch_texture = tex;
    }
}

// Both a null texture and an id of 0 from the cache end up as the white pixel, so a caller can
// pass nullptr to get a plain fill.
GLuint GlRenderer::State::texture_or_white(const std::shared_ptr<const Texture>& t) {
    GLuint id = t ? textures.texture(t) : 0;
    return id ? id : textures.texture(white);
}

// Built on first use and kept by name, so sprites with the same name share one. The returned
// reference stays valid when others are added, as std::map does not move its entries.
const std::shared_ptr<Texture>& GlRenderer::State::placeholder(const Sprite& sprite) {
    auto it = placeholders.find(sprite.name);
    if (it == placeholders.end()) it = placeholders.emplace(sprite.name, make_placeholder(sprite.name)).first;
    return it->second;
}

// An image without a sprite is a plain fill, while a sprite whose texture is missing gets its
// placeholder. The item's alpha multiplies the image's own: 0.5 and 0.8 give 0.4.
void GlRenderer::State::draw_image(const Image& img, Rect rect, float alpha, float scale) {
    Color c = img.color;
    c.a *= alpha;
    GLuint tex;
    if (!img.sprite)
        tex = texture_or_white(nullptr);
    else if (img.sprite->texture)
        tex = texture_or_white(img.sprite->texture);
    else
        tex = texture_or_white(placeholder(*img.sprite));
    use_texture(tex);
    append_image(batch, image_shape(img), rect, c, scale);
}

// The whole block is rendered into one texture and placed as a single quad, plus four more when
// outlined. Empty text, an invisible colour or a null texture queues nothing.
void GlRenderer::State::draw_text(std::string_view str, std::string_view family, int pixel_size,
                                  TextAnchor align, Rect rect, Color color, const Color* outline,
                                  Vector2 outline_offset) {
    if (str.empty() || color.a <= 0) return;
    TextRequest req{str, family, pixel_size, rect.width >= 1 ? static_cast<int>(rect.width) : 0, align};
    std::shared_ptr<Texture> tex = text.render(req);
    if (!tex) return;
    Vector2 size{static_cast<float>(tex->width()), static_cast<float>(tex->height())};
    Vector2 at = text_origin(rect, size, align);
    // The quads are drawn at a later flush, when the local reference is gone, so the GL texture
    // has to outlive this call.
    use_texture(textures.texture(tex));
    const Rect uv{0, 0, 1, 1};
    // Four copies, one towards each corner, queued first so that the text covers their middle.
    if (outline && outline->a > 0) {
        for (float dx : {-1.0f, 1.0f})
            for (float dy : {-1.0f, 1.0f})
                append_quad(batch,
                            {at.x + dx * outline_offset.x, at.y + dy * outline_offset.y, size.x, size.y}, uv,
                            *outline);
    }
    append_quad(batch, {at, size}, uv, color);
}

void GlRenderer::State::draw_ui_text(const Text& t, Rect rect, float alpha, float scale) {
    Color c = t.color;
    c.a *= alpha;
    // A small scale could round the size to 0: 14 * 0.02 becomes 1, while 14 * 1.5 becomes 21.
    int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(t.font_size) * scale)));
    if (t.best_fit) {
        TextRequest req{t.text, t.font, px, rect.width >= 1 ? static_cast<int>(rect.width) : 0, t.alignment};
        // The fitted size replaces px. Its limits are scaled too, so 10 to 40 at scale 1.5
        // searches 15 to 60.
        px = text.best_fit_size(
            req, static_cast<int>(std::lround(static_cast<float>(t.best_fit_min_size) * scale)),
            static_cast<int>(std::lround(static_cast<float>(t.best_fit_max_size) * scale)), rect.width,
            rect.height);
    }
    Color oc = t.outline_color;
    oc.a *= alpha;
    // The sign is dropped because draw_text() offsets the outline both ways on each axis.
    Vector2 offset{std::fabs(t.outline_distance.x) * scale, std::fabs(t.outline_distance.y) * scale};
    draw_text(t.text, t.font, px, t.alignment, rect, c, t.outline ? &oc : nullptr, offset);
}

// The list's order is the paint order: later items cover earlier ones. Graphics that are neither
// Image nor Text are passed over, and one without a canvas uses scale 1.
void GlRenderer::State::draw_canvases() {
    const EventSystem* es = engine.system<EventSystem>();
    if (!es || !ui_program.valid()) return;
    const std::vector<UiDrawItem>& items = es->draw_list();
    if (items.empty()) return;
    begin_ui();
    for (const UiDrawItem& item : items) {
        const Graphic* g = item.graphic;
        if (!g) continue;
        const Canvas* canvas = g->canvas();
        float scale = canvas ? canvas->scale_factor() : 1;
        if (const auto* img = dynamic_cast<const Image*>(g))
            draw_image(*img, item.screen_rect, item.alpha, scale);
        else if (const auto* t = dynamic_cast<const Text*>(g))
            draw_ui_text(*t, item.screen_rect, item.alpha, scale);
    }
    // The keyboard / gamepad focus: a bright frame three pixels wide around the control.
    if (std::optional<Rect> f = es->focus_frame()) {
        use_texture(texture_or_white(nullptr));
        // Three nested one-pixel frames at 2, 3 and 4 pixels out, leaving one pixel free beside
        // the control. A control 100 wide gets frames 104, 106 and 108 wide.
        for (float i = 2; i < 5; ++i)
            frame_rect({f->x - i, f->y - i, f->width + 2 * i, f->height + 2 * i}, {1, 0.8f, 0.2f, 1});
    }
    end_ui();
}

// A one-pixel border just inside r. The sides leave out the top and bottom rows, since a
// translucent colour drawn twice would show at the corners. It uses the batch's current texture,
// so callers select white first.
void GlRenderer::State::frame_rect(Rect r, Color c) {
    append_quad(batch, {r.x, r.y, r.width, 1}, {0, 0, 1, 1}, c);
    append_quad(batch, {r.x, r.ymax() - 1, r.width, 1}, {0, 0, 1, 1}, c);
    append_quad(batch, {r.x, r.y + 1, 1, r.height - 2}, {0, 0, 1, 1}, c);
    append_quad(batch, {r.xmax() - 1, r.y + 1, 1, r.height - 2}, {0, 0, 1, 1}, c);
}

void GlRenderer::State::draw_gui() {
    const GuiSystem* gs = engine.system<GuiSystem>();
    if (!gs || gs->commands.empty() || !ui_program.valid()) return;
    float screen_h = screen_size().y;
    begin_ui();
    GLuint white_id = textures.texture(white);
    // Multiplies channel by channel, so the command's alpha fades the built-in shade: 0.55 at
    // alpha 0.5 gives 0.275.
    auto tint = [](Color a, Color b) { return Color{a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; };
    for (const gui::DrawCommand& cmd : gs->commands) {
        // Immediate GUI rectangles count from the top left.
        Rect r{cmd.rect.x, screen_h - cmd.rect.y - cmd.rect.height, cmd.rect.width, cmd.rect.height};
        int px = cmd.font_size > 0 ? cmd.font_size : kGuiFontSize;
        Color text_color = cmd.color;
        switch (cmd.kind) {
        case gui::DrawKind::Box:
            // Selected again for each box, because the text of the command before may have
            // switched the batch to its own texture.
            use_texture(white_id);
            append_quad(batch, r, {0, 0, 1, 1}, tint({0, 0, 0, 0.55f}, cmd.color));
            frame_rect(r, tint({1, 1, 1, 0.3f}, cmd.color));
            // Insets the text by 4 pixels at the left, right and top; with y counting upwards, the
            // smaller height lowers the top edge.
            draw_text(cmd.text, "", px, TextAnchor::UpperCenter, {r.x + 4, r.y, r.width - 8, r.height - 4},
                      text_color, nullptr, {});
            break;
        case gui::DrawKind::Button:
            use_texture(white_id);
            append_quad(batch, r, {0, 0, 1, 1}, tint({0.22f, 0.22f, 0.22f, 0.85f}, cmd.color));
            frame_rect(r, tint({1, 1, 1, 0.45f}, cmd.color));
            draw_text(cmd.text, "", px, TextAnchor::MiddleCenter, r, text_color, nullptr, {});
            break;
        case gui::DrawKind::Label:
            draw_text(cmd.text, "", px, TextAnchor::UpperLeft, r, text_color, nullptr, {});
            break;
        }
    }
    end_ui();
}

} // namespace tf
