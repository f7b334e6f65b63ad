#pragma once
// Clip: a stretch of animation with a length, a loop flag and optional keyframe tracks that pose
// child transforms.
//
//   Vector3Key, QuaternionKey   one key: time in seconds and value
//   Track                       keys for one transform, found by path under the animated object
//                               ("" = the object itself): local position, and local rotation as
//                               Euler keys (each angle interpolated, so turns past 180 degrees work)
//                               or quaternion keys (shortest arc); linear between keys
//   Clip                        name, length (seconds), loop, tracks; wrap() maps play time to clip time
//   sample(keys, time)          the interpolated value (first / last key outside the keyed range)
//   tidy_clip(clip, where)      sorts keys, fixes bad lengths and numbers (reported as bad data)
//   clip_from_json(json, where) a clip from data (format in clip.cpp)

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/quaternion.hpp"
#include "engine/core/vector.hpp"

namespace tf {

struct Vector3Key {
    float time = 0;
    Vector3 value;
};

struct QuaternionKey {
    float time = 0;
    Quaternion value;
};

struct Track {
    std::string path;                    ///< relative path of the posed transform ("" = the object)
    std::vector<Vector3Key> position;    ///< local position keys
    std::vector<Vector3Key> euler;       ///< local rotation keys as Euler angles (degrees)
    std::vector<QuaternionKey> rotation; ///< local rotation keys (used when there are no Euler keys)

    bool has_position() const { return !position.empty(); }
    bool has_rotation() const { return !euler.empty() || !rotation.empty(); }
    /// The local rotation at `time` (Euler keys win over quaternion keys).
    Quaternion rotation_at(float time) const;
};

struct Clip {
    std::string name;
    float length = 1;  ///< seconds; above 0
    bool loop = false; ///< a looping clip repeats; otherwise it holds its last pose
    std::vector<Track> tracks;

    /// Clip time for `seconds` of play: wrapped into 0..length when looping, clamped otherwise.
    float wrap(float seconds) const;
};

/// The value at `time`, linear between neighbouring keys; keys must be sorted by time.
Vector3 sample(const std::vector<Vector3Key>& keys, float time);
Quaternion sample(const std::vector<QuaternionKey>& keys, float time);

/// Sorts every track's keys by time and replaces bad values (length not above 0 or not finite: 1;
/// non-finite key numbers: the key is dropped), reporting each fix as bad data from `where`.
void tidy_clip(Clip& clip, std::string_view where);

/// A clip from data, tidied; nullopt (reported) when the value is not a clip object.
std::optional<Clip> clip_from_json(const nlohmann::json& data, std::string_view where);

} // namespace tf
