/*
 * Turns PNG and JPEG bytes into bottom-up RGBA textures, writes textures back out as PNG, and cuts
 * UI sprites from them. A file is read whole by load_texture and handed to decode_texture, which
 * tells the format by its first bytes, takes the size from the header and only then lets the codec
 * decode, so an oversized picture is refused before its pixels are unpacked. The overloads without
 * a codec look up the running engine's and forward to the others.
 */
#include "engine/render/texture.hpp"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <optional>

#include "engine/core/log.hpp"
#include "engine/render/image_codec.hpp"
#include "engine/scene/engine.hpp"

namespace tf {

namespace {

/// Picture files above this size are refused unread (a 8192 x 8192 PNG is far below it).
constexpr std::uintmax_t max_picture_file_bytes = 256u << 20;

struct PictureSize {
    std::uint32_t width = 0, height = 0;
};

// Both formats store numbers with the high byte first: 0x02 0x80 reads as 2 * 256 + 128 = 640. The
// caller has to make sure that the bytes are there.
std::uint32_t be16(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 8) | p[1];
}
std::uint32_t be32(const std::uint8_t* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

bool is_png(std::span<const std::uint8_t> b) {
    static const std::uint8_t sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    return b.size() >= 8 && std::memcmp(b.data(), sig, 8) == 0;
}
bool is_jpeg(std::span<const std::uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

/// Width and height from the IHDR chunk, which a valid PNG has first.
std::optional<PictureSize> png_size(std::span<const std::uint8_t> b) {
    // After the 8-byte signature come the chunk's length (4 bytes) and its type at 12, then width
    // at 16 and height at 20, so 24 bytes cover all that is read.
    if (b.size() < 24 || std::memcmp(b.data() + 12, "IHDR", 4) != 0) return std::nullopt;
    return PictureSize{be32(b.data() + 16), be32(b.data() + 20)};
}

/// Width and height from the first start-of-frame segment, walking the segments before it.
std::optional<PictureSize> jpeg_size(std::span<const std::uint8_t> b) {
    // Starts behind the two-byte start-of-image marker that is_jpeg has matched.
    size_t i = 2;
    while (i + 4 <= b.size()) {
        if (b[i] != 0xFF) return std::nullopt;
        std::uint8_t marker = b[i + 1];
        if (marker == 0xFF) { // fill byte
            // Moves on by one byte only, as the next 0xFF may be the one that introduces the
            // marker.
            ++i;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) { // no length
            i += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA) return std::nullopt; // image data before any frame header
        std::uint32_t length = be16(b.data() + i + 2);
        // The length counts its own two bytes, so a smaller value is malformed.
        if (length < 2) return std::nullopt;
        // 0xC4, 0xC8 and 0xCC lie in the frame range but are no frame headers (Huffman tables, a
        // reserved code, arithmetic coding conditions).
        bool sof = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (sof) {
            // Length, precision, height and width take 7 bytes; the last one read is at i + 8.
            if (i + 9 > b.size() || length < 7) return std::nullopt;
            return PictureSize{be16(b.data() + i + 7), be16(b.data() + i + 5)};
        }
        // Two marker bytes plus the segment: one at 2 with length 16 leads to the next marker at
        // 20.
        i += 2 + length;
    }
    return std::nullopt;
}

const ImageCodec* running_codec() {
    Engine* e = Engine::current_or_null();
    return e ? &e->image_codec() : nullptr;
}

std::string where_of(const std::string& name) {
    return name.empty() ? std::string("texture") : "texture " + name;
}

} // namespace

// ---- Texture ---------------------------------------------------------------------------------

Texture::Texture(int width, int height, Color fill)
    : width_(std::clamp(width, 0, max_texture_size)), height_(std::clamp(height, 0, max_texture_size)) {
    auto c = fill.to_rgba32();
    // Sized from the clamped members, not the arguments, and multiplied as size_t; a zero side
    // leaves the buffer empty and the loop idle.
    pixels_.resize(size_t(width_) * size_t(height_) * 4);
    for (size_t i = 0; i < pixels_.size(); i += 4)
        std::memcpy(&pixels_[i], c.data(), 4);
}

Color Texture::get_pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color::clear();
    // In a texture 4 wide, pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
    const std::uint8_t* p = &pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4];
    return Color::from_rgba32(p[0], p[1], p[2], p[3]);
}

// Does not raise the revision, so apply() has to follow the last edit for the renderer to notice.
void Texture::set_pixel(int x, int y, Color c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    auto bytes = c.to_rgba32();
    std::memcpy(&pixels_[(size_t(y) * size_t(width_) + size_t(x)) * 4], bytes.data(), 4);
}

bool Texture::encode_png(const std::filesystem::path& path) const {
    const ImageCodec* codec = running_codec();
    if (!codec) {
        log_warn("texture {}: no engine runs to write {}", name, path.string());
        return false;
    }
    return encode_png(*codec, path);
}

bool Texture::encode_png(const ImageCodec& codec, const std::filesystem::path& path) const {
    if (width_ <= 0 || height_ <= 0) {
        log_warn("texture {}: nothing to write to {}", name, path.string());
        return false;
    }
    const size_t row = size_t(width_) * 4;
    std::vector<std::uint8_t> rows(pixels_.size());
    for (int y = 0; y < height_; ++y) // file rows go top down
        std::memcpy(&rows[size_t(y) * row], &pixels_[size_t(height_ - 1 - y) * row], row);
    std::string error;
    bool ok = codec.write_png(path, width_, height_, rows, error);
    if (!ok) log_warn("texture {}: could not write {}: {}", name, path.string(), error);
    return ok;
}

