#pragma once
// ImageCodec: the backend that turns picture files into pixels and back.
//
//   DecodedImage   width, height and RGBA8 rows in file order (top row first)
//   ImageCodec     decode (PNG, JPEG) and write_png
//
// Backends: the SDL one (backends/sdl_gl) decodes and writes; the null one (headless runs) refuses
// both with a reason. Texture checks a picture's type and size before it reaches the codec and
// flips rows to its own bottom-up order.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tf {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba; ///< width * height * 4 bytes, top row first
};

class ImageCodec {
public:
    virtual ~ImageCodec() = default;
    /// Decodes PNG or JPEG bytes; false with `error` when it cannot.
    virtual bool decode(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& error) const = 0;
    /// Writes width x height RGBA8 rows (top row first) as a PNG file; false with `error`.
    virtual bool write_png(const std::filesystem::path& path, int width, int height,
                           std::span<const std::uint8_t> rgba, std::string& error) const = 0;
};

} // namespace tf
