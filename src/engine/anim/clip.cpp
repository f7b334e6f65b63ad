// Clip data format (JSON):
//
//   { "name": "Walk", "length": 1.2, "loop": true,
//     "tracks": [ { "path": "root/spine0",
//                   "position": [[t, x, y, z], ...],
//                   "euler":    [[t, x, y, z], ...],
//                   "rotation": [[t, x, y, z, w], ...] } ] }
//
// Only "length" is needed; "name" defaults to "", "loop" to false, "tracks" to none.

#include "engine/anim/clip.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"

namespace tf {
namespace {

// Reads clips from JSON, puts their data in order and samples them at a given time. Parsing
// gathers whatever keys have the right shape, then tidy_clip drops unusable values, sorts keys by
// time, normalizes rotations and makes the length positive. Sampling repeats none of these checks:
// the key search needs sorted times, and wrap divides by the length. A clip assembled in code must
// therefore pass through tidy_clip before it is sampled.
bool finite3(Vector3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// A binary search, so keys must be sorted. For key times 0, 1, 1, 2 and time 1 it returns 3, past
// both keys at 1, so the later of the two starts the segment.
template <class Key> size_t segment(const std::vector<Key>& keys, float time) {
    // Index of the first key after `time` (1 .. size-1 inside the keyed range).
    auto it =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    return static_cast<size_t>(it - keys.begin());
}

// Works in place and reports once per list, however many keys are dropped.
template <class Key, class Ok> void tidy_keys(std::vector<Key>& keys, Ok ok, std::string_view where) {
    const size_t before = keys.size();
    // Must run before the sort: a NaN time compares false with everything and would break the
    // ordering that sorting relies on.
    std::erase_if(keys, [&](const Key& k) { return !std::isfinite(k.time) || !ok(k.value); });
    if (keys.size() != before) report_bad_data(where, "keys with numbers that are not finite were dropped");
    // Stable, so keys sharing a time keep their order in the data. Two such keys inside a track
    // make a step: values blend toward the first, then continue from the second.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

} // namespace

namespace {
/// The keyed value at `time`: held before the first key and after the last, blended between.
template <class Key, class Value, class Blend>
Value sample_keys(const std::vector<Key>& keys, float time, Value none, Blend blend) {
    if (keys.empty()) return none;
    // This test and the next also cover a single key, and they return before the search could give
    // an index with no key on one side.
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    const size_t i = segment(keys, time);
    const Key& a = keys[i - 1];
    const Key& b = keys[i];
    const float span = b.time - a.time;
    // The fraction is the share of the segment already passed: between keys at 0.5 and 1.5, time
    // 0.75 gives 0.25.
    return blend(a.value, b.value, span > 0 ? (time - a.time) / span : 1);
}
} // namespace

Vector3 sample(const std::vector<Vector3Key>& keys, float time) {
    return sample_keys(keys, time, Vector3{}, [](Vector3 a, Vector3 b, float f) { return a + (b - a) * f; });
}

Quaternion sample(const std::vector<QuaternionKey>& keys, float time) {
    return sample_keys(keys, time, Quaternion::identity(),
                       [](Quaternion a, Quaternion b, float f) { return Quaternion::slerp(a, b, f); });
}

// Euler keys win when a track has both kinds. Their components are blended before the conversion,
// so y keys of 0 and 90 give y 45 halfway; quaternion keys are slerped instead. With neither kind
// the result is the identity.
Quaternion Track::rotation_at(float time) const {
    if (!euler.empty()) return Quaternion::euler(sample(euler, time));
    return sample(rotation, time);
}

float Clip::wrap(float seconds) const {
    if (loop) {
        // fmod keeps the sign of its first argument, so negative times need one length added. With
        // length 1.2, 2.5 seconds wraps to 0.1 and -0.3 wraps to 0.9. A time of exactly one length
        // gives 0 here, while a one-shot clip stays at its end.
        float t = std::fmod(seconds, length);
        return t < 0 ? t + length : t;
    }
    return std::clamp(seconds, 0.0f, length);
}

// Parsed clips come through here twice, from clip_from_json and again from add_state, so a second
// pass must not alter data that is already tidy.
void tidy_clip(Clip& clip, std::string_view where) {
    // Written as a negated comparison so that NaN is caught together with zero and negative
    // lengths.
    if (!(clip.length > 0) || !std::isfinite(clip.length)) {
        report_bad_data(where, "clip '" + clip.name + "' length must be a number above 0; using 1");
        clip.length = 1;
    }
    for (Track& tr : clip.tracks) {
        tidy_keys(tr.position, finite3, where);
        tidy_keys(tr.euler, finite3, where);
        tidy_keys(
            tr.rotation,
            [](Quaternion q) {
                // Compares the squared length, so quaternions shorter than about 1e-6 are dropped;
                // they have no usable direction to normalize.
                return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w) &&
                       q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w > 1e-12f;
            },
            where);
        for (QuaternionKey& k : tr.rotation)
            k.value = k.value.normalized();
    }
}

// Returns nullopt only when the data is not an object. Otherwise bad members are reported and
// skipped, and the rest of the clip is kept.
std::optional<Clip> clip_from_json(const nlohmann::json& data, std::string_view where) {
    const std::string at(where);
    if (!data.is_object()) {
        report_bad_data(at, "a clip must be an object");
        return std::nullopt;
    }
    Clip clip;
    if (auto it = data.find("name"); it != data.end()) {
        if (it->is_string())
            clip.name = it->get<std::string>();
        else
            report_bad_data(at, "clip name must be text");
    }
    // Only the kind of value is checked here; a number of zero or below passes and is replaced in
    // tidy_clip.
    if (auto it = data.find("length"); it != data.end() && it->is_number())
        clip.length = it->get<float>();
    else
        report_bad_data(at + " clip '" + clip.name + "'", "length must be a number; using 1");
    if (auto it = data.find("loop"); it != data.end()) {
        if (it->is_boolean())
            clip.loop = it->get<bool>();
        else
            report_bad_data(at + " clip '" + clip.name + "'", "loop must be true or false");
    }
    // Width counts the values without the leading time, so width 3 expects arrays of four numbers.
    // Checking shape and type first lets the store callbacks index and convert without an
    // exception.
    auto read_keys = [&](const nlohmann::json& list, size_t width, const std::string& what, auto store) {
        if (!list.is_array()) {
            report_bad_data(what, "keys must be a list");
            return;
        }
        for (const auto& key : list) {
            if (!key.is_array() || key.size() != width + 1 ||
                !std::all_of(key.begin(), key.end(), [](const nlohmann::json& n) { return n.is_number(); })) {
                report_bad_data(what,
                                "each key is [time, " + std::to_string(width) + " numbers]; key dropped");
                continue;
            }
            store(key);
        }
    };
    if (auto it = data.find("tracks"); it != data.end()) {
        if (!it->is_array())
            report_bad_data(at, "tracks must be a list");
        else
            for (const auto& t : *it) {
                // The contains test has to come first, because operator[] on a const JSON object
                // requires the key to exist.
                if (!t.is_object() || !t.contains("path") || !t["path"].is_string()) {
                    report_bad_data(at + " clip '" + clip.name + "'",
                                    "each track needs a text path; dropped");
                    continue;
                }
                Track track;
                track.path = t["path"].get<std::string>();
                const std::string what = at + " clip '" + clip.name + "' track '" + track.path + "'";
                if (t.contains("position"))
                    read_keys(t["position"], 3, what + " position", [&](const nlohmann::json& k) {
                        track.position.push_back(
                            {k[0].get<float>(), {k[1].get<float>(), k[2].get<float>(), k[3].get<float>()}});
                    });
                if (t.contains("euler"))
                    read_keys(t["euler"], 3, what + " euler", [&](const nlohmann::json& k) {
                        track.euler.push_back(
                            {k[0].get<float>(), {k[1].get<float>(), k[2].get<float>(), k[3].get<float>()}});
                    });
                if (t.contains("rotation"))
                    read_keys(t["rotation"], 4, what + " rotation", [&](const nlohmann::json& k) {
                        track.rotation.push_back(
                            {k[0].get<float>(),
                             {k[1].get<float>(), k[2].get<float>(), k[3].get<float>(), k[4].get<float>()}});
                    });
                // A track is kept even when it has no keys left, so add_state still registers its
                // path.
                clip.tracks.push_back(std::move(track));
            }
    }
    // Runs after the last track is read, since it sorts and filters the keys of all of them.
    tidy_clip(clip, at);
    return clip;
}

} // namespace tf