// ---- decoding --------------------------------------------------------------------------------

std::shared_ptr<Texture> decode_texture(std::span<const std::uint8_t> bytes, const std::string& name) {
    const ImageCodec* codec = running_codec();
    if (!codec) {
        report_bad_data(where_of(name), "no engine runs to decode the picture");
        return nullptr;
    }
    return decode_texture(*codec, bytes, name);
}

std::shared_ptr<Texture> decode_texture(const ImageCodec& codec, std::span<const std::uint8_t> bytes,
                                        const std::string& name) {
    const std::string where = where_of(name);
    if (bytes.empty()) {
        report_bad_data(where, "no picture data");
        return nullptr;
    }
    std::optional<PictureSize> size;
    if (is_png(bytes))
        size = png_size(bytes);
    else if (is_jpeg(bytes))
        size = jpeg_size(bytes);
    else {
        report_bad_data(where, "not a PNG or JPEG picture");
        return nullptr;
    }
    if (!size) {
        report_bad_data(where, "picture header is damaged");
        return nullptr;
    }
    // Compared as unsigned, because a 32-bit PNG size above the int range could turn negative and
    // slip past the upper limit.
    if (size->width == 0 || size->height == 0 || size->width > std::uint32_t(max_texture_size) ||
        size->height > std::uint32_t(max_texture_size)) {
        report_bad_data(where, "picture size " + std::to_string(size->width) + " x " +
                                   std::to_string(size->height) + " is outside 1.." +
                                   std::to_string(max_texture_size));
        return nullptr;
    }
    if (bytes.size() > max_picture_file_bytes) {
        report_bad_data(where, "picture data is too large");
        return nullptr;
    }

    DecodedImage image;
    std::string error;
    if (!codec.decode(bytes, image, error)) {
        report_bad_data(where, error);
        return nullptr;
    }
    // The codec's result is checked on its own, since the copy below relies on it: a short rgba
    // buffer would be read past its end, and a side above the limit would be clamped by the
    // Texture constructor and no longer match the rows.
    if (image.width <= 0 || image.height <= 0 || image.width > max_texture_size ||
        image.height > max_texture_size ||
        image.rgba.size() != size_t(image.width) * size_t(image.height) * 4) {
        report_bad_data(where, "decoded picture has an unusable size");
        return nullptr;
    }

    auto tex = std::make_shared<Texture>(image.width, image.height);
    tex->name = name;
    const size_t row = size_t(image.width) * 4;
    std::span<std::uint8_t> px = tex->pixel_data();
    for (int y = 0; y < image.height; ++y) // bottom row first
        std::memcpy(&px[size_t(image.height - 1 - y) * row], &image.rgba[size_t(y) * row], row);
    return tex;
}

std::shared_ptr<Texture> load_texture(const std::filesystem::path& path) {
    const ImageCodec* codec = running_codec();
    if (!codec) {
        report_bad_data(where_of(path.stem().string()), "no engine runs to decode " + path.string());
        return nullptr;
    }
    return load_texture(*codec, path);
}

std::shared_ptr<Texture> load_texture(const ImageCodec& codec, const std::filesystem::path& path) {
    const std::string name = path.stem().string();
    std::error_code ec;
    std::uintmax_t file_size = std::filesystem::file_size(path, ec);
    if (ec) {
        report_bad_data(where_of(name), "cannot read " + path.string() + ": " + ec.message());
        return nullptr;
    }
    if (file_size > max_picture_file_bytes) {
        report_bad_data(where_of(name), path.string() + " is too large for a picture");
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<size_t>(file_size));
    // The read fails when fewer bytes arrive than file_size promised. An empty file passes with
    // zero bytes and is refused by decode_texture.
    if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()))) {
        report_bad_data(where_of(name), "cannot read " + path.string());
        return nullptr;
    }
    return decode_texture(codec, bytes, name);
}

// Clips the edges rather than the size: x from 50 to 80 on a texture 64 wide becomes 50 to 64, so
// the sprite is 14 wide. A rect wholly outside collapses to zero width or height. The pivot is
// kept as given and so refers to the clipped rect.
SpriteRef sprite_from_texture(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot, std::string name) {
    auto s = std::make_shared<Sprite>();
    float x0 = rect.xmin(), y0 = rect.ymin(), x1 = rect.xmax(), y1 = rect.ymax();
    if (texture) {
        x0 = std::clamp(x0, 0.0f, float(texture->width()));
        x1 = std::clamp(x1, 0.0f, float(texture->width()));
        y0 = std::clamp(y0, 0.0f, float(texture->height()));
        y1 = std::clamp(y1, 0.0f, float(texture->height()));
        // Has to come before texture is moved into the sprite below.
        if (name.empty()) name = texture->name;
    }
    s->name = std::move(name);
    s->texture_offset = {x0, y0};
    s->width = static_cast<int>(x1 - x0);
    s->height = static_cast<int>(y1 - y0);
    s->pivot = pivot;
    s->texture = std::move(texture);
    return s;
}

} // namespace tf
