/*
 * Turns UI images into plain triangle lists, with y pointing up and corners counter-clockwise.
 * image_shape() reduces an Image to the numbers that matter, and append_image() picks a way to
 * draw them: one quad, a grid of nine with fixed borders, or a part cut out by the fill amount.
 * The builders only append to the caller's vector, so many images can share one. Texture
 * coordinates come from a vertex's position in its rectangle, and text_origin() separately places
 * a finished text picture.
 */
#include "engine/backends/sdl_gl/ui_geometry.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/texture.hpp"

namespace tf {
namespace {

// Multiplying by this turns degrees into radians, dividing turns radians into degrees.
constexpr float kDeg = std::numbers::pi_v<float> / 180.0f;

UiVertex vertex(Vector2 p, Rect rect, Rect uv, Color c) {
    // Texture coordinates follow the position linearly across the rectangle.
    float fx = rect.width != 0 ? (p.x - rect.x) / rect.width : 0;
    // A rectangle without extent gets the start of its texture range instead of a division by
    // zero.
    float fy = rect.height != 0 ? (p.y - rect.y) / rect.height : 0;
    return {p.x, p.y, uv.x + fx * uv.width, uv.y + fy * uv.height, c.r, c.g, c.b, c.a};
}

/// The sprite's aspect fitted inside the rectangle, centred.
Rect fit_aspect(Rect rect, Vector2 sprite) {
    // Without a usable aspect the rectangle is returned unchanged. Otherwise a 200 by 100 sprite
    // in a 100 by 100 rectangle has aspect 2, so the height becomes 50 and y moves up by 25.
    if (sprite.x <= 0 || sprite.y <= 0 || rect.width <= 0 || rect.height <= 0) return rect;
    float aspect = sprite.x / sprite.y;
    if (rect.width / rect.height > aspect) {
        float w = rect.height * aspect;
        return {rect.x + (rect.width - w) / 2, rect.y, w, rect.height};
    }
    float h = rect.width / aspect;
    return {rect.x, rect.y + (rect.height - h) / 2, rect.width, h};
}

/// Distance along (cos a, sin a) from c to the rectangle's edge (c inside or on it).
float to_edge(Vector2 c, float a, Rect r) {
    float dx = std::cos(a), dy = std::sin(a);
    float t = 1e30f;
    // The ray leaves through whichever edge it meets first, hence the minimum. Near-zero
    // components are skipped: the cosine of 90 degrees comes out as a tiny non-zero float, and
    // from a corner it would give a distance of 0 to the edge the ray runs along.
    if (dx > 1e-6f) t = std::min(t, (r.xmax() - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (r.xmin() - c.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (r.ymax() - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (r.ymin() - c.y) / dy);
    return t < 1e29f ? std::max(t, 0.0f) : 0.0f;
}

struct Radial {
    Vector2 centre;
    float lo, hi; ///< degrees
};

// Gives the fan's centre and the angles it spans when full, counted counter-clockwise from the
// right. Quarter fills turn about a corner, half fills about the middle of a side, anything else
// about the centre.
Radial radial_of(const ImageShape& s, Rect r) {
    // Wraps any origin into 0..3, negative ones included: -1 becomes 3. It indexes the tables
    // below.
    int o = ((s.fill_origin % 4) + 4) % 4;
    float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    switch (s.fill_method) {
    case FillMethod::Radial90: {
        static constexpr float lo[] = {0, -90, 180, 90};
        Vector2 corners[] = {
            {r.xmin(), r.ymin()}, {r.xmin(), r.ymax()}, {r.xmax(), r.ymax()}, {r.xmax(), r.ymin()}};
        return {corners[o], lo[o], lo[o] + 90};
    }
    case FillMethod::Radial180: {
        static constexpr float lo[] = {0, -90, 180, 90};
        Vector2 mids[] = {{cx, r.ymin()}, {r.xmin(), cy}, {cx, r.ymax()}, {r.xmax(), cy}};
        return {mids[o], lo[o], lo[o] + 180};
    }
    default: {
        static constexpr float start[] = {-90, 0, 90, 180};
        return {{cx, cy}, start[o], start[o] + 360};
    }
    }
}

// Draws the wedge as a fan of triangles around the centre. A full turn starting at the bottom
// passes the corners at 45, 135, 225 and 315 degrees, which makes five triangles.
void append_radial(std::vector<UiVertex>& out, const ImageShape& s, Rect r, Rect uv, Color c) {
    Radial rad = radial_of(s, r);
    float sweep = (rad.hi - rad.lo) * std::clamp(s.fill_amount, 0.0f, 1.0f);
    if (sweep <= 0) return;
    // The wedge runs from `from` for `sweep` degrees, in direction `dir`.
    float from = s.fill_clockwise ? rad.hi : rad.lo;
    float dir = s.fill_clockwise ? -1.0f : 1.0f;
    // Between two corners the rectangle's edge is straight, so the corners (and the wedge's ends)
    // are the only angles the fan needs.
    std::vector<float> steps = {0, sweep};
    Vector2 corners[] = {
        {r.xmin(), r.ymin()}, {r.xmin(), r.ymax()}, {r.xmax(), r.ymax()}, {r.xmax(), r.ymin()}};
    for (Vector2 k : corners) {
        Vector2 d = k - rad.centre;
        // In a quarter fill one corner is the centre itself and has no direction.
        if (d.magnitude() < 1e-4f) continue;
        float a = std::atan2(d.y, d.x) / kDeg;
        // The angle travelled from the start to this corner, brought into 0..360. Clockwise from
        // 270, the corner at 45 degrees is (45 - 270) * -1 = 225 degrees away.
        float step = std::fmod((a - from) * dir, 360.0f);
        if (step < 0) step += 360;
        // A corner at the start may also be reached after a full turn.
        for (float st : {step, step + 360.0f})
            if (st > 1e-4f && st < sweep - 1e-4f) steps.push_back(st);
    }
    // The corners were added in rectangle order and after the sweep's end; the fan needs them in
    // the order the wedge passes them.
    std::sort(steps.begin(), steps.end());
    auto edge_point = [&](float step) {
        float a = (from + dir * step) * kDeg;
        float t = to_edge(rad.centre, a, r);
        return Vector2{rad.centre.x + std::cos(a) * t, rad.centre.y + std::sin(a) * t};
    };
    Vector2 prev = edge_point(steps[0]);
    for (size_t i = 1; i < steps.size(); ++i) {
        Vector2 next = edge_point(steps[i]);
        // Counter-clockwise corners on screen, whatever the fill direction.
        Vector2 a = dir > 0 ? prev : next, b = dir > 0 ? next : prev;
        // Coordinates are taken from the whole rectangle, so a partial fill uncovers the image
        // without squeezing it.
        out.push_back(vertex(rad.centre, r, uv, c));
        out.push_back(vertex(a, r, uv, c));
        out.push_back(vertex(b, r, uv, c));
        prev = next;
    }
}

void append_filled(std::vector<UiVertex>& out, const ImageShape& s, Rect r, Rect uv, Color c) {
    float f = std::clamp(s.fill_amount, 0.0f, 1.0f);
    if (f <= 0) return;
    Rect part = r;
    switch (s.fill_method) {
    case FillMethod::Horizontal:
        part.width = r.width * f;
        if (s.fill_origin == 1) part.x = r.xmax() - part.width;
        break;
    case FillMethod::Vertical:
        part.height = r.height * f;
        if (s.fill_origin == 1) part.y = r.ymax() - part.height;
        break;
    default:
        append_radial(out, s, r, uv, c);
        return;
    }
    // Cuts the texture range by the same share as the rectangle. Filling 0.3 of a width of 100
    // from the right starts at 70 and uses the last 0.3 of the range. The divisions rely on
    // append_image() having turned away empty rectangles.
    Rect part_uv{uv.x + (part.x - r.x) / r.width * uv.width, uv.y + (part.y - r.y) / r.height * uv.height,
                 uv.width * part.width / r.width, uv.height * part.height / r.height};
    append_quad(out, part, part_uv, c);
}

void append_sliced(std::vector<UiVertex>& out, const ImageShape& s, Rect r, Rect uv, Color c, float scale) {
    // Borders on screen, shrunk together where the rectangle is too small for them.
    float l = s.border.x * scale, b = s.border.y * scale, rr = s.border.z * scale, t = s.border.w * scale;
    if (l + rr > r.width && l + rr > 0) {
        // Borders of 30 and 10 in a width of 20 are halved to 15 and 5. The middle column then has
        // no width and is skipped below.
        float k = r.width / (l + rr);
        l *= k, rr *= k;
    }
    if (b + t > r.height && b + t > 0) {
        float k = r.height / (b + t);
        b *= k, t *= k;
    }
    float tw = s.texture_size.x > 0 ? s.texture_size.x : std::max(s.sprite_size.x, 1.0f);
    float th = s.texture_size.y > 0 ? s.texture_size.y : std::max(s.sprite_size.y, 1.0f);
    float xs[] = {r.xmin(), r.xmin() + l, r.xmax() - rr, r.xmax()};
    float ys[] = {r.ymin(), r.ymin() + b, r.ymax() - t, r.ymax()};
    // Texture borders use the unscaled sizes, so a shrunk or scaled corner still shows its whole
    // piece of the sprite.
    float us[] = {uv.xmin(), uv.xmin() + s.border.x / tw, uv.xmax() - s.border.z / tw, uv.xmax()};
    float vs[] = {uv.ymin(), uv.ymin() + s.border.y / th, uv.ymax() - s.border.w / th, uv.ymax()};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            Rect part = Rect::min_max_rect(xs[i], ys[j], xs[i + 1], ys[j + 1]);
            if (part.width <= 0 || part.height <= 0) continue;
            append_quad(out, part, Rect::min_max_rect(us[i], vs[j], us[i + 1], vs[j + 1]), c);
        }
}

} // namespace

ImageShape image_shape(const Image& image) {
    ImageShape s;
    s.type = image.type;
    s.fill_method = image.fill_method;
    s.fill_origin = image.fill_origin;
    s.fill_clockwise = image.fill_clockwise;
    s.fill_amount = image.fill_amount();
    s.preserve_aspect = image.preserve_aspect;
    // Without a sprite, the sizes, border and texture range keep the defaults of ImageShape.
    if (const Sprite* sp = image.sprite.get()) {
        s.sprite_size = {static_cast<float>(sp->width), static_cast<float>(sp->height)};
        s.border = sp->border;
        if (sp->texture && sp->texture->width() > 0 && sp->texture->height() > 0) {
            float tw = static_cast<float>(sp->texture->width()),
                  th = static_cast<float>(sp->texture->height());
            s.texture_size = {tw, th};
            // A sprite 32 wide at offset 64 in a texture 256 wide gets a range that starts at 0.25
            // and is 0.125 wide.
            s.uv = {sp->texture_offset.x / tw, sp->texture_offset.y / th, s.sprite_size.x / tw,
                    s.sprite_size.y / th};
        } else {
            s.texture_size = s.sprite_size;
        }
    }
    return s;
}

// Appends six vertices: two triangles that share the diagonal from p0 to p2.
void append_quad(std::vector<UiVertex>& out, Rect rect, Rect uv, Color color) {
    Vector2 p0{rect.xmin(), rect.ymin()}, p1{rect.xmax(), rect.ymin()}, p2{rect.xmax(), rect.ymax()},
        p3{rect.xmin(), rect.ymax()};
    for (Vector2 p : {p0, p1, p2, p0, p2, p3})
        out.push_back(vertex(p, rect, uv, color));
}

void append_image(std::vector<UiVertex>& out, const ImageShape& shape, Rect rect, Color color, float scale) {
    // The fill code divides by the rectangle's width and height, so this check has to stay ahead
    // of it.
    if (rect.width <= 0 || rect.height <= 0) return;
    switch (shape.type) {
    case ImageType::Sliced:
        // With no border there is nothing to hold fixed, and a plain quad does. Sliced images
        // ignore preserve_aspect, and they alone use scale.
        if (shape.border.x + shape.border.y + shape.border.z + shape.border.w > 0) {
            append_sliced(out, shape, rect, shape.uv, color, scale);
            return;
        }
        append_quad(out, rect, shape.uv, color);
        return;
    case ImageType::Filled:
        append_filled(out, shape, shape.preserve_aspect ? fit_aspect(rect, shape.sprite_size) : rect,
                      shape.uv, color);
        return;
    default:
        append_quad(out, shape.preserve_aspect ? fit_aspect(rect, shape.sprite_size) : rect, shape.uv, color);
        return;
    }
}

// Returns the lower-left corner for the text picture. A 60 by 20 text centred in a 100 by 40
// rectangle at the origin has column 1 and row 1: x = 40 * 0.5 = 20 and y = 40 - 20 - 10 = 10.
// Text larger than the rectangle gives a negative remainder and so sticks out on both sides when
// centred.
Vector2 text_origin(Rect rect, Vector2 size, TextAnchor alignment) {
    int a = static_cast<int>(alignment);
    int column = a % 3, row = a / 3; // row 0 upper, 2 lower
    float x = rect.xmin() + (rect.width - size.x) * 0.5f * static_cast<float>(column);
    float y = rect.ymax() - size.y - (rect.height - size.y) * 0.5f * static_cast<float>(row);
    // Whole numbers keep the picture from starting at a fraction of a unit when the leftover space
    // is odd.
    return {std::round(x), std::round(y)};
}

} // namespace tf
