/*
 * Supplies the scratch overlay: the art asset when there is one, otherwise a picture painted pixel
 * by pixel on the CPU. For each pixel a red rim is laid down first, then the strokes are blended
 * over it in turn, using nearest() for the distance to each curve. The painted sprite is made at
 * most once and shared by later calls; with neither art nor a drawing renderer the result is null.
 */
#include "hunt/fail_scratch_picture.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/rect.hpp"
#include "engine/render/picture.hpp"
#include "engine/render/render_scene.hpp"
#include "engine/render/texture.hpp"

namespace {

constexpr int kWidth = 320, kHeight = 180;

struct Stroke {
    tf::Vector2 from, bend, to; ///< a quadratic curve in picture units (0..1 across, 0..1 up)
    float width;                ///< at its widest, in pixels
};

/// Distance from p (pixels) to the stroke, and how far along it the nearest point lies.
void nearest(const Stroke& s, tf::Vector2 p, float& distance, float& along) {
    // Brute force: the curve is sampled at 201 points, scaled to pixels first so that the wide
    // picture does not distort the distance.
    distance = 1e9f;
    along = 0;
    constexpr int kSteps = 200;
    for (int i = 0; i <= kSteps; ++i) {
        const float t = static_cast<float>(i) / kSteps, u = 1 - t;
        const float x = (u * u * s.from.x + 2 * u * t * s.bend.x + t * t * s.to.x) * kWidth;
        const float y = (u * u * s.from.y + 2 * u * t * s.bend.y + t * t * s.to.y) * kHeight;
        const float d = std::hypot(p.x - x, p.y - y);
        if (d < distance) distance = d, along = t;
    }
}

std::shared_ptr<tf::Texture> draw_scratch() {
    auto tex = std::make_shared<tf::Texture>(kWidth, kHeight);
    const Stroke strokes[] = {
        {{0.18f, 0.95f}, {0.38f, 0.62f}, {0.56f, 0.08f}, 9},
        {{0.30f, 0.98f}, {0.50f, 0.64f}, {0.68f, 0.10f}, 11},
        {{0.43f, 0.97f}, {0.62f, 0.66f}, {0.79f, 0.14f}, 10},
        {{0.56f, 0.92f}, {0.73f, 0.66f}, {0.88f, 0.24f}, 7},
    };
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const tf::Vector2 p{x + 0.5f, y + 0.5f};
            // A red rim that fades towards the middle of the screen.
            const float dx = (p.x / kWidth - 0.5f) * 2, dy = (p.y / kHeight - 0.5f) * 2;
            // The rim starts at 0.7 of the half-size: a side's middle lies at 1 and gets 0.43 x
            // 0.55 = 0.24 alpha, a corner at 1.41 the full 0.55.
            const float rim = std::clamp((std::sqrt(dx * dx + dy * dy) - 0.7f) / 0.7f, 0.0f, 1.0f);
            tf::Color c(0.45f, 0, 0, 0.55f * rim);
            for (const Stroke& s : strokes) {
                float d = 0, t = 0;
                nearest(s, p, d, t);
                // The sine tapers the stroke to a point at both ends; a width of 9 gives a
                // half-width of 4.5 midway.
                const float half = s.width * 0.5f * std::sin(3.14159265f * std::clamp(t, 0.0f, 1.0f));
                if (d > half + 1) continue;
                // A one-pixel soft edge: with half at 4.5, cover is 1 up to a distance of 4 and 0
                // from 5 on.
                const float cover = std::clamp(half + 0.5f - d, 0.0f, 1.0f);
                // Dark torn core, brighter wet edges.
                const float edge = half > 0 ? std::clamp(d / half, 0.0f, 1.0f) : 1;
                const tf::Color ink(0.35f + 0.4f * edge, 0.01f, 0.01f, 0.95f);
                const float a = ink.a * cover;
                c = tf::Color(ink.r * a + c.r * (1 - a), ink.g * a + c.g * (1 - a), ink.b * a + c.b * (1 - a),
                              a + c.a * (1 - a));
            }
            tex->set_pixel(x, y, c);
        }
    tex->apply();
    return tex;
}

} // namespace

tf::SpriteRef fail_scratch_picture(tf::Engine& engine) {
    if (tf::SpriteRef art = tf::find_picture(engine, "ui/FailScratch")) return art;
    if (!tf::render_scene(engine).renderer().draws()) return nullptr;
    static const tf::SpriteRef drawn =
        tf::sprite_from_texture(draw_scratch(), tf::Rect{0, 0, kWidth, kHeight}, {0.5f, 0.5f}, "FailScratch");
    return drawn;
}
