#pragma once
// Texture: a picture in memory, and reading / writing picture files.
//
//   Texture           name, width, height, RGBA8 pixels (bottom row first), filter and wrap modes;
//                     get_pixel / set_pixel / pixel_data, apply() after editing, encode_png (screenshots)
//   decode_texture    PNG or JPEG bytes to a Texture; bad bytes: reported, nullptr
//   load_texture      the same from a file
//   codec             the running engine's ImageCodec, or one given explicitly (tools, tests)
//   sprite_from_texture   a UI Sprite showing part of a texture
//
// Pixels run row by row from the bottom row up, four bytes (r, g, b, a) each, so that pixel (0, 0)
// is the bottom-left corner, where texture coordinate (0, 0) and screen pixel (0, 0) also are.
// Decoding and encoding flip from and to the top-down order of picture files.
// Pictures larger than max_texture_size on either side are refused before they are decoded.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/rect.hpp"
#include "engine/ui/sprite.hpp"

namespace tf {

class ImageCodec;

/// Largest accepted width or height of a decoded picture, in pixels.
inline constexpr int max_texture_size = 8192;

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

class Texture {
public:
    Texture() = default;
    /// A width x height texture filled with `fill` (sizes are clamped to 0..max_texture_size).
    Texture(int width, int height, Color fill = Color::clear());

    std::string name;
    FilterMode filter = FilterMode::Bilinear;
    TextureWrapMode wrap = TextureWrapMode::Repeat;

    int width() const { return width_; }
    int height() const { return height_; }
    /// width * height * 4 bytes, bottom row first.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    /// The same bytes for writing in place (the size is fixed by width and height).
    std::span<std::uint8_t> pixel_data() { return pixels_; }

    /// Pixel (x, y), y up from the bottom row; outside the picture gives clear black.
    Color get_pixel(int x, int y) const;
    /// Writes pixel (x, y); outside the picture does nothing.
    void set_pixel(int x, int y, Color c);
    /// Marks the pixels as changed so the renderer uploads them again.
    void apply() { ++revision_; }
    /// Bumped by apply(); the renderer compares it with what it uploaded.
    std::uint32_t revision() const { return revision_; }

    /// Writes the picture as a PNG file through the running engine's codec; false (logged) when it
    /// cannot be written.
    bool encode_png(const std::filesystem::path& path) const;
    bool encode_png(const ImageCodec& codec, const std::filesystem::path& path) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint32_t revision_ = 0;
};

/// Decodes PNG or JPEG bytes with the running engine's codec. Empty, unknown, corrupt or oversized
/// pictures, and any picture without a running engine, are reported as bad data (with `name` as
/// where they came from) and give nullptr.
std::shared_ptr<Texture> decode_texture(std::span<const std::uint8_t> bytes, const std::string& name = "");
std::shared_ptr<Texture> decode_texture(const ImageCodec& codec, std::span<const std::uint8_t> bytes,
                                        const std::string& name = "");
/// Reads and decodes a picture file; the texture is named after the file's stem. A missing or bad
/// file is reported as bad data and gives nullptr.
std::shared_ptr<Texture> load_texture(const std::filesystem::path& path);
std::shared_ptr<Texture> load_texture(const ImageCodec& codec, const std::filesystem::path& path);

/// A sprite showing `rect` of `texture` (pixels, origin bottom left) with the given pivot (0..1 of
/// the rect). The rect is clipped to the texture; a null texture gives a sprite of the rect's size
/// without pixels.
SpriteRef sprite_from_texture(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f},
                              std::string name = "");

} // namespace tf
