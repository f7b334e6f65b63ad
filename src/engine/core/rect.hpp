#pragma once
// Rect: an axis-aligned rectangle given by its corner (x, y) and size.
//
//   corners   xmin, xmax, ymin, ymax, position (x, y), size, center
//   tests     contains (min edges inside, max edges outside), overlaps
//   making    min_max_rect(xmin, ymin, xmax, ymax)
//
// Which way y runs (up for screen pixels, down for the immediate GUI) is the caller's choice.

#include "engine/core/vector.hpp"

namespace tf {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr Rect() = default;
    constexpr Rect(float x_, float y_, float width_, float height_)
        : x(x_), y(y_), width(width_), height(height_) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    /// The rectangle spanning xmin..xmax and ymin..ymax.
    static constexpr Rect min_max_rect(float xmin, float ymin, float xmax, float ymax) {
        return {xmin, ymin, xmax - xmin, ymax - ymin};
    }

    /// Smaller and larger edges (a negative width or height swaps them).
    constexpr float xmin() const { return width < 0 ? x + width : x; }
    constexpr float xmax() const { return width < 0 ? x : x + width; }
    constexpr float ymin() const { return height < 0 ? y + height : y; }
    constexpr float ymax() const { return height < 0 ? y : y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width / 2, y + height / 2}; }

    /// True for points with xmin <= p.x < xmax and ymin <= p.y < ymax.
    constexpr bool contains(Vector2 p) const {
        return p.x >= xmin() && p.x < xmax() && p.y >= ymin() && p.y < ymax();
    }
    /// True when the two rectangles share some area (touching edges do not count).
    constexpr bool overlaps(const Rect& o) const {
        return o.xmax() > xmin() && o.xmin() < xmax() && o.ymax() > ymin() && o.ymin() < ymax();
    }

    friend constexpr bool operator==(const Rect& a, const Rect& b) {
        return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
    }
};

} // namespace tf
