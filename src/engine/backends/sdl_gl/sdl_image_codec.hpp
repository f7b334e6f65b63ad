#pragma once
// The picture codec of SDL2_image: PNG and JPEG in, PNG out. Needs no window or display.

#include "engine/render/image_codec.hpp"

namespace tf {

class SdlImageCodec final : public ImageCodec {
public:
    bool decode(std::span<const std::uint8_t> bytes, DecodedImage& out, std::string& error) const override;
    bool write_png(const std::filesystem::path& path, int width, int height,
                   std::span<const std::uint8_t> rgba, std::string& error) const override;
};

} // namespace tf
