#pragma once
// Ray: a half line from an origin along a direction.
//
//   origin, direction   the direction is kept as given (callers that need unit length normalize)
//   get_point(d)        origin + direction * d

#include "engine/core/vector.hpp"

namespace tf {

struct Ray {
    Vector3 origin{};
    Vector3 direction = Vector3::forward();

    /// The point `distance` along the ray (in units of the direction's length).
    constexpr Vector3 get_point(float distance) const { return origin + direction * distance; }
};

} // namespace tf
